/*
 * Replaces files through a fixed chain of steps: an injected test fault, the folder, a temp file,
 * the flush, the close, the rename, the folder's own flush. A failing step up to the rename
 * removes the temp file, if one was opened, and comes back as an error number with a text.
 * WriteRetry turns a series of such outcomes into a growing delay and few log lines. The flush
 * switch is shared by the whole process and covers both file and folder.
 */
#include "engine/AtomicFile.h"

#include "engine/BoundedRead.h"
#include "engine/Log.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

namespace {
std::atomic<bool> g_flush{true};

// A write may take fewer bytes than asked, so the loop moves on by what was taken: of 10000 bytes
// with 4096 written, 5904 remain. An interrupted call is repeated, not counted as a failure.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The rename changes the folder, not the file, so the folder needs its own flush to survive a
// power cut. Errors are ignored because the new file is already in place.
void SyncFolder(const fs::path& folder) {
    if (!g_flush) return;
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void SetFlushWritesToDisk(bool flush) { g_flush = flush; }

WriteOutcome TryWriteFileAtomically(const fs::path& target, const std::string& contents) {
    auto failed = [](int err, const std::string& what, const fs::path& file) {
        return WriteOutcome{err, "cannot " + what + " " + file.string() + ": " + std::strerror(err)};
    };
    if (int err = FileFault(target, FileAccess::Write)) return failed(err, "write", target);
    std::error_code ec;
    fs::path folder = target.parent_path();
    // The error is not looked at: if the folder could not be made, the open below fails and
    // reports it.
    if (!folder.empty()) fs::create_directories(folder, ec);
    fs::path temp = target;
    // Staying in the target's folder keeps the rename within one file system; the process id keeps
    // two running programs off each other's temp file.
    temp += ".tmp." + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return failed(errno, "write", temp);
    bool ok = WriteAll(fd, contents.data(), contents.size()) && (!g_flush || ::fsync(fd) == 0);
    // Saved before close, which may overwrite errno. It means something only when `ok` is false.
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        fs::remove(temp, ec);
        // Error 0 would read as success in WriteOutcome, so EIO stands in for it.
        return failed(err ? err : EIO, "write", temp);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
        fs::remove(temp, ec);
        return failed(err, "replace", target);
    }
    SyncFolder(folder.empty() ? fs::path(".") : folder);
    return {};
}

bool WriteFileAtomically(const fs::path& target, const std::string& contents) {
    WriteOutcome outcome = TryWriteFileAtomically(target, contents);
    if (!outcome) Log::Error("Write failed: ", outcome.problem);
    return outcome.ok();
}

void WriteRetry::Note(const WriteOutcome& outcome, double now) {
    if (outcome.ok()) {
        // failing() looks at the set that Reset clears, so it has to be asked first.
        if (failing()) Log::Info(what_, " written again after failed writes");
        Reset();
        return;
    }
    // Repeated failures wait 1, 2, 4, 8, 16, 32 and then 60 s, since 64 is capped.
    delay_ = failing() ? std::min(delay_ * 2, kLongestDelay) : kFirstDelay;
    lastFailure_ = now;
    nextTry_ = now + delay_;
    if (failedKinds_.insert(outcome.error).second)
        Log::Error(what_, ": ", outcome.problem, "; the game goes on and tries again later (this failure is logged once)");
}

void WriteRetry::Reset() {
    failedKinds_.clear();
    delay_ = nextTry_ = lastFailure_ = 0;
}

std::optional<std::string> ReadWholeFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    // An empty file sets the fail bit on `out`, not the bad bit on `in`, so it comes back as an
    // empty string and not as nothing.
    if (in.bad()) return std::nullopt;
    return out.str();
}

void RemoveStaleTempFiles(const fs::path& target) {
    std::error_code ec;
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    const std::string temp = target.filename().string() + ".tmp";
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        // For "prefs.json" this takes "prefs.json.tmp" and "prefs.json.tmp.12" but leaves
        // "prefs.json.tmpx".
        if (name == temp || name.rfind(temp + ".", 0) == 0) {
            std::error_code rm;
            fs::remove(it->path(), rm);
        }
    }
}

fs::path SetCorruptFileAside(const fs::path& file) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        fs::path aside = file;
        aside += ".corrupt-" + std::to_string(n);
        if (fs::exists(aside, ec)) continue;
        fs::rename(file, aside, ec);
        if (ec) Log::Error("Cannot move ", file.string(), " aside: ", ec.message());
        // The path is returned even when the rename failed; only the log tells the difference.
        return aside;
    }
}

} // namespace engine
