/*
 * Prepares a level before play: shows its number, best score and targets, lets the player pick
 * boosters, and starts it. OnPanelCreated() finds the parts, and Show() fills them from
 * LevelLoader. The picks are kept in GameDataManager, so they outlive the scene change into play.
 * Both start routes pass through BeginStart(), whose starting_ flag blocks closing and further
 * clicks. OnClose() goes the other way and leaves the clean-up to DeactiveSelf().
 */
#include "screens/panels/UILevelInfo.h"

#include "screens/panels/PanelKit.h"
#include "screens/panels/TemplateSprite.h"
#include "screens/panels/UIBuyGameBeforeItem.h"

#include "data/level/Configure.h"
#include "data/level/LevelLoader.h"
#include "data/player/GameDataManager.h"
#include "data/settings/ConfigureGame.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/resources/SpineManager.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/ui/ExPanel.h"
#include "foundation/ui/UIManager.h"
#include "foundation/util/Yielders.h"
#include "services/ads/AdmobManager.h"
#include "services/events/PellumEventManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

using namespace panelkit;

namespace {
// Points into the player data itself, so changes by the callers are kept. It is null without that
// data, and each caller tests for this.
std::vector<int>* PickedList() {
    return GameDataManager::Instance ? &GameDataManager::Instance->tempData.magicSelectList : nullptr;
}
} // namespace

void UILevelInfo::Open() {
    if (UIManager::Instance) UIManager::Instance->ShowPanel(UIType::LevelInfo);
}

// These paths are used by OnPanelCreated(), so settings that come later have no effect on the
// parts found.
void UILevelInfo::Configure(const nlohmann::json& s) {
    highScorePath = s.value("txHighestScore", highScorePath);
    targetTemplatePath = s.value("targetItemTemplate", targetTemplatePath);
    difficultTitlePath = s.value("objTitleDiffLevel", difficultTitlePath);
}

// The index in kSlotNames is the booster kind; -1 means that the clicked object is not a slot.
int UILevelInfo::KindOfSlot(const std::string& name) {
    for (size_t k = 0; k < kSlotNames.size(); ++k)
        if (name == kSlotNames[k]) return static_cast<int>(k);
    return -1;
}

// With no player data the answer is 0, which makes a slot show its plus sign and a click on it
// lead to the buying panel.
int UILevelInfo::OwnedCount(int kind) {
    GameDataManager* d = GameDataManager::Instance.get();
    if (!d) return 0;
    switch (kind) {
    case ColRow: return d->GameBeforeItemColRowBreaker();
    case Bomb: return d->GameBeforeItemBombBreaker();
    case Rainbow: return d->GameBeforeItemRainbow();
    default: return 0;
    }
}

// From kAllSlotsLevel on every kind is open. Below it a kind must be in the level's own list.
bool UILevelInfo::SlotOpen(int kind, int level, const std::vector<int>& allowed) {
    return level >= kAllSlotsLevel || std::find(allowed.begin(), allowed.end(), kind) != allowed.end();
}

// Relies on the order of the children: kind 0 is the first child of the container. A kind outside
// the children gives null.
engine::GameObject* UILevelInfo::Slot(int kind) const {
    if (!magicSelectContainer || kind < 0 || kind >= magicSelectContainer->childCount()) return nullptr;
    return magicSelectContainer->GetChild(kind)->gameObject();
}

void UILevelInfo::OnPanelCreated() {
    BaseUIPanel::OnPanelCreated();
    RegisterInvokable("DeactiveSelf", [this] { DeactiveSelf(); });
    exPanel_ = engine::Ref<ExPanel>(GetComponent<ExPanel>());
    content = ObjectRef(this, "Content");
    textLevelNum = PartAt<engine::Text>(this, "Content/Text");
    titleWord_ = PartAt<engine::Text>(this, "Content/Ribbon/Title");
    txHighestScore = PartAt<engine::Text>(this, highScorePath);
    targetItemTemplate = ObjectRef(this, targetTemplatePath);
    if (engine::GameObject* c = ObjectAt(this, "Content/TargetContainer")) targetItemContainer = engine::Ref<engine::Transform>(c->transform());
    if (engine::GameObject* c = ObjectAt(this, "Content/SpecialItemContainer"))
        magicSelectContainer = engine::Ref<engine::Transform>(c->transform());
    for (int k = 0; k < 3; ++k) {
        engine::GameObject* slot = Slot(k);
        // A missing slot is logged and its references stay empty, while the other slots are still
        // set up.
        if (!slot) {
            engine::Log::Error("UILevelInfo: no slot ", k, " under Content/SpecialItemContainer");
            continue;
        }
        auto part = [slot](const char* path) {
            engine::Transform* t = slot->transform()->Find(path);
            return t ? t->gameObject() : nullptr;
        };
        if (engine::GameObject* t = part("ImageNumber/Text")) textCounts[k] = engine::Ref<engine::Text>(t->GetComponent<engine::Text>());
        imagePlus[k] = engine::Ref<engine::GameObject>(part("ImageNumber/Image_Plus"));
        objGlow[k] = engine::Ref<engine::GameObject>(part("effect_glow"));
        if (auto* button = slot->GetComponent<engine::Button>()) {
            // The listener passes its own slot on, so one handler serves all three. OnItemClick()
            // ignores a null object.
            engine::Ref<engine::GameObject> self(slot);
            button->onClick.AddListener([this, self] { OnItemClick(self.get()); });
        }
    }
    btnPlay = PartAt<engine::Button>(this, "Content/ButtonPlay");
    btnWatchVideo = PartAt<engine::Button>(this, "Content/ButtonAD");
    if (engine::GameObject* p = ObjectAt(this, "Content/NoAdPosition")) transNoAdPosition = engine::Ref<engine::Transform>(p->transform());
    objTitleDiffLevel = ObjectRef(this, difficultTitlePath);
    OnClick(btnPlay, [this] { OnPlayButton(); });
    OnClick(btnWatchVideo, [this] { OnBtnWatchVideoClick(); });

    // The video button needs both that ads may be shown and that a video is ready. Otherwise it is
    // hidden and the play button takes the place kept for that case.
    const bool video = AdmobManager::CanShowAd() && AdmobManager::CheckVideoAdsAvailable();
    SetShown(btnWatchVideo.get(), video);
    if (!video) MoveTo(btnPlay, transNoAdPosition.get());
    RefreshView();
}

void UILevelInfo::OnEnable() {
    // The level opened: its load check stops, and the missing-target check when it has a target.
    if (LevelLoader::Instance) {
        LevelLoader::Instance->CancelCheckError();
        LevelLoader::Instance->CheckMissingTargetAndDo();
    }
}

void UILevelInfo::OnPanelFirstFrame() {
    BaseUIPanel::OnPanelFirstFrame();
    // Picks left from an earlier opening must not carry over into this level.
    if (auto* picked = PickedList()) picked->clear();
    // At zero scale the content stays unseen until its scale is raised again.
    if (content) content->transform()->SetLocalScale({0, 0, 0});
}

void UILevelInfo::Show() {
    gameObject()->SetActive(true);
    LevelLoader* loader = LevelLoader::Instance.get();
    // Read first, because the score, the glow, the slots and the difficulty title below all depend
    // on it.
    level_ = loader ? loader->level : 0;
    SetText(textLevelNum, std::to_string(level_));
    CentreTitle();
    // The best score has a key of its own for each level, the prefix followed by the number. A
    // level without a stored score shows 0.
    SetText(txHighestScore, "Highest Score: " + N0(engine::Prefs::GetInt(ConfigureGame::KEY_BEST_LEVEL + std::to_string(level_), 0)));
    if (GameDataManager::Instance) GameDataManager::Instance->SetLastPlayedLevelNumber(level_);
    // The glow goes by the level, known only now.
    RefreshView();

    if (targetItemTemplate && targetItemContainer && loader) {
        // The template is switched on while it is copied, so that the rows come out active, and is
        // hidden again after the loop.
        targetItemTemplate->SetActive(true);
        for (const auto& target : loader->gameTargetData) {
            if (!target) continue;
            engine::GameObject* row = engine::Instantiate(targetItemTemplate.get(), targetItemContainer.get());
            if (!row) continue;
            if (engine::Transform* img = row->transform()->Find("Image")) {
                if (auto* image = img->GetComponent<engine::Image>()) image->sprite = TemplateSprite(target->spritePath);
                // This target's picture gets a tall 45 by 72 rectangle; the others keep the size
                // of the template.
                if (target->type == Orvantis::GameTargetType::Bear)
                    if (auto* rect = dynamic_cast<engine::RectTransform*>(img)) rect->SetSizeDelta({45, 72});
            }
            if (engine::Transform* txt = row->transform()->Find("Text"))
                if (auto* text = txt->GetComponent<engine::Text>()) text->text = std::to_string(target->amount);
            // Remembered so that DeactiveSelf() can destroy the rows.
            targetItemGOList.emplace_back(row);
        }
        targetItemTemplate->SetActive(false);
    }

    // Gives the reference below something to bind to when there is no loader. It is static so that
    // it outlives the statement.
    static const std::vector<int> kNone;
    const std::vector<int>& allowed = loader ? loader->magicSelectList : kNone;
    for (int k = 0; k < 3; ++k) {
        engine::GameObject* slot = Slot(k);
        // A slot that is not open keeps the look of the template. For an open one the lock is
        // switched off, and that is what OnItemClick() tests.
        if (!slot || !SlotOpen(k, level_, allowed)) continue;
        for (auto [path, on] : {std::pair{"ImageItem", true}, {"ImageLock", false}, {"ImageNumber", true}})
            if (engine::Transform* t = slot->transform()->Find(path)) t->gameObject()->SetActive(on);
    }
    if (exPanel_) exPanel_->Show();
    const bool difficult = loader && std::find(loader->listDifficultLevel.begin(), loader->listDifficultLevel.end(), level_) !=
                                         loader->listDifficultLevel.end();
    SetShown(objTitleDiffLevel, difficult);
}

// Brings the counts, plus signs and glows in line with the player's stock. The plus sign is set
// before the glow because the glow reads it: a kind with none left shows the plus and does not
// glow, whatever the level.
void UILevelInfo::RefreshView() {
    for (int k = 0; k < 3; ++k) {
        const int owned = OwnedCount(k);
        SetText(textCounts[k], std::to_string(owned));
        SetShown(imagePlus[k], owned <= 0);
        SetShown(objGlow[k], level_ >= kGlowLevel[static_cast<size_t>(k)] && !Shown(imagePlus[k]));
    }
}

void UILevelInfo::OnItemClick(engine::GameObject* go) {
    if (!go || starting_) return;
    const int kind = KindOfSlot(go->name());
    if (kind < 0) return;
    // A locked slot is not for this level.
    if (engine::Transform* lock = go->transform()->Find("ImageLock"); lock && lock->gameObject()->activeSelf()) return;
    // With none owned there is nothing to pick, so the buying panel opens for this kind instead.
    if (OwnedCount(kind) <= 0) {
        if (UIBuyGameBeforeItem* buy = BuyGameBeforeItemPanel()) buy->Show(kind);
        return;
    }
    auto* picked = PickedList();
    if (!picked) return;
    engine::Transform* count = go->transform()->Find("ImageNumber/Text");
    engine::Transform* check = go->transform()->Find("ImageNumber/ImageGou");
    // A click toggles the kind, so clicking cannot put it in the list twice. From {0, 2} a click
    // on 2 leaves {0}, and a click on 1 then gives {0, 1}. The stock is not reduced here.
    auto it = std::find(picked->begin(), picked->end(), kind);
    const bool pick = it == picked->end();
    if (pick)
        picked->push_back(kind);
    else
        picked->erase(it);
    // The tick and the count take turns in the same place: a picked slot shows the tick, an
    // unpicked one the number.
    if (count) count->gameObject()->SetActive(!pick);
    if (check) check->gameObject()->SetActive(pick);
}

// Uses the buying panel that is already open, or else opens one. The result is null without a
// manager, or when the panel lacks the script.
UIBuyGameBeforeItem* UILevelInfo::BuyGameBeforeItemPanel() {
    if (!UIManager::Instance) return nullptr;
    engine::GameObject* panel = UIManager::Instance->GetPanel(UIType::BuyBeforeItem);
    if (!panel) panel = UIManager::Instance->ShowAndGetPanel(UIType::BuyBeforeItem);
    return panel ? panel->GetComponent<UIBuyGameBeforeItem>() : nullptr;
}

void UILevelInfo::CentreTitle() {
    auto* word = dynamic_cast<engine::RectTransform*>(titleWord_ ? titleWord_->transform() : nullptr);
    auto* number = dynamic_cast<engine::RectTransform*>(textLevelNum ? textLevelNum->transform() : nullptr);
    // Both rectangles are needed, since each position depends on the width of the other text.
    if (!word || !number) return;
    // the word is aligned to its rectangle's right edge, the number to its left edge; the word's
    // parent (the ribbon) stands at the content's middle, as the number's parent does
    constexpr float kGap = 12;
    const float wordWidth = titleWord_->PreferredSize().x, numberWidth = textLevelNum->PreferredSize().x;
    // Centres word, gap and number as one line. With widths 100 and 40 the line is 152 wide and
    // starts at -76, so the word ends at 24 and the number runs from 36 to 76.
    const float wordEnd = -(wordWidth + kGap + numberWidth) / 2 + wordWidth;
    // Half the width turns an edge into the middle of the rectangle. A word rectangle 200 wide
    // goes to 24 - 100 = -76, which puts its right edge at 24.
    word->SetAnchoredPosition({wordEnd - word->rect().width / 2, word->anchoredPosition().y});
    number->SetAnchoredPosition({wordEnd + kGap + number->rect().width / 2, number->anchoredPosition().y});
}

// Reads the number back from the text that Show() wrote, and passes level_ along with it. A
// missing text part counts as an empty string.
int UILevelInfo::LevelFromText() const { return ParseLevel(textLevelNum ? textLevelNum->text : std::string(), level_); }

void UILevelInfo::OnBtnWatchVideoClick() {
    if (starting_ || !AdmobManager::CheckVideoAdsAvailable()) return;
    AdmobManager::ShowVideoAds(*this, [this] { WatchVideoAds_success(); }, [this] { WatchVideoAds_failse(); });
}

void UILevelInfo::WatchVideoAds_success() {
    // The video ends some time after the click, so the level may have been started by the play
    // button meanwhile. Both callbacks then do nothing.
    if (starting_) return;
    DesignEvent("WatchVideo_AtPanelLevelInfor_success:Level_" + std::to_string(level_));
    // The drawn booster joins the player's own picks before the level starts. It is added
    // outright, not toggled as a click would do.
    if (auto* picked = PickedList()) picked->push_back(VideoKind(engine::Random::Range(0, 100)));
    AfterVideo(true);
}

// A failed video starts the level too, just without the extra booster.
void UILevelInfo::WatchVideoAds_failse() {
    if (starting_) return;
    AfterVideo(false);
}

void UILevelInfo::AfterVideo(bool) {
    // Comes before the delay in IEStartPlay(), so that nothing can be clicked or closed while it
    // runs.
    BeginStart();
    if (GameDataManager::Instance) GameDataManager::Instance->SetLastPlayedLevelNumber(LevelFromText());
    if (SpineManager::Instance) SpineManager::Instance->RecircleAllUsingSpineObject();
    StartCoroutine(IEStartPlay());
}

void UILevelInfo::BeginStart() {
    // No method here clears this flag again: from now on the panel can only go on to the level.
    // Disabling the buttons shows this to the player, while the flag also stops calls that do not
    // come from a button.
    starting_ = true;
    SetInteractable(btnPlay, false);
    SetInteractable(btnWatchVideo, false);
}

// The video route waits before it loads the scene; the play button loads it at once. The callback
// is empty because nothing is left to do after the load.
engine::Routine UILevelInfo::IEStartPlay() {
    co_await Yielders::GetWaitForSeconds(kVideoStartDelay);
    LoadingManager::Instance()->LoadScene(Configure::LevelPlay, [](const std::string&, LoadSceneMode) {});
}

void UILevelInfo::OnPlayButton() {
    if (starting_) return;
    const int level = LevelFromText();
    PellumEventManager::Instance()->PellumStartLevel(level);
    // Follows the level reading and the event, and comes before the load, so a second press stops
    // at the test above.
    BeginStart();
    if (GameDataManager::Instance) GameDataManager::Instance->SetLastPlayedLevelNumber(level);
    if (SpineManager::Instance) SpineManager::Instance->RecircleAllUsingSpineObject();
    // The board builds the level from the model already loaded and places the picked list.
    LoadingManager::Instance()->LoadScene(Configure::LevelPlay, [](const std::string&, LoadSceneMode) {});
}

void UILevelInfo::OnClose() {
    // Once the level is starting, the switch to "Play" is the only way on.
    if (starting_ || closing_) return;
    closing_ = true;
    PlayClick();
    // Another panel may already hold this type in the manager. It must not be hidden when this
    // older one closes.
    if (UIManager::Instance && UIManager::Instance->GetPanel(UIType::LevelInfo) == gameObject())
        UIManager::Instance->HidePanel(UIType::LevelInfo, false);
    // Runs DeactiveSelf() by the name registered in OnPanelCreated(), leaving kCloseDelay for the
    // hiding.
    Invoke("DeactiveSelf", kCloseDelay);
    if (exPanel_) exPanel_->Hide();
    // In the play scene the panel lies over a board that is not being played, so closing it also
    // returns to the map. In other scenes it just closes.
    if (engine::SceneManager::GetActiveSceneName() == Configure::LevelPlay)
        LoadingManager::Instance()->LoadScene(Configure::LevelSelect, [](const std::string&, LoadSceneMode) {});
}

void UILevelInfo::DeactiveSelf() {
    gameObject()->SetActive(false);
    for (auto& row : targetItemGOList)
        if (row) engine::Destroy(row.get());
    targetItemGOList.clear();
    // A pre-level panel opened again during the close keeps its picks.
    engine::GameObject* open = UIManager::Instance ? UIManager::Instance->GetPanel(UIType::LevelInfo) : nullptr;
    // The picks are cleared when no panel of this type is open, or when the open one is this.
    if (!open || open == gameObject())
        if (auto* picked = PickedList()) picked->clear();
    engine::Destroy(gameObject());
}

ENGINE_REGISTER_COMPONENT(UILevelInfo)
