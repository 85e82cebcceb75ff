#pragma once
// The save file on disk, written so that progress is never lost:
// - a save writes a temp file beside "GameData.sav", flushes it to disk and renames it over the
//   file, so the file is always either the old or the new record;
// - before that, the current file, when it still reads as a record, becomes the backup
//   ("GameData.sav.bak"). A file that is byte for byte the readable text this program wrote last
//   is known to read without decrypting it again, so a save costs one encryption, not two;
// - a file that cannot be read is never overwritten: it is moved aside with a logged error, the
//   backup is tried, and only when that fails too does the caller start a new record.
#include "data/player/GameData.h"

#include <filesystem>
#include <optional>
#include <string>

class SaveFile {
public:
    enum class Source { None, Main, Backup };

    struct LoadResult {
        std::optional<GameData> data;
        Source source = Source::None;
        // True when a file was there but could not be read (and was moved aside).
        bool hadBrokenFile = false;
    };

    // What the writer knows of a save text: Readable when it was encoded from a record that the
    // reader accepts (IOHelper::IsReadableRecord), so that it may become the backup unread.
    enum class Text { Unchecked, Readable };

    static std::filesystem::path BackupPath(const std::filesystem::path& file);

    // Writes the save text; false (logged) when the disk refused it, the old file then untouched.
    static bool Write(const std::filesystem::path& file, const std::string& saveText, Text text = Text::Unchecked);

    // Reads the file, or its backup when the file is missing or unreadable.
    static LoadResult Load(const std::filesystem::path& file, int totalLevelNum);

    // Whether the file or its backup exists.
    static bool AnyExists(const std::filesystem::path& file);
};
