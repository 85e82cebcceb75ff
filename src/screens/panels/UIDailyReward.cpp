/*
 * Shows which reward days are reached and pays out today's reward as the panel closes.
 * OnPanelCreated() finds the parts and fills items, then OnPanelFirstFrame() reads days and opens
 * the cells up to it. OnClose() and OnBtnADClick() both pay through GrantToday(), and isAdClose
 * keeps the second route from paying twice. GrantToday() writes the new counts to the player
 * record and lists the same amounts in the reward panel.
 */
#include "screens/panels/UIDailyReward.h"

#include "screens/panels/UIVideoReward.h"

#include "data/player/GameClock.h"
#include "data/player/GameDataManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "foundation/ui/UIManager.h"
#include "sdk/notifications/LocalNotifications.h"

#include <string>

// Puts the cell in its uncollected look: foreground on, complete mark and glow off. A child that
// is not found leaves an empty reference, which is why each use tests it first.
void UIDailyRewardItem::Awake() {
    auto child = [this](const char* path) {
        engine::Transform* t = transform()->Find(path);
        return engine::Ref<engine::GameObject>(t ? t->gameObject() : nullptr);
    };
    imageFG = child("ImageFG");
    imageComplete = child("ImageComplete");
    effect_glow = child("GlowDaily");
    if (imageFG) imageFG->SetActive(true);
    if (imageComplete) imageComplete->SetActive(false);
    if (effect_glow) effect_glow->SetActive(false);
}

void UIDailyRewardItem::Open(bool isToday) {
    if (imageFG) imageFG->SetActive(false);
    if (imageComplete) imageComplete->SetActive(true);
    if (isToday && effect_glow) effect_glow->SetActive(true);
}

void UIDailyReward::OnPanelCreated() {
    BaseUIPanel::OnPanelCreated();
    if (engine::Transform* t = transform()->Find("Content/ButtonAD")) {
        if (auto* b = t->GetComponent<engine::Button>()) {
            btnAD = engine::Ref<engine::Button>(b);
            b->onClick.AddListener([this] { OnBtnADClick(); });
        }
    }
    transNoADPosition = engine::Ref<engine::Transform>(transform()->Find("Content/NoAdPosition"));
    for (int i = 0; i < 7; ++i) {
        engine::Transform* cell = transform()->Find("Content/DailyRewardItem" + std::to_string(i + 1));
        // A missing cell is logged and its entry stays empty. The other days still work, since
        // OnPanelFirstFrame() skips empty entries.
        if (!cell) {
            engine::Log::Error("UIDailyReward: no day cell Content/DailyRewardItem", i + 1);
            continue;
        }
        auto* item = cell->GetComponent<UIDailyRewardItem>();
        // A cell made without the script gets one, so that its faces start as they should.
        if (!item) item = cell->gameObject()->AddComponent<UIDailyRewardItem>();
        items[static_cast<size_t>(i)] = engine::Ref<UIDailyRewardItem>(item);
    }
}

void UIDailyReward::OnPanelFirstFrame() {
    BaseUIPanel::OnPanelFirstFrame();
    if (btnAD) btnAD->gameObject()->SetActive(false);
    // The ad button is hidden above, so the close button moves to the place kept for a panel
    // without it.
    if (btnClose && transNoADPosition) btnClose->transform()->SetPosition(transNoADPosition->position());
    // With days = 3 the entries 0 to 2 open and entry 2 glows. With 0 nothing opens; with 9 all
    // seven open and none glows, because i stops at 7.
    days = GameDataManager::Instance ? GameDataManager::Instance->DailyRewardDays() : 0;
    for (int i = 1; i <= days && i <= 7; ++i)
        if (auto& item = items[static_cast<size_t>(i - 1)]) item->Open(i == days);
}

bool UIDailyReward::GrantToday() {
    // A reward panel already open (an earlier grant) shows this grant too.
    UIVideoReward* reward = UIVideoReward::OpenForGrant();
    // The reward panel comes first: when it cannot open, no count has been changed yet and the
    // caller can try again later.
    if (!reward) return false;
    GameDataManager* data = GameDataManager::Instance.get();
    if (!data) return true;
    // Days 1 to 6 grant one thing each; day 7 three boosters.
    struct DayReward {
        int coins, hammers, bombs, sames;
    };
    static constexpr DayReward kRewards[7] = {{1000, 0, 0, 0}, {0, 2, 0, 0}, {2000, 0, 0, 0}, {0, 0, 2, 0},
                                              {3000, 0, 0, 0}, {5000, 0, 0, 0}, {0, 4, 4, 4}};
    // Guards the table index below. A day outside 1 to 7 leaves the reward panel open with no
    // grant added, and still counts as done.
    if (days < 1 || days > 7) return true;
    // Day 3 reads entry 2, which is 2000 coins. Zero fields are skipped below, so that day touches
    // the coin count alone.
    const DayReward& r = kRewards[days - 1];
    // Day 7 grants the bombs first, then the hammers, then the same-colour boosters.
    if (r.bombs) data->SetBombBoosterCount(data->BombBoosterCount() + r.bombs);
    if (r.hammers) data->SetSingleBoosterCount(data->SingleBoosterCount() + r.hammers);
    if (r.sames) data->SetSameBoosterCount(data->SameBoosterCount() + r.sames);
    if (r.coins) data->SetCoinCount(data->CoinCount() + r.coins);
    // Day 7 lists three grants. The other days list one, found by testing coins, then hammers;
    // what is left is day 4 with its two bombs.
    if (days == 7) {
        reward->AddGrant(VideoRewardType::Bomb, r.bombs);
        reward->AddGrant(VideoRewardType::Hammer, r.hammers);
        reward->AddGrant(VideoRewardType::Same, r.sames);
    } else if (r.coins) {
        reward->AddGrant(VideoRewardType::Coin, r.coins);
    } else if (r.hammers) {
        reward->AddGrant(VideoRewardType::Hammer, r.hammers);
    } else {
        reward->AddGrant(VideoRewardType::Bomb, r.bombs);
    }
    return true;
}

void UIDailyReward::ScheduleReminder() {
    sdk::LocalNotifications::RegisterChannel({kChannelId, kChannelName, kChannelName, sdk::NotificationImportance::High});
    // The id of the last reminder is kept in the preferences, so it can be cancelled even after a
    // restart. Zero means that none was stored.
    int previous = engine::Prefs::GetInt(kNotificationIdKey, 0);
    if (previous != 0) sdk::LocalNotifications::CancelNotification(previous);
    sdk::LocalNotification n{kTitle, kText, GameClock::Now() + std::chrono::hours(kReminderHours)};
    engine::Prefs::SetInt(kNotificationIdKey, sdk::LocalNotifications::SendNotification(n, kChannelId));
}

void UIDailyReward::OnClose() {
    if (!isAdClose) {
        // Without a reward panel to show it in (no registry or canvas) nothing is granted and
        // this panel stays.
        if (!GrantToday()) return;
        ScheduleReminder();
    }
    BaseUIPanel::OnClose();
}

void UIDailyReward::OnBtnADClick() {
    // Set before OnClose(), which then skips its own grant and the reminder and goes straight to
    // closing.
    isAdClose = true;
    GrantToday();
    OnClose();
}

ENGINE_REGISTER_COMPONENT(UIDailyRewardItem)
ENGINE_REGISTER_COMPONENT(UIDailyReward)
ENGINE_REGISTER_COMPONENT(UIPanelDailyReward)
