#pragma once
// Files that are never left half-written: the text goes to a temp file beside the target, is
// flushed to disk, and then renamed over the target.
#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace engine {

// How a write ended: `error` is the error number of the step that failed (0: written).
struct WriteOutcome {
    int error = 0;
    std::string problem;  // "cannot write /path/prefs.json.tmp.12: No space left on device"
    bool ok() const { return error == 0; }
    explicit operator bool() const { return ok(); }
};

// Whether writes are flushed to the disk before the rename (on by default). A run whose files are
// scratch, thrown away at its end (the bot's plays, the benchmarks), turns it off: the same bytes
// are written and renamed, only the wait for the disk goes.
void SetFlushWritesToDisk(bool flush);

// Writes `contents` to `target` atomically, logging nothing. On failure the old file is untouched.
WriteOutcome TryWriteFileAtomically(const std::filesystem::path& target, const std::string& contents);

// The same, with the failure logged. Returns false on failure.
bool WriteFileAtomically(const std::filesystem::path& target, const std::string& contents);

// Writes of one file that may fail for a while (a read-only or full folder): after a failure the
// next try waits 1 s, then 2, 4, ... up to a minute, and each kind of failure is logged once until
// a write works again. Times are the caller's clock in seconds; a clock that goes back (a new
// engine) makes the next try due at once.
class WriteRetry {
public:
    static constexpr double kFirstDelay = 1, kLongestDelay = 60;

    // `what` names the file in the log ("Preferences", "The save file").
    explicit WriteRetry(std::string what) : what_(std::move(what)) {}
    bool Due(double now) const { return !failing() || now >= nextTry_ || now < lastFailure_; }
    // Takes the outcome of a write made at `now`; logs a new kind of failure, and the first
    // success after failures.
    void Note(const WriteOutcome& outcome, double now);
    bool failing() const { return !failedKinds_.empty(); }
    double delay() const { return delay_; }
    void Reset();

private:
    std::string what_;
    std::set<int> failedKinds_;
    double delay_ = 0, nextTry_ = 0, lastFailure_ = 0;
};

// Reads a whole file; nothing when it does not exist or cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

// Moves a file that could not be read out of the way ("NAME.corrupt-N") and returns the new path.
std::filesystem::path SetCorruptFileAside(const std::filesystem::path& file);

// Removes the temp files that writes of `target` left behind when the program was killed between
// the write and the rename ("NAME.tmp" and "NAME.tmp.*" beside it).
void RemoveStaleTempFiles(const std::filesystem::path& target);

} // namespace engine
