#pragma once
// Where the analytics stand-ins put their events: one JSON object per line in a file of the user
// data folder, so that a person (or a test) can read what the game reported.
//   {"time":1766736000.123,"service":"second_analytics","kind":"design","event":"ERROR_LOAD_ROAD:Level_7"}
//
// The file is bounded: when the next line would take it past maxFileBytes it becomes the older
// file "analytics_events.jsonl.1" (replacing the one before) and a new file begins. An event costs
// one append to a file kept open, never a read of the file. While the folder refuses writes the
// events are dropped, the next try waits 1, 2, 4 ... 60 s, and each kind of failure is logged once.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

class AnalyticsSink {
public:
    // The events file: "analytics_events.jsonl" in the user data folder, and the one before it.
    static std::filesystem::path EventsFile();
    static std::filesystem::path OlderEventsFile();
    static inline std::size_t maxFileBytes = 4u << 20;
    // Appends one event. `fields` (an object) adds further members. Returns false (and logs) when
    // the file cannot be written; the game goes on either way.
    static bool Write(const std::string& service, const std::string& kind, const std::string& event,
                      const nlohmann::json& fields = nlohmann::json::object());
    // Every event of the older and the current file, oldest first; lines that do not parse are
    // skipped.
    static std::vector<nlohmann::json> ReadAll();
};

// The second analytics service: design events (one text each) and progression events (a status
// and three texts).
enum class ProgressionStatus { Complete, Fail };

class SecondAnalytics {
public:
    static inline const std::string kService = "second_analytics";
    // Once per run; later calls do nothing.
    static void Initialize();
    static bool IsInitialized();
    static bool NewDesignEvent(const std::string& event);
    // Written as {"kind":"progression","event":"Complete","progression01":...,"progression02":...,
    // "progression03":...}.
    static bool NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                    const std::string& progression02, const std::string& progression03);
};

// The main analytics service: events with named text parameters, and user properties.
//   {"service":"analytics","kind":"event","event":"AND_LevelComplete_WIN","params":[["Version","1.0.0-1"],...]}
//   {"service":"analytics","kind":"user_property","event":"Player_Current_Screen","value":"AND_Splash"}
class Analytics {
public:
    static inline const std::string kService = "analytics";
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    static bool LogEvent(const std::string& name, const Parameters& parameters);
    static bool SetUserProperty(const std::string& name, const std::string& value);
};

} // namespace sdk
