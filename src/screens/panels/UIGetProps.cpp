/*
 * Shows a prize, or a chest that is opened by a press. A press reaches OnClose(), which closes a
 * plain prize at once. For a chest it draws and grants through RewardProps(), then IEReveal()
 * brings the prize in, adds the coins and ends with CloseSelf(). propType decides between the two
 * and must be set before the first frame; amount serves as both the booster count and the coin
 * count of a chest.
 */
#include "screens/panels/UIGetProps.h"

#include "data/player/GameDataManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/anim/Skeleton.h"
#include "engine/input/Input.h"
#include "engine/tween/Shortcuts.h"
#include "foundation/util/Yielders.h"

#include <nlohmann/json.hpp>

#include <iterator>

namespace {
// The position in this list is the enum value, so both must keep the same order: "Hammer" at index
// 7 is PropType::Hammer.
constexpr const char* kPropNames[] = {"None", "BlueChest", "RedChest", "Coin", "BeforeColRow", "BeforeBomb",
                                      "BeforeSame", "Hammer", "Bomb", "Same", "Prop"};

engine::SkeletonGraphic* GiftboxOf(engine::GameObject* go) { return go ? go->GetComponent<engine::SkeletonGraphic>() : nullptr; }
} // namespace

const char* UIGetProps::PropTypeName(PropType t) {
    auto i = static_cast<size_t>(t);
    // A negative value turns into a huge unsigned one, so this single test catches both ends of
    // the range.
    return i < std::size(kPropNames) ? kPropNames[i] : "";
}

UIGetProps::PropType UIGetProps::PropTypeFromName(const std::string& name) {
    for (size_t i = 0; i < std::size(kPropNames); ++i)
        if (name == kPropNames[i]) return static_cast<PropType>(i);
    return PropType::None;
}

void UIGetProps::Configure(const nlohmann::json& s) {
    // The default is the name of the present kind, so a missing key keeps it. A name that is not
    // in the list gives None.
    propType = PropTypeFromName(s.value("propType", std::string(PropTypeName(propType))));
    amount = s.value("amount", amount);
    // The list is replaced as a whole, and ends up empty when the settings have none. Its order
    // matters, since RewardProps() picks by index.
    propStructs.clear();
    if (s.contains("propStructs") && s["propStructs"].is_array())
        for (auto& e : s["propStructs"])
            propStructs.push_back({PropTypeFromName(e.value("propType", std::string())), engine::Sprite::Load(e.value("propImage", std::string()))});
}

void UIGetProps::OnPanelCreated() {
    BaseUIPanel::OnPanelCreated();
    auto find = [this](const char* path) { return transform()->Find(path); };
    if (auto* t = find("Content/Props/Image")) imageProp = engine::Ref<engine::Image>(t->GetComponent<engine::Image>());
    if (auto* t = find("Content/Props/Text")) textPropCount = engine::Ref<engine::Text>(t->GetComponent<engine::Text>());
    TransProps = engine::Ref<engine::Transform>(find("Content/Props"));
    TransPropMoveTarget = engine::Ref<engine::Transform>(find("Content/TargetPos"));
    if (auto* t = find("Content/Giftbox")) goGiftbox = engine::Ref<engine::GameObject>(t->gameObject());
    // The chest sets the kind after this, so this sees the template's kind.
    if ((propType == PropType::BlueChest || propType == PropType::RedChest) && TransProps) TransProps->gameObject()->SetActive(false);
}

void UIGetProps::OnPanelFirstFrame() {
    BaseUIPanel::OnPanelFirstFrame();
    // The first entry of this kind supplies the picture. Without a match the image keeps what it
    // had.
    for (auto& p : propStructs)
        if (p.propType == propType) {
            if (imageProp) imageProp->sprite = p.propImage;
            break;
        }
    if (textPropCount) textPropCount->text = std::to_string(amount);
    if (propType == PropType::RedChest)
        if (auto* box = GiftboxOf(goGiftbox.get()); box && box->GetSkeleton()) box->GetSkeleton()->SetSkin("gift01");
}

void UIGetProps::Update() {
    // A press anywhere counts, not just one on the box. After a chest has been opened, OnClose()
    // ignores further presses.
    if (engine::Input::GetMouseButtonDown(0)) OnClose();
}

void UIGetProps::Grant(PropType type, int count) {
    GameDataManager* d = GameDataManager::Instance.get();
    if (!d) return;
    switch (type) {
    case PropType::BeforeColRow: d->SetGameBeforeItemColRowBreaker(d->GameBeforeItemColRowBreaker() + count); break;
    case PropType::BeforeBomb: d->SetGameBeforeItemBombBreaker(d->GameBeforeItemBombBreaker() + count); break;
    case PropType::BeforeSame: d->SetGameBeforeItemRainbow(d->GameBeforeItemRainbow() + count); break;
    case PropType::Hammer: d->SetSingleBoosterCount(d->SingleBoosterCount() + count); break;
    case PropType::Bomb: d->SetBombBoosterCount(d->BombBoosterCount() + count); break;
    case PropType::Same: d->SetSameBoosterCount(d->SameBoosterCount() + count); break;
    // Coin lands here too and adds nothing; a chest's coins are added in IEReveal().
    default: break;
    }
}

int UIGetProps::RewardProps() {
    // r = 42 with pick 1 gives entry 1, and r = 85 with pick 2 gives entry 5. Entries 0 to 2 thus
    // come up about 23% of the time each, and entries 3 to 5 10% each.
    int r = engine::Random::Range(0, 100);
    int index = PrizeIndex(r, engine::Random::Range(0, 3));
    // Stops before anything is shown or granted. A list of three still serves the lower draws and
    // fails on the higher ones.
    if (index >= static_cast<int>(propStructs.size())) {
        engine::Log::Error("UIGetProps: the prize list has ", propStructs.size(), " entries; six are needed");
        return -1;
    }
    const PropStruct& prize = propStructs[static_cast<size_t>(index)];
    if (imageProp) imageProp->sprite = prize.propImage;
    if (textPropCount) {
        std::string count = "x";  // appended: g++ 12 warns falsely about "x" + text
        count += std::to_string(amount);
        textPropCount->text = count;
    }
    Grant(prize.propType, amount);
    return index;
}

void UIGetProps::OnClose() {
    // Set by the first press on a chest, so that it cannot be drawn from again while the reveal
    // runs.
    if (isClicked) return;
    if (propType != PropType::BlueChest && propType != PropType::RedChest) {
        BaseUIPanel::OnClose();
        return;
    }
    RewardProps();
    engine::Log::Info("Open Chest");
    if (auto* box = GiftboxOf(goGiftbox.get()); box && box->GetAnimationState()) box->GetAnimationState()->SetAnimation(0, "gift_open", false);
    isClicked = true;
    // The template's "tap to open" line has said what it had to.
    if (engine::Transform* hint = transform()->Find("Content/TapHint")) hint->gameObject()->SetActive(false);
    if (TransProps) {
        TransProps->gameObject()->SetActive(true);
        // Zero width and height keep the prize unseen until the tween in IEReveal() grows it to 1.
        TransProps->SetLocalScale({0, 0, 1});
    }
    StartCoroutine(IEReveal());
}

// Waits 1 s, starts the 0.6 s flight, then waits the remaining 2.0 - 1.0 = 1 s. The flight ends at
// 1.6 s, so the prize rests a moment before the panel closes.
engine::Routine UIGetProps::IEReveal() {
    co_await Yielders::GetWaitForSeconds(kRevealDelay);
    if (TransProps && TransPropMoveTarget) {
        engine::DOMove(TransProps.get(), TransPropMoveTarget->position(), kRevealMove)->SetEase(engine::Ease::OutBack);
        // The coins are added as the scaling starts. The count is captured by value, so the
        // callback does not read the panel.
        engine::DOScale(TransProps.get(), 1.0f, kRevealMove)->SetEase(engine::Ease::OutBack)->OnStart([count = amount] {
            if (GameDataManager* d = GameDataManager::Instance.get()) d->SetCoinCount(d->CoinCount() + count);
        });
    } else if (GameDataManager* d = GameDataManager::Instance.get()) {
        d->SetCoinCount(d->CoinCount() + amount);
    }
    co_await Yielders::GetWaitForSeconds(kCloseDelay - kRevealDelay);
    CloseSelf();
}

// Calls the base close directly, because this class's OnClose() returns at once when isClicked is
// set.
void UIGetProps::CloseSelf() { BaseUIPanel::OnClose(); }

ENGINE_REGISTER_COMPONENT(UIGetProps)
