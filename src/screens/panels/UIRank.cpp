/*
 * Draws leaderboard rows and builds the list that holds them. A row keeps one record of either
 * kind, given through SetData, and Init writes it to the texts, medals and head picture. On its
 * first frame the panel refreshes only if GameDataManager reports a connection; RefreshRank then
 * replaces the connect area with one row per record. The player's own row belongs to the layout
 * and is filled separately.
 */
#include "screens/panels/UIRank.h"

#include "screens/panels/PanelKit.h"

#include "data/player/GameDataManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Random.h"
#include "engine/ui/Canvas.h"
#include "foundation/resources/ResMgr.h"

#include <nlohmann/json.hpp>

using namespace panelkit;

// --- rows ---

void UIRankItem::Configure(const nlohmann::json& s) {
    // An entry that is not a string becomes a null sprite instead of being skipped, so head
    // indices keep matching positions in the settings list.
    imageHeads.clear();
    if (s.contains("imageHeads") && s["imageHeads"].is_array())
        for (auto& h : s["imageHeads"]) imageHeads.push_back(h.is_string() ? engine::Sprite::Load(h.get<std::string>()) : nullptr);
}

void UIRankItem::Awake() {
    textName = PartAt<engine::Text>(this, "TextName");
    textLevel = PartAt<engine::Text>(this, "Level/Text");
    textStar = PartAt<engine::Text>(this, "Star/Text");
    textRank = PartAt<engine::Text>(this, "Rank/Text");
    imageRank1 = ObjectRef(this, "Rank/Image1");
    imageRank2 = ObjectRef(this, "Rank/Image2");
    imageRank3 = ObjectRef(this, "Rank/Image3");
    imageHead = PartAt<engine::Image>(this, "ImageHead");
}

void UIRankItem::Start() { Init(); }

// Only stores the record; the texts change at the next Init. Each overload resets the other
// record, because Init looks at `data` first and a leftover there would hide a newer RankItemData.
void UIRankItem::SetData(int rank, PlayerRankData record) {
    rankNum = rank;
    data = std::move(record);
    rankItemData.reset();
}

void UIRankItem::SetData(int, RankItemData record) {
    rankNum = ParseLevel(record.rank, 0);
    rankItemData = std::move(record);
    data.reset();
}

void UIRankItem::SetPlayerName(const std::string& name) {
    // The flag keeps this name when Init runs again for a RankItemData, for example from Start;
    // otherwise the record's userName would replace it.
    isLocalPlayer = true;
    SetText(textName, name);
}

std::string UIRankItem::StarText(const RankItemData& record) {
    auto v = record.ScoreValue();
    return v ? std::to_string(*v * 3) : "-";
}

void UIRankItem::ShowRank() {
    SetShown(imageRank1, rankNum == 1);
    SetShown(imageRank2, rankNum == 2);
    SetShown(imageRank3, rankNum == 3);
    // Ranks 1 to 3 show a medal in place of the number; 0, 4 and above show the number. The medals
    // are switched both ways, so a row given a new rank loses its old one.
    const bool medal = rankNum >= 1 && rankNum <= 3;
    SetShown(textRank.get(), !medal);
    if (!medal) SetText(textRank, std::to_string(rankNum));
}

void UIRankItem::Init() {
    if (data) {
        SetText(textName, data->name);
        SetText(textLevel, std::to_string(data->level));
        SetText(textStar, std::to_string(data->score));
        ShowRank();
        if (imageHead && data->headImageIndex >= 0 && static_cast<size_t>(data->headImageIndex) < imageHeads.size())
            imageHead->sprite = imageHeads[static_cast<size_t>(data->headImageIndex)];
        return;
    }
    if (!rankItemData) return;
    if (!isLocalPlayer) SetText(textName, rankItemData->userName);
    SetText(textLevel, rankItemData->score);
    SetText(textStar, StarText(*rankItemData));
    ShowRank();
    // Without pictures there is nothing to draw from, and the index below would have no valid
    // value.
    if (imageHeads.empty()) return;
    GameDataManager* d = GameDataManager::Instance.get();
    int index = d ? d->GetPlayerHeadImageIndex(rankItemData->playerId) : -1;
    // An unknown player, or an index beyond the current list, gets a random picture. The choice is
    // stored under the player id so that the next row for that player shows the same one. Indexing
    // with the result relies on Range leaving out its upper bound.
    if (index < 0 || static_cast<size_t>(index) >= imageHeads.size()) {
        index = engine::Random::Range(0, static_cast<int>(imageHeads.size()));
        if (d) d->AddPlayerHeadImageIndex(rankItemData->playerId, index);
    }
    if (imageHead) imageHead->sprite = imageHeads[static_cast<size_t>(index)];
}

// --- panel ---

UIRank::UIRank() {
    // The loop bound of 15 must match this list. Adding 7, half of 14, makes the integer division
    // round to the nearest step: i = 2 gives 2255 / 14 = 161 and a score of 2771, and i = 14 gives
    // 1124 and 1808.
    static const char* kNames[] = {"Mila", "Oskar", "Juno", "Tavi", "Rosa", "Bram", "Ines", "Kofi",
                                   "Lena", "Nico", "Pia", "Ravi", "Sana", "Theo", "Vera"};
    // Scores evenly from 2932 down to 1808.
    for (int i = 0; i < 15; ++i) datas.emplace_back(kNames[i], 2932 - (i * (2932 - 1808) + 7) / 14, 2151, i % 5);
}

void UIRank::OnPanelCreated() {
    BaseUIPanel::OnPanelCreated();
    if (auto* canvas = GetComponent<engine::Canvas>()) canvas->sortingOrder = kSortingOrder;
    // RefreshRank builds its rows from the kRowTemplate asset, not from this object.
    goItemTemplate = ObjectRef(this, "Content/ItemTemplate");
    if (auto* c = ObjectAt(this, "Content/Scroll View/Viewport/Content")) TransContent = engine::Ref<engine::Transform>(c->transform());
    TransGoogleConnect = ObjectRef(this, "Content/GoogleConnect");
    ImageLoading = ObjectRef(this, "Content/GoogleConnect/ImageLoading");
    btnConnect = PartAt<engine::Button>(this, "Content/GoogleConnect/Button");
    imageComingSoon = ObjectRef(this, "Content/GoogleConnect/ImageComingSoon");
    playerRankItem = PartAt<UIRankItem>(this, "Content/PlayerRankData");
    OnClick(btnConnect, [this] { OnConnectClick(); });
    SetShown(imageComingSoon, false);
    SetShown(ImageLoading, false);
}

void UIRank::LoadRowTemplate() {
    // Loads once. A missing asset or one of another type leaves the pointer null, so a later call
    // tries again and RefreshRank adds no rows meanwhile.
    if (rankItemPrefab) return;
    if (ResMgr* res = ResMgr::GetInstance())
        rankItemPrefab = std::dynamic_pointer_cast<engine::TemplateAsset>(res->LoadAssetSync(kRowTemplate));
    else
        rankItemPrefab = engine::Assets::Load<engine::TemplateAsset>(kRowTemplate);
}

void UIRank::OnPanelFirstFrame() {
    BaseUIPanel::OnPanelFirstFrame();
    GameDataManager* d = GameDataManager::Instance.get();
    // A missing data manager is treated like disabled ranks.
    if (!d || d->disableRank) {
        SetInteractable(btnConnect, false);
        SetShown(imageComingSoon, true);
    }
    LoadRowTemplate();
    if (d && d->isConnectedToGoogle) RefreshRank();
}

void UIRank::OnConnectClick() {
    // No leaderboard service feeds this panel: the click only shows that it is waiting.
    SetShown(btnConnect.get(), false);
    SetShown(ImageLoading, true);
}

void UIRank::RefreshRank() {
    GameDataManager* d = GameDataManager::Instance.get();
    if (!d) return;
    // An empty list leaves both the connect area and the rows already built as they are.
    if (!d->RankDataList.empty()) {
        SetShown(TransGoogleConnect, false);
        m_RankDataList = d->RankDataList;
        LoadRowTemplate();
        // Rows of an earlier refresh go first, or the list would show them beside the new ones.
        for (auto& r : rows_)
            if (r) engine::Destroy(r.get());
        rows_.clear();
        for (size_t i = 0; i < m_RankDataList.size() && rankItemPrefab && TransContent; ++i) {
            engine::GameObject* row = rankItemPrefab->Instantiate(TransContent.get());
            if (!row) continue;
            // The row only receives its record here; its own Start draws it through Init.
            if (auto* item = row->GetComponent<UIRankItem>()) item->SetData(static_cast<int>(i + 1), m_RankDataList[i]);
            rows_.emplace_back(row);
        }
    }
    const RankItemData& mine = d->PlayerRankData;
    // A record with neither an id nor a name counts as no player record.
    if (!mine.playerId.empty() || !mine.userName.empty()) {
        m_PlayerRankData = mine;
        if (playerRankItem) {
            playerRankItem->SetData(ParseLevel(mine.rank, 0), mine);
            // Init is called directly because this row's Start may already have run without a
            // record. The name comes last: on the first refresh Init still writes the record's
            // userName.
            playerRankItem->Init();
            playerRankItem->SetPlayerName("You");
        }
    }
}

ENGINE_REGISTER_COMPONENT(UIRankItem)
ENGINE_REGISTER_COMPONENT(UIRank)
