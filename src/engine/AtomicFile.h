#pragma once
// Files that are never left half-written: the text goes to a temp file beside the target, is
// flushed to disk, and then renamed over the target.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Writes `contents` to `target` atomically. Returns false (and logs) on failure; the old file is
// then untouched.
bool WriteFileAtomically(const std::filesystem::path& target, const std::string& contents);

// Reads a whole file; nothing when it does not exist or cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

// Moves a file that could not be read out of the way ("NAME.corrupt-N") and returns the new path.
std::filesystem::path SetCorruptFileAside(const std::filesystem::path& file);

// Removes the temp files that writes of `target` left behind when the program was killed between
// the write and the rename ("NAME.tmp" and "NAME.tmp.*" beside it).
void RemoveStaleTempFiles(const std::filesystem::path& target);

} // namespace engine
