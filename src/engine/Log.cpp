#include "engine/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {
struct LogState {
    std::mutex mutex;
    bool enabled = true;
    bool console = true;
    LogLevel minLevel = LogLevel::Info;
    int nextId = 1;
    std::map<int, Log::Sink> sinks;
};
LogState& State() {
    static LogState s;
    return s;
}
const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
    }
    return "";
}
} // namespace

bool Log::WillWrite(LogLevel level) {
    auto& s = State();
    return s.enabled && level >= s.minLevel;
}

void Log::Write(LogLevel level, const std::string& message) {
    auto& s = State();
    std::map<int, Sink> sinks;
    bool console;
    {
        std::lock_guard lock(s.mutex);
        if (!s.enabled || level < s.minLevel) return;
        sinks = s.sinks;
        console = s.console;
    }
    if (console) {
        std::fprintf(stderr, "%s%s\n", Prefix(level), message.c_str());
    }
    for (auto& [id, sink] : sinks) sink(level, message);
}

void Log::SetEnabled(bool enabled) { std::lock_guard lock(State().mutex); State().enabled = enabled; }
bool Log::IsEnabled() { std::lock_guard lock(State().mutex); return State().enabled; }
void Log::SetMinLevel(LogLevel level) { std::lock_guard lock(State().mutex); State().minLevel = level; }
void Log::SetConsole(bool on) { std::lock_guard lock(State().mutex); State().console = on; }

int Log::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    int id = State().nextId++;
    State().sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

} // namespace engine
