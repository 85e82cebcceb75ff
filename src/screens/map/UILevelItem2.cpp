/*
 * Draws and drives a single level button of the map. Set gives the button its number, RefreshView
 * compares that number with the player's progress to choose the locked, current or passed look,
 * and InitStar draws the stars from the lock state and star count. The same button can be given
 * another number later, so each redraw sets every part both on and off. UI_Refresh messages repeat
 * RefreshView between Start and OnDestroy. A click loads the level, remembers the map's place in
 * the player record and opens the level panel.
 */
#include "screens/map/UILevelItem2.h"

#include "screens/panels/UILevelInfo.h"
#include "screens/map/UISelectLevel.h"

#include "data/level/LevelLoader.h"
#include "data/player/GameDataManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Selectable.h"
#include "foundation/events/Messenger.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>

// Only stores the path; FindParts resolves it later, so this has to run first for a changed path
// to count.
void UILevelItem2::Configure(const nlohmann::json& s) { diffPath_ = s.value("objDiffLevel", diffPath_); }

// Fills only the references that are still empty, so it can be repeated. Awake and Set both call
// it, which lets Set work without relying on Awake having run.
void UILevelItem2::FindParts() {
    auto go = [this](const std::string& path) {
        engine::Transform* t = transform()->Find(path);
        return engine::Ref<engine::GameObject>(t ? t->gameObject() : nullptr);
    };
    auto image = [this](const char* path) {
        engine::Transform* t = transform()->Find(path);
        return engine::Ref<engine::Image>(t ? t->GetComponent<engine::Image>() : nullptr);
    };
    if (!txtLevel)
        if (engine::Transform* t = transform()->Find("TextLevel")) txtLevel = engine::Ref<engine::Text>(t->GetComponent<engine::Text>());
    if (!imageLevelCurOpen) imageLevelCurOpen = image("ImageStarNone");
    if (!imageLevelLock) imageLevelLock = image("ImageLock");
    if (!objStarActive1) objStarActive1 = go("GroupStar/Star1/ImgActiveStar");
    if (!objStarActive2) objStarActive2 = go("GroupStar/Star2/ImgActiveStar");
    if (!objStarActive3) objStarActive3 = go("GroupStar/Star3/ImgActiveStar");
    if (!objDiffLevel) objDiffLevel = go(diffPath_);
}

void UILevelItem2::Awake() { FindParts(); }

void UILevelItem2::Start() {
    if (auto* b = GetComponent<engine::Button>()) b->onClick.AddListener([this] { OnClick(); });
    if (!subscribed_) {
        Messenger::AddListener(MessageEvents::UI_Refresh, Callback::Of<UILevelItem2>(this, &UILevelItem2::RefreshView));
        subscribed_ = true;
    }
}

void UILevelItem2::OnDestroy() {
    // The pulse loops without end on the marker's transform, so it is stopped before the button
    // goes away, even if the button never subscribed.
    StopPulse();
    if (!subscribed_) return;
    Messenger::RemoveListener(MessageEvents::UI_Refresh, Callback::Of<UILevelItem2>(this, &UILevelItem2::RefreshView));
    subscribed_ = false;
}

// The order matters. The level is stored before RefreshView compares it with the progress, and
// RefreshView settles isLock, which the stars depend on. It also draws stars from the old count,
// so InitStar runs again once the new count is read.
void UILevelItem2::Set(int levelNumber) {
    FindParts();
    if (txtLevel) txtLevel->text = std::to_string(levelNumber);
    level = levelNumber;
    RefreshView();
    GameDataManager* data = GameDataManager::Instance.get();
    star = 0;
    if (data && !data->LevelStarList().empty()) {
        // Levels count from 1 and the list from 0: level 1 reads entry 0.
        const auto& list = data->LevelStarList();
        // The record pads the list to the map's size; a level past its end has no stars yet.
        if (level >= 1 && static_cast<size_t>(level) <= list.size()) star = list[static_cast<size_t>(level - 1)];
    }
    InitStar();
}

void UILevelItem2::StartPulse() {
    if (pulsing() || !imageLevelCurOpen) return;
    engine::Transform* t = imageLevelCurOpen->transform();
    auto seq = engine::DOTween::Sequence();
    // One cycle lasts 0.5 + 0.5 + 0.35 + 0.5 + 1.0 = 2.85 seconds and ends at scale 1, so the loop
    // restarts without a jump.
    seq->AppendInterval(kPulseWait)
        ->Append(engine::DOScale(t, kPulseScale, kPulseGrow))
        ->AppendInterval(kPulseHold)
        ->Append(engine::DOScale(t, 1.0f, kPulseShrink))
        ->AppendInterval(kPulseRest);
    seq->SetLoops(-1)->SetTarget(t);
    pulse_ = seq;
}

// Can be called with no pulse running. The scale is put back by hand because a pulse killed
// halfway would leave the marker enlarged.
void UILevelItem2::StopPulse() {
    if (pulse_) pulse_->Kill();
    pulse_.reset();
    if (imageLevelCurOpen) imageLevelCurOpen->transform()->SetLocalScale({1, 1, 1});
}

void UILevelItem2::RefreshView() {
    // Without a player record only level 1 is open.
    int progress = GameDataManager::Instance ? GameDataManager::Instance->LevelProgress() : 1;
    auto show = [](auto& ref, bool on) {
        if (ref) ref->gameObject()->SetActive(on);
    };
    auto* button = GetComponent<engine::Button>();
    // With progress 7, level 8 is locked, level 7 is current and level 6 is passed.
    if (level > progress) {
        show(imageLevelLock, true);
        show(imageLevelCurOpen, false);
        if (button) button->SetInteractable(false);
        isLock = true;
        StopPulse();
    } else if (level == progress) {
        show(imageLevelLock, false);
        show(imageLevelCurOpen, true);
        if (button) button->SetInteractable(true);
        isLock = false;
        // A redraw keeps the running pulse: one pulse per button.
        StartPulse();
    } else {
        show(imageLevelLock, false);
        show(imageLevelCurOpen, false);
        if (button) button->SetInteractable(true);
        isLock = false;
        StopPulse();
    }
    if (objDiffLevel) {
        bool difficult = false;
        if (LevelLoader::Instance) {
            const auto& list = LevelLoader::Instance->listDifficultLevel;
            difficult = std::find(list.begin(), list.end(), level) != list.end();
        }
        objDiffLevel->SetActive(difficult);
    }
    InitStar();
}

void UILevelItem2::InitStar() {
    // Two stars light entries 0 and 1. A count outside 1 to 3 lights none, but the empty slots
    // still show on an open level.
    engine::GameObject* stars[3] = {objStarActive1.get(), objStarActive2.get(), objStarActive3.get()};
    for (int i = 0; i < 3; ++i) {
        if (!stars[i]) continue;
        // The slot (the star's parent) shows unless the level is locked.
        if (engine::GameObject* slot = stars[i]->parentObject()) slot->SetActive(!isLock);
        stars[i]->SetActive(!isLock && star >= 1 && star <= 3 && i < star);
    }
}

void UILevelItem2::OnClick() {
    if (isLock) return;
    int number = level;
    if (txtLevel) {
        char* end = nullptr;
        // The number on the label wins if the whole text is a positive number. "12" gives 12;
        // "12a" stops at the letter and an empty label reads as 0, so both fall back to the stored
        // level.
        long shown = std::strtol(txtLevel->text.c_str(), &end, 10);
        if (end && *end == '\0' && shown > 0) number = static_cast<int>(shown);
    }
    // If the level does not load, the remembered place stays as it was and no panel opens.
    if (!LevelLoader::Instance || !LevelLoader::Instance->LoadLevel(number, true)) return;
    if (GameDataManager* data = GameDataManager::Instance.get()) {
        // The indexes stored here are what UpdateMapUI reads to reopen the page view instead of
        // the world view.
        if (UISelectLevel* map = engine::FindObjectOfType<UISelectLevel>()) {
            data->SetBigLevelGroupIndex(map->CurLevelGroupIndex());
            data->SetSmallLevelGroupIndex(map->CurSmallGroupIndex());
            data->bigLevelGroupContentLocalPosition = map->BigLevelGroupContentLocalPosition();
            data->smallLevelGroupContentLocalPosition = map->SmallLevelGroupContentLocalPosition();
        }
    }
    UILevelInfo::Open();
}

ENGINE_REGISTER_COMPONENT(UILevelItem2)
