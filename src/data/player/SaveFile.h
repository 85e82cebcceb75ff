#pragma once
// The save file on disk, written so that progress is never lost:
// - a save writes a temp file beside "GameData.sav", flushes it to disk and renames it over the
//   file, so the file is always either the old or the new record;
// - before that, the current file, when it still reads as a record, becomes the backup
//   ("GameData.sav.bak"). A file that is byte for byte the readable text this program wrote last
//   is known to read without decrypting it again, so a save costs one encryption, not two;
// - a file whose contents fail the checks (not the format, not a record the game can use, larger
//   than any record) is never overwritten: it is moved aside with a logged error, the backup is
//   tried, and only when that fails too does the caller start a new record;
// - a file that is there but cannot be read at all (no permission, an I/O error, a folder or FIFO
//   at the path) is not broken: it is left where it is, and the caller must not write over it.
// Files are read only when they are regular files of at most kMaxFileBytes.
#include "data/player/GameData.h"
#include "engine/AtomicFile.h"

#include <filesystem>
#include <optional>
#include <string>

class SaveFile {
public:
    enum class Source { None, Main, Backup };

    // A record of 3000 levels takes about 8 KB.
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    struct LoadResult {
        std::optional<GameData> data;
        Source source = Source::None;
        // True when a file was there whose contents failed the checks (and was moved aside).
        bool hadBrokenFile = false;
        // True when the save file is there but cannot be read; it is left as it is and must not be
        // written over in this run (the record, if any, comes from the backup).
        bool fileUnreadable = false;
    };

    // What the writer knows of a save text: Readable when it was encoded from a record that the
    // reader accepts (IOHelper::IsReadableRecord), so that it may become the backup unread.
    enum class Text { Unchecked, Readable };

    static std::filesystem::path BackupPath(const std::filesystem::path& file);

    // Writes the save text, logging nothing; on failure the old file is untouched.
    static engine::WriteOutcome Write(const std::filesystem::path& file, const std::string& saveText,
                                      Text text = Text::Unchecked);

    // Reads the file, or its backup when the file is missing or unreadable.
    static LoadResult Load(const std::filesystem::path& file, int totalLevelNum);

    // Whether the file or its backup exists.
    static bool AnyExists(const std::filesystem::path& file);
};
