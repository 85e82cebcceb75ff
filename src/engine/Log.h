#pragma once
// Engine log with levels. Every message goes to the sinks (stderr by default); the game can switch
// logging off as a whole, as device builds do.
//
// Messages carry text from outside (server replies, file contents, addresses), so every message is
// written as one line without terminal codes: control characters, C1 codes, line separators and
// bytes that are not UTF-8 are written as escapes (\n, \x1b, \u0085, \xff); tabs stay.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Write(LogLevel level, const std::string& message);

    template <class... Args> static void Info(const Args&... args) { Emit(LogLevel::Info, args...); }
    template <class... Args> static void Warning(const Args&... args) { Emit(LogLevel::Warning, args...); }
    template <class... Args> static void Error(const Args&... args) { Emit(LogLevel::Error, args...); }

    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    static void SetMinLevel(LogLevel level);

    // Extra sinks (tests capture the log this way). Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // The stderr sink can be muted while other sinks still receive everything.
    static void SetConsole(bool on);

    // The text as the log writes it (see the top of this file).
    static std::string Escape(std::string_view text);

private:
    template <class... Args> static void Emit(LogLevel level, const Args&... args) {
        if (!WillWrite(level)) return;
        std::ostringstream out;
        (out << ... << args);
        Write(level, out.str());
    }
    static bool WillWrite(LogLevel level);
};

} // namespace engine
