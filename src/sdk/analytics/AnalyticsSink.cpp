#include "sdk/analytics/AnalyticsSink.h"

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Paths.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>

namespace sdk {

namespace {
std::mutex& FileMutex() {
    static std::mutex m;
    return m;
}
} // namespace

std::filesystem::path AnalyticsSink::EventsFile() { return engine::Paths::UserDataFolder() / "analytics_events.jsonl"; }

bool AnalyticsSink::Write(const std::string& service, const std::string& kind, const std::string& event,
                          const nlohmann::json& fields) {
    using namespace std::chrono;
    nlohmann::json line = {
        {"time", duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() / 1000.0},
        {"service", service},
        {"kind", kind},
        {"event", event},
    };
    if (fields.is_object())
        for (auto& [k, v] : fields.items())
            if (!line.contains(k)) line[k] = v;
    // Replace bad UTF-8 rather than throw: an event text is never worth a crash.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    std::lock_guard lock(FileMutex());
    std::ofstream out(EventsFile(), std::ios::app | std::ios::binary);
    if (out) out << text << '\n';
    if (!out) {
        engine::Log::Warning("Analytics: could not write event ", event, " to ", EventsFile().string());
        return false;
    }
    return true;
}

std::vector<nlohmann::json> AnalyticsSink::ReadAll() {
    std::vector<nlohmann::json> out;
    std::lock_guard lock(FileMutex());
    auto text = engine::ReadWholeFile(EventsFile());
    if (!text) return out;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded()) out.push_back(std::move(j));
    }
    return out;
}

namespace {
std::atomic<bool>& SecondInitialized() {
    static std::atomic<bool> on{false};
    return on;
}
} // namespace

void SecondAnalytics::Initialize() {
    if (SecondInitialized().exchange(true)) return;
    engine::Log::Info("Second analytics: initialised; events go to ", AnalyticsSink::EventsFile().string());
}

bool SecondAnalytics::IsInitialized() { return SecondInitialized().load(); }

bool SecondAnalytics::NewDesignEvent(const std::string& event) { return AnalyticsSink::Write(kService, "design", event); }

bool SecondAnalytics::NewProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2,
                                          const std::string& p3) {
    return AnalyticsSink::Write(kService, "progression", status == ProgressionStatus::Complete ? "Complete" : "Fail",
                                {{"progression01", p1}, {"progression02", p2}, {"progression03", p3}});
}

bool Analytics::LogEvent(const std::string& name, const Parameters& parameters) {
    nlohmann::json list = nlohmann::json::array();
    for (auto& [k, v] : parameters) list.push_back({k, v});
    return AnalyticsSink::Write(kService, "event", name, {{"params", list}});
}

bool Analytics::SetUserProperty(const std::string& name, const std::string& value) {
    return AnalyticsSink::Write(kService, "user_property", name, {{"value", value}});
}

} // namespace sdk
