/*
 * Turns a message into a single printable line and delivers it to stderr and to the registered
 * sinks. A write checks the switch and the minimum level and copies the sinks under the mutex,
 * then escapes and delivers after releasing it. Settings and sinks share one process-wide state.
 */
#include "engine/Log.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <string_view>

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
// Built on first use, so logging from another file's static initializer finds it ready.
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

bool Plain(unsigned char c) { return (c >= 0x20 && c < 0x7f) || c == '\t'; }

void Hex(std::string& out, const char* prefix, unsigned value, int digits) {
    static const char* kDigits = "0123456789abcdef";
    out += prefix;
    // Highest nibble first, at a fixed width: 0x1b with two digits gives "1b".
    for (int i = digits - 1; i >= 0; --i) out += kDigits[(value >> (4 * i)) & 0xf];
}

// The length of the well-formed UTF-8 sequence at `s` (shortest form, no surrogates), or 0.
size_t Utf8Length(std::string_view s, unsigned& codePoint) {
    auto c0 = static_cast<unsigned char>(s[0]);
    size_t n = c0 >= 0xf0 ? 4 : c0 >= 0xe0 ? 3 : c0 >= 0xc0 ? 2 : 0;
    if (n == 0 || c0 > 0xf4 || s.size() < n) return 0;
    // Strips the length bits from the lead byte; each following byte then adds six bits. E2 80 A8
    // goes 0x2, 0x80, 0x2028.
    unsigned cp = c0 & (0x7f >> n);
    for (size_t i = 1; i < n; ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if ((c & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3f);
    }
    // Smallest code point for each length, which rejects overlong forms: C0 80 decodes to 0, below
    // 0x80.
    static const unsigned kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
    codePoint = cp;
    return n;
}
} // namespace

std::string Log::Escape(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && Plain(static_cast<unsigned char>(text[i]))) ++i;
    // Text with nothing to escape returns here; otherwise the loop below resumes at the first byte
    // that isn't plain.
    if (i == text.size()) return std::string(text);
    std::string out(text.substr(0, i));
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (Plain(c)) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (c < 0x80) {
            if (c == '\n') out += "\\n";
            else if (c == '\r') out += "\\r";
            else Hex(out, "\\x", c, 2);
            ++i;
            continue;
        }
        unsigned cp = 0;
        size_t n = Utf8Length(text.substr(i), cp);
        if (n == 0) {
            // Consumes only the bad byte, so decoding picks up again at the next one: C3 41
            // becomes "\xc3A".
            Hex(out, "\\x", c, 2);
            ++i;
        } else if ((cp >= 0x80 && cp <= 0x9f) || cp == 0x2028 || cp == 0x2029) {
            // C1 codes (a terminal may read them as escapes) and line separators
            Hex(out, "\\u", cp, 4);
            i += n;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

bool Log::WillWrite(LogLevel level) {
    auto& s = State();
    return s.enabled && level >= s.minLevel;
}

void Log::Write(LogLevel level, const std::string& raw) {
    auto& s = State();
    std::map<int, Sink> sinks;
    bool console;
    {
        std::lock_guard lock(s.mutex);
        if (!s.enabled || level < s.minLevel) return;
        // Calling the copies without the mutex lets a sink log, or add and remove sinks, without
        // deadlock. A sink removed meanwhile may still receive this message.
        sinks = s.sinks;
        console = s.console;
    }
    const std::string message = Escape(raw);
    if (console) {
        std::fprintf(stderr, "%s%s\n", Prefix(level), message.c_str());
    }
    // Sinks run on the writing thread, in the order they were added.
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

// An unknown id is ignored, and ids aren't handed out again after removal.
void Log::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

} // namespace engine
