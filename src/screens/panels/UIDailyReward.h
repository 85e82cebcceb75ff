#pragma once
// The daily-reward panel: seven day cells, the days up to today collected and today glowing.
// Closing it grants today's reward, shows it in the reward panel and schedules the reminder
// notification for 24 hours later (replacing the one before).
#include "engine/Behaviour.h"
#include "engine/ui/Selectable.h"
#include "foundation/ui/BaseUIPanel.h"

#include <array>

class UIVideoReward;

// One day cell.
class UIDailyRewardItem : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> imageFG;
    engine::Ref<engine::GameObject> imageComplete;
    engine::Ref<engine::GameObject> effect_glow;

    void Awake() override;
    // Marks the day collected, and glowing when it is today.
    void Open(bool isToday);
};

class UIDailyReward : public BaseUIPanel {
public:
    static inline const char* kChannelId = "channel_id_dailyreward";
    static inline const char* kChannelName = "Channel for Daily Reward";
    static inline const char* kTitle = "Daily Reward is ready \U0001F4AB\U0001F4AB\U0001F4AB";
    static inline const char* kText = "New bonus gift from Daily Reward";
    static inline const char* kNotificationIdKey = "ID_NOTIF_DAILY_REWARD";
    static constexpr int kReminderHours = 24;

    std::array<engine::Ref<UIDailyRewardItem>, 7> items;
    int days = 0;
    bool isAdClose = false;
    engine::Ref<engine::Button> btnAD;
    engine::Ref<engine::Transform> transNoADPosition;

    void OnPanelCreated() override;
    void OnPanelFirstFrame() override;
    void OnClose() override;
    void OnBtnADClick();
    UIType GetUIType() const override { return UIType::DailyReward; }

private:
    // Opens the reward panel and grants today's reward into it; false when it cannot open.
    bool GrantToday();
    void ScheduleReminder();
};

// A second class of the same panel type that does nothing of its own.
class UIPanelDailyReward : public BaseUIPanel {
public:
    void OnPanelFirstFrame() override {}
    UIType GetUIType() const override { return UIType::DailyReward; }
};
