#pragma once
// The leaderboard panel and its rows. Nothing in the game fills the leaderboard records, so the
// panel shows its connect area (its connect button off and "coming soon" while ranks are
// disabled, as they are by default).
#include "data/player/RankItemData.h"
#include "foundation/ui/BaseUIPanel.h"

#include "engine/assets/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIRankItem : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::Sprite>> imageHeads;
    std::optional<PlayerRankData> data;
    std::optional<RankItemData> rankItemData;
    int rankNum = 0;
    bool isLocalPlayer = false;
    engine::Ref<engine::Text> textName, textLevel, textStar, textRank;
    engine::Ref<engine::GameObject> imageRank1, imageRank2, imageRank3;
    engine::Ref<engine::Image> imageHead;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Start() override;

    void Init();
    void SetData(int rank, PlayerRankData record);
    // The rank comes from the record's own rank text, not from `rank`.
    void SetData(int rank, RankItemData record);
    void SetPlayerName(const std::string& name);

    // The star text of a row's score: three times the score; "-" for a score that is not a whole
    // number.
    static std::string StarText(const RankItemData& record);

private:
    void ShowRank();
};

class UIRank : public BaseUIPanel {
public:
    static constexpr int kSortingOrder = 40;
    static inline const std::string kRowTemplate = "Prefabs/UI/UIRankItemTemplate";

    engine::Ref<engine::GameObject> goItemTemplate;
    engine::Ref<engine::Transform> TransContent;
    engine::Ref<engine::GameObject> TransGoogleConnect;
    engine::Ref<engine::GameObject> ImageLoading;
    engine::Ref<engine::Button> btnConnect;
    engine::Ref<engine::GameObject> imageComingSoon;
    engine::Ref<UIRankItem> playerRankItem;
    std::shared_ptr<engine::TemplateAsset> rankItemPrefab;
    std::vector<RankItemData> m_RankDataList;
    std::optional<RankItemData> m_PlayerRankData;
    // The built-in sample players (nothing reads them).
    std::vector<PlayerRankData> datas;

    UIRank();
    void OnPanelCreated() override;
    void OnPanelFirstFrame() override;
    UIType GetUIType() const override { return UIType::Rank; }

    void OnConnectClick();
    void RefreshRank();

private:
    void LoadRowTemplate();
    std::vector<engine::Ref<engine::GameObject>> rows_;
};
