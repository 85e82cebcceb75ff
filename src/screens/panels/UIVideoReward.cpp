/*
 * Collects granted rewards and draws them as cells in a grid. A grant takes the panel from
 * OpenForGrant and adds its entries with AddGrant; they wait in rewardMap until the first frame,
 * when Init draws them and the show animation starts. After that, drawn_ makes a further AddGrant
 * rebuild the cells. The end of the hide animation removes the panel through UIManager.
 */
#include "screens/panels/UIVideoReward.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/ui/UIManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>

void UIVideoReward::Configure(const nlohmann::json& s) {
    animNameShow = s.value("animNameShow", animNameShow);
    animNameHide = s.value("animNameHide", animNameHide);
    // Cleared before the check, so settings without a list leave no pictures from an earlier call.
    videoRewardItems.clear();
    if (!s.contains("videoRewardItems") || !s["videoRewardItems"].is_array()) return;
    for (auto& entry : s["videoRewardItems"]) {
        auto type = VideoRewardTypeFromName(entry.value("type", std::string()));
        // One unknown kind is logged and skipped; the entries after it are still read.
        if (!type) {
            engine::Log::Error("UIVideoReward: unknown reward kind \"", entry.value("type", std::string()), "\"");
            continue;
        }
        videoRewardItems.push_back({*type, engine::Sprite::Load(entry.value("sprite", std::string()))});
    }
}

void UIVideoReward::OnPanelCreated() {
    BaseUIPanel::OnPanelCreated();
    // Registered under this name so that it can be called by string when the hide animation ends.
    RegisterInvokable("OnHideAnimComplete", [this] { OnHideAnimComplete(); });
    if (engine::Transform* t = transform()->Find("Content/PropsTemplate")) PropTemplate = engine::Ref<engine::GameObject>(t->gameObject());
    if (engine::Transform* t = transform()->Find("Content/Grid")) grid = engine::Ref<engine::Transform>(t);
}

void UIVideoReward::OnEnable() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySoundShowReward();
}

void UIVideoReward::OnPanelFirstFrame() {
    BaseUIPanel::OnPanelFirstFrame();
    // The cells are drawn before the trigger, so the show animation starts with them in place.
    Init();
    if (mAnimator) mAnimator->SetTrigger(animNameShow);
}

void UIVideoReward::SetItem(VideoRewardType type, int amount) {
    // Unlike AddGrant, this neither sums amounts nor redraws; a new entry appears at the next
    // Init.
    for (auto& [t, a] : rewardMap) {
        if (t == type) {
            engine::Log::Error("UIVideoReward: the reward ", VideoRewardTypeName(type), " is in the panel already");
            return;
        }
    }
    rewardMap.emplace_back(type, amount);
}

void UIVideoReward::SetItem(RewardMap map) { rewardMap = std::move(map); }

// Coin with 50 gives "x50", InfiniteLife with 3 gives "3d".
std::string UIVideoReward::CellText(VideoRewardType type, int amount) {
    if (type == VideoRewardType::InfiniteLife && amount == -1) return "\u221e";
    // Appended rather than "x" + text: g++ 12 warns falsely about the concatenation.
    std::string out = type == VideoRewardType::InfiniteLife ? "" : "x";
    out += std::to_string(amount);
    if (type == VideoRewardType::InfiniteLife) out += "d";
    return out;
}

UIVideoReward* UIVideoReward::OpenForGrant() {
    if (!UIManager::Instance) return nullptr;
    engine::GameObject* panel = UIManager::Instance->GetPanel(UIType::VideoReward);
    // A panel already marked for destruction can still be registered, but a grant put in it would
    // vanish with it, so a new one is opened.
    if (!panel || panel->IsDestroyRequested()) panel = UIManager::Instance->ShowAndGetPanel(UIType::VideoReward);
    return panel ? panel->GetComponent<UIVideoReward>() : nullptr;
}

void UIVideoReward::AddGrant(VideoRewardType type, int amount) {
    // Coins of 50 and then 20 become one entry of 70 at its first position. Unlimited life is kept
    // out of the sum, since -1 plus 3 would turn it into 2 days.
    auto it = std::find_if(rewardMap.begin(), rewardMap.end(), [type](const auto& e) { return e.first == type; });
    if (it == rewardMap.end())
        rewardMap.emplace_back(type, amount);
    else if (type == VideoRewardType::InfiniteLife && (it->second == -1 || amount == -1))
        it->second = -1;  // unlimited stays unlimited
    else
        it->second += amount;
    // Before the first draw the stored entry is enough. Afterwards the old cells must go first,
    // because Init only appends.
    if (!drawn_) return;
    ClearCells();
    Init();
}

void UIVideoReward::ClearCells() {
    for (auto& c : cells_)
        if (c) {
            c->SetActive(false);  // out of the grid's layout at once
            engine::Destroy(c.get());
        }
    cells_.clear();
}

void UIVideoReward::Init() {
    // Set ahead of the early return, so a panel that opened empty still draws a later grant.
    drawn_ = true;
    if (rewardMap.empty() || !PropTemplate || !grid) return;
    for (auto& [type, amount] : rewardMap) {
        const VideoRewardItem* item = nullptr;
        for (auto& i : videoRewardItems)
            if (i.type == type) {
                item = &i;
                break;
            }
        // A kind with no configured picture gets no cell, though its entry stays in the map.
        if (!item) continue;
        engine::GameObject* cell = engine::Instantiate(PropTemplate.get(), grid.get());
        if (!cell) continue;
        // The copy starts with the template's active state, so it is switched on explicitly.
        cell->SetActive(true);
        if (engine::Transform* img = cell->transform()->Find("Image"))
            if (auto* image = img->GetComponent<engine::Image>()) image->sprite = item->sprite;
        if (engine::Transform* txt = cell->transform()->Find("Text"))
            if (auto* text = txt->GetComponent<engine::Text>()) text->text = CellText(type, amount);
        cells_.emplace_back(cell);
    }
}

void UIVideoReward::OnFrameCloseComplete() {
    if (UIManager::Instance) UIManager::Instance->HidePanel(UIType::VideoReward, true);
}

void UIVideoReward::OnHideAnimComplete() { OnFrameCloseComplete(); }

ENGINE_REGISTER_COMPONENT(UIVideoReward)
