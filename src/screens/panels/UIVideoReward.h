#pragma once
// The reward panel: shows what a grant gave the player, one cell (picture and "x" + amount) per
// reward kind in the order the grant added them. A granting panel opens it through the registry
// and adds its entries in the same frame; the cells are drawn before its first frame.
#include "screens/panels/VideoRewardType.h"

#include "engine/render/Sprite.h"
#include "foundation/ui/BaseUIPanel.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct VideoRewardItem {
    VideoRewardType type = VideoRewardType::Coin;
    std::shared_ptr<engine::Sprite> sprite;
};

class UIVideoReward : public BaseUIPanel {
public:
    // Kind and amount, in the order of insertion.
    using RewardMap = std::vector<std::pair<VideoRewardType, int>>;
    RewardMap rewardMap;
    std::vector<VideoRewardItem> videoRewardItems;
    engine::Ref<engine::GameObject> PropTemplate;
    engine::Ref<engine::Transform> grid;
    std::string animNameShow = "Show";
    std::string animNameHide = "Hide";

    void Configure(const nlohmann::json& settings) override;
    void OnPanelCreated() override;
    void OnPanelFirstFrame() override;
    void OnEnable() override;
    void OnFrameCloseComplete() override;
    void OnHideAnimComplete();
    UIType GetUIType() const override { return UIType::VideoReward; }

    // Adds one entry; a kind already in the map is refused (logged).
    void SetItem(VideoRewardType type, int amount);
    // Replaces the whole map.
    void SetItem(RewardMap map);
    // Draws the cells.
    void Init();

    // The reward panel a grant shows in: the open one, else a new one through the registry;
    // nothing when none can open (no registry or no canvas). One panel shows every grant made
    // while it is open.
    static UIVideoReward* OpenForGrant();
    // Adds a grant's entry: a kind already in the panel adds the amount to its entry. Cells that
    // are already drawn are drawn again.
    void AddGrant(VideoRewardType type, int amount);

    // The cell text of an entry: "x" + amount; for unlimited life "∞" (-1) or amount + "d".
    static std::string CellText(VideoRewardType type, int amount);

private:
    void ClearCells();
    std::vector<engine::Ref<engine::GameObject>> cells_;
    bool drawn_ = false;
};
