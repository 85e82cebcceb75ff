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
    if (btnClose && transNoADPosition) btnClose->transform()->SetPosition(transNoADPosition->position());
    days = GameDataManager::Instance ? GameDataManager::Instance->DailyRewardDays() : 0;
    for (int i = 1; i <= days && i <= 7; ++i)
        if (auto& item = items[static_cast<size_t>(i - 1)]) item->Open(i == days);
}

bool UIDailyReward::GrantToday() {
    if (!UIManager::Instance) return false;
    engine::GameObject* panel = UIManager::Instance->ShowAndGetPanel(UIType::VideoReward);
    if (!panel) return false;
    auto* reward = panel->GetComponent<UIVideoReward>();
    GameDataManager* data = GameDataManager::Instance.get();
    if (!data) return true;
    auto show = [&](VideoRewardType type, int amount) {
        if (reward) reward->SetItem(type, amount);
    };
    switch (days) {
    case 1:
        data->SetCoinCount(data->CoinCount() + 1000);
        show(VideoRewardType::Coin, 1000);
        break;
    case 2:
        data->SetSingleBoosterCount(data->SingleBoosterCount() + 2);
        show(VideoRewardType::Hammer, 2);
        break;
    case 3:
        data->SetCoinCount(data->CoinCount() + 2000);
        show(VideoRewardType::Coin, 2000);
        break;
    case 4:
        data->SetBombBoosterCount(data->BombBoosterCount() + 2);
        show(VideoRewardType::Bomb, 2);
        break;
    case 5:
        data->SetCoinCount(data->CoinCount() + 3000);
        show(VideoRewardType::Coin, 3000);
        break;
    case 6:
        data->SetCoinCount(data->CoinCount() + 5000);
        show(VideoRewardType::Coin, 5000);
        break;
    case 7:
        data->SetBombBoosterCount(data->BombBoosterCount() + 4);
        data->SetSingleBoosterCount(data->SingleBoosterCount() + 4);
        data->SetSameBoosterCount(data->SameBoosterCount() + 4);
        if (reward) reward->SetItem(UIVideoReward::RewardMap{{VideoRewardType::Bomb, 4}, {VideoRewardType::Hammer, 4}, {VideoRewardType::Same, 4}});
        break;
    default: break;
    }
    return true;
}

void UIDailyReward::ScheduleReminder() {
    sdk::LocalNotifications::RegisterChannel({kChannelId, kChannelName, kChannelName, sdk::NotificationImportance::High});
    int previous = engine::Prefs::GetInt(kNotificationIdKey, 0);
    if (previous != 0) sdk::LocalNotifications::CancelNotification(previous);
    sdk::LocalNotification n{kTitle, kText, GameClock::Now() + std::chrono::hours(kReminderHours)};
    engine::Prefs::SetInt(kNotificationIdKey, sdk::LocalNotifications::SendNotification(n, kChannelId));
}

void UIDailyReward::OnClose() {
    if (!isAdClose) {
        // With the reward panel already open there is nowhere to show the grant: nothing is
        // granted and this panel stays.
        if (!GrantToday()) return;
        ScheduleReminder();
    }
    BaseUIPanel::OnClose();
}

void UIDailyReward::OnBtnADClick() {
    isAdClose = true;
    GrantToday();
    OnClose();
}

ENGINE_REGISTER_COMPONENT(UIDailyRewardItem)
ENGINE_REGISTER_COMPONENT(UIDailyReward)
ENGINE_REGISTER_COMPONENT(UIPanelDailyReward)
