#pragma once
// Reading what others may have written: files on the player's disk (which other programs, older
// builds, full disks and sync tools have touched) and JSON texts from files or servers.
//
// A file is read only when it is a regular file no larger than a cap: a FIFO or a device at the
// path is never opened for a blocking read, and a huge file costs nothing. JSON is parsed only when
// its nesting stays within a depth, so no later walk, copy or print of the value can run deep.
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct SmallFile {
    enum class Status {
        Read,        // `text` holds the whole file
        Missing,     // nothing at the path
        NotRegular,  // a folder, FIFO, device or socket is there (a link is followed)
        TooLarge,    // larger than the cap
        Unreadable,  // it is there but cannot be opened or read (permission, I/O error)
    };
    Status status = Status::Missing;
    std::string text;
    // Why it was not read, for the log ("is a folder", "is larger than 1048576 bytes", ...).
    std::string problem;

    bool read() const { return status == Status::Read; }
    // There is something at the path that the reader could not take.
    bool present() const { return status != Status::Missing; }
};

SmallFile ReadSmallFile(const std::filesystem::path& file, std::size_t maxBytes);

// Tests only: `fault` returns the error number that a read or a write of the file meets (an I/O
// error, a refused permission, a read-only or full folder), or 0 for a normal one. An empty
// function ends it. Reads here and writes of AtomicFile.h ask FileFault.
enum class FileAccess { Read, Write };
void SetFileFaultForTests(std::function<int(const std::filesystem::path&, FileAccess)> fault);
int FileFault(const std::filesystem::path& file, FileAccess access);

// Deep enough for every file and reply the game reads; a text nested deeper is refused unparsed.
inline constexpr int kMaxJsonDepth = 64;

// Whether no array or object of the JSON text lies deeper than `maxDepth` (a top-level value is
// at depth 1). Brackets inside strings do not count.
bool JsonDepthWithin(std::string_view text, int maxDepth = kMaxJsonDepth);

// Parses a JSON text that came from outside. False, with why in `problem`, when it is not JSON or
// is nested deeper than `maxDepth`; `out` is then left as it was.
bool ParseOutsideJson(std::string_view text, nlohmann::json& out, std::string* problem = nullptr,
                      int maxDepth = kMaxJsonDepth);

// obj[key] when `obj` is an object whose key holds a value of T's kind, `otherwise` in every other
// case: a field of another type (a number where a text belongs) reads as missing, never throws.
// T is bool, int or int64_t (a whole number in range), double (a finite number) or std::string.
template <class T> T JsonField(const nlohmann::json& obj, const char* key, T otherwise);
template <> bool JsonField<bool>(const nlohmann::json& obj, const char* key, bool otherwise);
template <> int JsonField<int>(const nlohmann::json& obj, const char* key, int otherwise);
template <> int64_t JsonField<int64_t>(const nlohmann::json& obj, const char* key, int64_t otherwise);
template <> double JsonField<double>(const nlohmann::json& obj, const char* key, double otherwise);
template <> std::string JsonField<std::string>(const nlohmann::json& obj, const char* key, std::string otherwise);

// A value for a log line: compact JSON of at most about `maxChars` characters ("..." when cut).
std::string JsonForLog(const nlohmann::json& value, std::size_t maxChars = 80);

} // namespace engine
