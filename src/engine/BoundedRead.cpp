/*
 * Reads files and JSON under fixed limits and reports trouble as a status or a fallback value
 * instead of throwing. ReadSmallFile opens first, then checks kind and size on the open
 * descriptor, then reads with the cap still in force. ParseOutsideJson scans the nesting before it
 * lets the parser build anything, and the JsonField versions then pick typed fields from the
 * result. The test fault is the only shared state and sits behind a mutex.
 */
#include "engine/BoundedRead.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <climits>
#include <cmath>
#include <optional>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

namespace {

struct Faults {
    std::mutex mutex;
    std::function<int(const fs::path&, FileAccess)> fault;
};
Faults& TheFaults() {
    static Faults f;
    return f;
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder";
    if (S_ISFIFO(mode)) return "is a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
    if (S_ISSOCK(mode)) return "is a socket";
    return "is not a regular file";
}

SmallFile Failed(SmallFile::Status status, std::string problem) {
    SmallFile f;
    f.status = status;
    f.problem = std::move(problem);
    return f;
}

// Closes the descriptor on every way out of ReadSmallFile. Copying is deleted because two owners
// would close the same number twice, perhaps after it was given to another file.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

void SetFileFaultForTests(std::function<int(const fs::path&, FileAccess)> fault) {
    std::lock_guard lock(TheFaults().mutex);
    TheFaults().fault = std::move(fault);
}

// The fault runs while the mutex is held, so it must not itself call FileFault, ReadSmallFile or
// SetFileFaultForTests: the mutex is not recursive and the thread would block on itself.
int FileFault(const fs::path& file, FileAccess access) {
    std::lock_guard lock(TheFaults().mutex);
    return TheFaults().fault ? TheFaults().fault(file, access) : 0;
}

SmallFile ReadSmallFile(const fs::path& file, std::size_t maxBytes) {
    using Status = SmallFile::Status;
    if (int err = FileFault(file, FileAccess::Read)) return Failed(Status::Unreadable, std::strerror(err));
    // Non-blocking, so that opening a FIFO never waits for a writer; a regular file ignores it.
    int raw = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (raw < 0) {
        int err = errno;
        // A link whose target is gone ends here too, since open follows links.
        if (err == ENOENT) return Failed(Status::Missing, "does not exist");
        if (err == ENOTDIR) return Failed(Status::Missing, "lies under something that is not a folder");
        if (err == ENXIO) return Failed(Status::NotRegular, "is a socket or device");
        return Failed(Status::Unreadable, std::strerror(err));
    }
    Fd fd(raw);
    struct stat st {};
    // Asks the descriptor, not the path, so the checks hold for the very file that is read even if
    // the path is replaced meanwhile.
    if (::fstat(fd.get(), &st) != 0) return Failed(Status::Unreadable, std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return Failed(Status::NotRegular, KindOf(st.st_mode));
    auto tooLarge = [&] { return Failed(Status::TooLarge, "is larger than " + std::to_string(maxBytes) + " bytes"); };
    // A file of exactly maxBytes is accepted.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();

    SmallFile out;
    out.status = Status::Read;
    out.text.reserve(static_cast<size_t>(st.st_size));
    // The cap holds also for a file that grows while it is read.
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Failed(Status::Unreadable, std::strerror(errno));
        }
        if (n == 0) break;
        // Tested before the append, so `text` never exceeds the cap. With a cap of 100000 and
        // 65536 bytes held, a further 34464 still fit and 34465 do not.
        if (out.text.size() + static_cast<size_t>(n) > maxBytes) return tooLarge();
        out.text.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

// A single pass without recursion, so deep input costs no stack. It only counts brackets and does
// not match their kinds; malformed text is left for the parser to refuse.
bool JsonDepthWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string. A backslash at the
            // very end just ends the loop.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[1]]" passes and "[[[" fails at the third bracket.
            if (++depth > maxDepth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

bool ParseOutsideJson(std::string_view text, nlohmann::json& out, std::string* problem, int maxDepth) {
    if (!JsonDepthWithin(text, maxDepth)) {
        if (problem) *problem = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return false;
    }
    try {
        // The parser builds a separate value that is assigned only on success, which is what
        // leaves `out` untouched when it throws.
        out = nlohmann::json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::exception& e) {
        if (problem) *problem = std::string("not JSON: ") + e.what();
        return false;
    }
}

namespace {
// The pointer refers into `obj` and is good only as long as `obj` lives unchanged.
const nlohmann::json* FieldOf(const nlohmann::json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// Accepts only numbers stored as integers: 3.0 is a floating-point value and gives nothing.
std::optional<int64_t> WholeNumber(const nlohmann::json* v) {
    if (!v || !v->is_number_integer()) return std::nullopt;
    if (v->is_number_unsigned()) {
        auto u = v->get<uint64_t>();
        // Larger values would turn negative in the cast below.
        if (u > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    return v->get<int64_t>();
}
} // namespace

template <> bool JsonField<bool>(const nlohmann::json& obj, const char* key, bool otherwise) {
    const nlohmann::json* v = FieldOf(obj, key);
    return v && v->is_boolean() ? v->get<bool>() : otherwise;
}

template <> int64_t JsonField<int64_t>(const nlohmann::json& obj, const char* key, int64_t otherwise) {
    return WholeNumber(FieldOf(obj, key)).value_or(otherwise);
}

template <> int JsonField<int>(const nlohmann::json& obj, const char* key, int otherwise) {
    auto n = WholeNumber(FieldOf(obj, key));
    // Range-checked before narrowing: 3000000000 gives `otherwise`, not a wrapped number.
    return n && *n >= INT_MIN && *n <= INT_MAX ? static_cast<int>(*n) : otherwise;
}

template <> double JsonField<double>(const nlohmann::json& obj, const char* key, double otherwise) {
    const nlohmann::json* v = FieldOf(obj, key);
    // Integers are accepted here as well, so 3 reads as 3.0.
    if (!v || !v->is_number()) return otherwise;
    double d = v->get<double>();
    return std::isfinite(d) ? d : otherwise;
}

template <> std::string JsonField<std::string>(const nlohmann::json& obj, const char* key, std::string otherwise) {
    const nlohmann::json* v = FieldOf(obj, key);
    return v && v->is_string() ? v->get<std::string>() : otherwise;
}

std::string JsonForLog(const nlohmann::json& value, std::size_t maxChars) {
    // A long container is cut before it is printed: it costs no more than a short one.
    const nlohmann::json* shown = &value;
    nlohmann::json cut;
    // An element takes at least one character plus a comma, so half of maxChars is enough to fill
    // the line: at 80, 40 single digits with commas and brackets make 81. Object entries need
    // more, hence the quarter below.
    if (value.is_array() && value.size() > maxChars / 2) {
        cut = nlohmann::json::array();
        for (size_t i = 0; i < maxChars / 2; ++i) cut.push_back(value[i]);
        shown = &cut;
    } else if (value.is_object() && value.size() > maxChars / 4) {
        cut = nlohmann::json::object();
        for (auto it = value.begin(); it != value.end() && cut.size() < maxChars / 4; ++it) cut[it.key()] = *it;
        shown = &cut;
    }
    // The replace handler puts a substitute character for invalid UTF-8, where the default would
    // throw from a mere log call.
    std::string text = shown->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // A cut container gets the dots even if its text is short; the min keeps resize from padding
    // such a text with zero bytes.
    if (shown == &cut || text.size() > maxChars) {
        text.resize(std::min(text.size(), maxChars));
        text += "...";
    }
    return text;
}

} // namespace engine
