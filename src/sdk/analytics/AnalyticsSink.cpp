/*
 * Turns analytics events into JSON lines appended to one file. Both services funnel into
 * AnalyticsSink::Write, which builds the line outside the lock and then works on one process-wide
 * Sink under its mutex. Sink::Append keeps the descriptor open between events, reopens it when the
 * file was deleted and rolls it over at the cap. The retry state is asked before the disk is
 * touched and told the outcome after, so that order must stay. ReadAll takes the same mutex and
 * reads the older file first.
 */
#include "sdk/analytics/AnalyticsSink.h"

#include "engine/AtomicFile.h"
#include "engine/BoundedRead.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Time.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace sdk {

namespace {
namespace fs = std::filesystem;

// The events file kept open for appends.
struct Sink {
    // Guards everything below it; Sink's own methods don't lock, so their caller must hold it.
    std::mutex mutex;
    fs::path file;
    int fd = -1;
    // Events lost since the last successful recovery or change of file, both those whose write
    // failed and those skipped while waiting for a retry.
    size_t dropped = 0;
    engine::WriteRetry retry{"Analytics events"};

    // Resets fd to -1, the mark for "not open", so a second call does nothing and the next Append
    // opens again.
    void Close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    engine::WriteOutcome Failure(const char* what) const {
        // Errno is read before the strings are built, as building them could change it. A zero
        // errno is reported as EIO, so the outcome carries a nonzero code.
        int err = errno ? errno : EIO;
        return {err, std::string("cannot ") + what + " " + file.string() + ": " + std::strerror(err)};
    }
    engine::WriteOutcome Open() {
        fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        return fd >= 0 ? engine::WriteOutcome{} : Failure("open");
    }
    // Appends one line: the file reopened when it went (removed, or moved by the rollover of
    // another run), and rolled over when the line would take it past the cap.
    engine::WriteOutcome Append(const std::string& line) {
        if (fd < 0)
            if (auto opened = Open(); !opened) return opened;
        struct stat st {};
        if (::fstat(fd, &st) != 0) return Failure("examine");
        // No links left means the open file was deleted: writes to it would succeed but nobody
        // could find the lines.
        if (st.st_nlink == 0) {
            Close();
            if (auto opened = Open(); !opened) return opened;
            // The size came from the deleted file; left as it was, it could set off a rollover of
            // the file just opened.
            st.st_size = 0;
        }
        // The size > 0 test lets an empty file take a line longer than the cap, where rolling over
        // would gain nothing. With a cap of 4194304 and 4194000 bytes in the file, a 304-byte line
        // still fits and a 305-byte one rolls over.
        if (st.st_size > 0 && static_cast<size_t>(st.st_size) + line.size() > AnalyticsSink::maxFileBytes) {
            Close();
            // Rename replaces any older file in one step. On failure fd stays -1, so the next
            // attempt opens the same file and tries the rollover again.
            if (::rename(file.c_str(), AnalyticsSink::OlderEventsFile().c_str()) != 0) return Failure("roll over");
            if (auto opened = Open(); !opened) return opened;
        }
        // One write per line: O_APPEND puts it whole at the end.
        ssize_t n = ::write(fd, line.data(), line.size());
        // A short write counts as a failure too, and the descriptor is closed so that the next
        // attempt starts with a fresh open.
        if (n == static_cast<ssize_t>(line.size())) return {};
        engine::WriteOutcome failed = Failure("write");
        Close();
        return failed;
    }
};

Sink& TheSink() {
    static Sink sink;
    return sink;
}

void AppendTo(std::vector<nlohmann::json>& out, const fs::path& file) {
    // Twice the cap, because a single long line may have taken a file past it.
    engine::SmallFile read = engine::ReadSmallFile(file, AnalyticsSink::maxFileBytes * 2);
    std::istringstream in(read.text);
    std::string line;
    while (std::getline(in, line)) {
        nlohmann::json j;
        if (engine::ParseOutsideJson(line, j)) out.push_back(std::move(j));
    }
}
} // namespace

std::filesystem::path AnalyticsSink::EventsFile() { return engine::Paths::UserDataFolder() / "analytics_events.jsonl"; }

std::filesystem::path AnalyticsSink::OlderEventsFile() {
    return engine::Paths::UserDataFolder() / "analytics_events.jsonl.1";
}

bool AnalyticsSink::Write(const std::string& service, const std::string& kind, const std::string& event,
                          const nlohmann::json& fields) {
    using namespace std::chrono;
    // Milliseconds are divided by 1000.0 to give seconds with a fraction: 1766736000123 becomes
    // 1766736000.123.
    nlohmann::json line = {
        {"time", duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() / 1000.0},
        {"service", service},
        {"kind", kind},
        {"event", event},
    };
    // The four members above win over fields of the same name, and fields that are not an object
    // are ignored.
    if (fields.is_object())
        for (auto& [k, v] : fields.items())
            if (!line.contains(k)) line[k] = v;
    // Replace bad UTF-8 rather than throw: an event text is never worth a crash.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';

    Sink& s = TheSink();
    // Held to the end, so the choice of file, the append and the retry and drop counts change
    // together, and threads cannot interleave a rollover with a write.
    std::lock_guard lock(s.mutex);
    fs::path file = EventsFile();
    if (file != s.file) {
        // Another user data folder (a test's own): its own file and its own failures.
        s.Close();
        s.file = std::move(file);
        s.retry.Reset();
        s.dropped = 0;
    }
    double now = engine::Time::realtimeSinceStartup();
    // Between retries the event is only counted, without touching the disk.
    if (!s.retry.Due(now)) {
        ++s.dropped;
        return false;
    }
    engine::WriteOutcome written = s.Append(text);
    // failing() must be asked before Note records this outcome, or the end of a failing spell
    // would go unnoticed.
    bool recovered = written && s.retry.failing();
    s.retry.Note(written, now);
    if (!written) {
        ++s.dropped;
        return false;
    }
    if (recovered) {
        // One failed write followed by three events during the wait and then a success reports 4.
        engine::Log::Warning("Analytics: ", s.dropped, " events were dropped while the file could not be written");
        s.dropped = 0;
    }
    return true;
}

std::vector<nlohmann::json> AnalyticsSink::ReadAll() {
    std::vector<nlohmann::json> out;
    std::lock_guard lock(TheSink().mutex);
    AppendTo(out, OlderEventsFile());
    AppendTo(out, EventsFile());
    return out;
}

namespace {
std::atomic<bool>& SecondInitialized() {
    static std::atomic<bool> on{false};
    return on;
}
} // namespace

void SecondAnalytics::Initialize() {
    // exchange returns the old value, so of several threads calling at once just one logs. The
    // flag does not gate events: they are written without Initialize as well.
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
    // Pairs go into an array rather than an object, which keeps their order and repeated names.
    // Starting from array() makes an empty parameter list come out as [] instead of null.
    nlohmann::json list = nlohmann::json::array();
    for (auto& [k, v] : parameters) list.push_back({k, v});
    return AnalyticsSink::Write(kService, "event", name, {{"params", list}});
}

bool Analytics::SetUserProperty(const std::string& name, const std::string& value) {
    return AnalyticsSink::Write(kService, "user_property", name, {{"value", value}});
}

} // namespace sdk
