#pragma once
// Local notifications of the device, as a stand-in: the desktop build shows no system
// notification. Channels, scheduled notifications and cancelled ones are kept in
// "notifications.json" in the user data folder, where a person (or a test) can read them:
//   { "nextId": 3,
//     "channels": [ { "id": "channel_id_dailyreward", "name": "...", "description": "...", "importance": "High" } ],
//     "scheduled": [ { "id": 2, "channel": "...", "title": "...", "text": "...", "fireTime": "2026-12-27 08:04:43" } ],
//     "cancelled": [ { "id": 1, ... } ] }
// Fire times are local wall-clock times of the device.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace sdk {

enum class NotificationImportance { None, Low, Default, High };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::chrono::local_seconds fireTime{};
};

struct NotificationRecord {
    int id = 0;
    std::string channel;
    std::string title;
    std::string text;
    std::string fireTime;  // "YYYY-MM-DD HH:MM:SS"
};

class LocalNotifications {
public:
    static std::filesystem::path StoreFile();

    // Registers (or updates) a channel by its id.
    static void RegisterChannel(const NotificationChannel& channel);
    // Schedules a notification on a registered channel; returns its id (above 0), or 0 when the
    // channel is unknown or the record cannot be written (logged).
    static int SendNotification(const LocalNotification& notification, const std::string& channelId);
    // Cancels a scheduled notification; an unknown id is ignored.
    static void CancelNotification(int id);

    static std::vector<NotificationChannel> Channels();
    static std::vector<NotificationRecord> Scheduled();
    static std::vector<NotificationRecord> Cancelled();

    static std::string FireTimeText(std::chrono::local_seconds t);
};

} // namespace sdk
