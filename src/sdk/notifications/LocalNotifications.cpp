#include "sdk/notifications/LocalNotifications.h"

#include "engine/AtomicFile.h"
#include "engine/BoundedRead.h"
#include "engine/Log.h"
#include "engine/Paths.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace sdk {
namespace {
using nlohmann::json;

const char* ImportanceName(NotificationImportance i) {
    switch (i) {
    case NotificationImportance::None: return "None";
    case NotificationImportance::Low: return "Low";
    case NotificationImportance::Default: return "Default";
    case NotificationImportance::High: return "High";
    }
    return "Default";
}

NotificationImportance ImportanceOf(const std::string& s) {
    if (s == "None") return NotificationImportance::None;
    if (s == "Low") return NotificationImportance::Low;
    if (s == "High") return NotificationImportance::High;
    return NotificationImportance::Default;
}

json Empty() { return {{"nextId", 1}, {"channels", json::array()}, {"scheduled", json::array()}, {"cancelled", json::array()}}; }

// The store as it is on disk; a file that cannot be read is set aside and a new one begins.
json Read() {
    auto path = LocalNotifications::StoreFile();
    engine::SmallFile read = engine::ReadSmallFile(path, 1 << 20);
    if (!read.present()) return Empty();
    json doc;
    if (read.read() && engine::ParseOutsideJson(read.text, doc) && doc.is_object() &&
        engine::JsonField<int>(doc, "nextId", 0) >= 1 && doc["channels"].is_array() && doc["scheduled"].is_array() &&
        doc["cancelled"].is_array()) {
        // Entries of another kind than an object cannot be records.
        for (const char* list : {"channels", "scheduled", "cancelled"})
            std::erase_if(doc[list].get_ref<json::array_t&>(), [](const json& e) { return !e.is_object(); });
        return doc;
    }
    auto aside = engine::SetCorruptFileAside(path);
    engine::Log::Error("Notifications: ", path.string(), " cannot be read; kept as ", aside.string(), ", starting afresh");
    return Empty();
}

bool Write(const json& doc) { return engine::WriteFileAtomically(LocalNotifications::StoreFile(), doc.dump(2)); }

NotificationRecord RecordOf(const json& j) {
    NotificationRecord r;
    r.id = engine::JsonField<int>(j, "id", 0);
    r.channel = engine::JsonField<std::string>(j, "channel", "");
    r.title = engine::JsonField<std::string>(j, "title", "");
    r.text = engine::JsonField<std::string>(j, "text", "");
    r.fireTime = engine::JsonField<std::string>(j, "fireTime", "");
    return r;
}

std::vector<NotificationRecord> Records(const char* list) {
    std::vector<NotificationRecord> out;
    json doc = Read();
    for (auto& j : doc[list]) out.push_back(RecordOf(j));
    return out;
}
} // namespace

std::filesystem::path LocalNotifications::StoreFile() { return engine::Paths::UserDataFolder() / "notifications.json"; }

std::string LocalNotifications::FireTimeText(std::chrono::local_seconds t) {
    using namespace std::chrono;
    auto day = floor<days>(t);
    year_month_day ymd{day};
    hh_mm_ss<seconds> hms{t - day};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return buf;
}

void LocalNotifications::RegisterChannel(const NotificationChannel& c) {
    json doc = Read();
    json entry = {{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", ImportanceName(c.importance)}};
    bool replaced = false;
    for (auto& ch : doc["channels"])
        if (engine::JsonField<std::string>(ch, "id", "") == c.id) {
            ch = entry;
            replaced = true;
        }
    if (!replaced) doc["channels"].push_back(entry);
    Write(doc);
}

int LocalNotifications::SendNotification(const LocalNotification& n, const std::string& channelId) {
    json doc = Read();
    bool known = false;
    for (auto& ch : doc["channels"]) known = known || engine::JsonField<std::string>(ch, "id", "") == channelId;
    if (!known) {
        engine::Log::Error("Notifications: no channel \"", channelId, "\"; \"", n.title, "\" is not scheduled");
        return 0;
    }
    int id = engine::JsonField<int>(doc, "nextId", 1);
    doc["nextId"] = id + 1;
    doc["scheduled"].push_back(
        {{"id", id}, {"channel", channelId}, {"title", n.title}, {"text", n.text}, {"fireTime", FireTimeText(n.fireTime)}});
    if (!Write(doc)) return 0;
    engine::Log::Info("Notification ", id, " \"", n.title, "\" scheduled for ", FireTimeText(n.fireTime),
                      " (the desktop build shows no system notification)");
    return id;
}

void LocalNotifications::CancelNotification(int id) {
    json doc = Read();
    auto& scheduled = doc["scheduled"];
    for (size_t i = 0; i < scheduled.size(); ++i) {
        if (engine::JsonField<int>(scheduled[i], "id", 0) != id) continue;
        doc["cancelled"].push_back(scheduled[i]);
        scheduled.erase(i);
        Write(doc);
        engine::Log::Info("Notification ", id, " cancelled");
        return;
    }
}

std::vector<NotificationChannel> LocalNotifications::Channels() {
    std::vector<NotificationChannel> out;
    json doc = Read();
    for (auto& j : doc["channels"])
        out.push_back({engine::JsonField<std::string>(j, "id", ""), engine::JsonField<std::string>(j, "name", ""),
                       engine::JsonField<std::string>(j, "description", ""),
                       ImportanceOf(engine::JsonField<std::string>(j, "importance", ""))});
    return out;
}

std::vector<NotificationRecord> LocalNotifications::Scheduled() { return Records("scheduled"); }
std::vector<NotificationRecord> LocalNotifications::Cancelled() { return Records("cancelled"); }

} // namespace sdk
