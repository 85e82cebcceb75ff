#include "data/player/SaveFile.h"

#include "data/player/IOHelper.h"
#include "engine/AtomicFile.h"
#include "engine/Log.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::Log;

namespace {

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

// The readable text last written by this program, and where: while the file still holds exactly
// these bytes, it reads as a record.
struct LastWrite {
    fs::path file;
    std::string text;
};
LastWrite& Last() {
    static LastWrite last;
    return last;
}

bool IsLastReadableWrite(const fs::path& file) {
    const LastWrite& last = Last();
    if (last.file.empty() || last.file != file) return false;
    auto onDisk = engine::ReadWholeFile(file);
    return onDisk && *onDisk == last.text;
}

bool ReadsAsRecord(const fs::path& file) {
    if (IsLastReadableWrite(file)) return true;
    try {
        IOHelper::GetData(file);
        return true;
    } catch (const SaveFormatError&) {
        return false;
    }
}

// Makes `backup` the same file as `file`: a hard link renamed into place, or a copy where the
// file system has no links. Either way the backup is replaced in one step.
void KeepAsBackup(const fs::path& file, const fs::path& backup) {
    fs::path temp = backup;
    temp += ".tmp";
    std::error_code ec;
    fs::remove(temp, ec);
    if (::link(file.c_str(), temp.c_str()) == 0) {
        if (::rename(temp.c_str(), backup.c_str()) == 0) return;
        Log::Error("Cannot keep the save backup ", backup.string(), ": ", std::strerror(errno));
        fs::remove(temp, ec);
        return;
    }
    auto text = engine::ReadWholeFile(file);
    if (text) engine::WriteFileAtomically(backup, *text);
}

std::optional<GameData> TryRead(const fs::path& file, int totalLevelNum, const char* what, bool& broken) {
    try {
        return IOHelper::GetData(file, totalLevelNum);
    } catch (const SaveFormatError& e) {
        broken = true;
        fs::path aside = engine::SetCorruptFileAside(file);
        Log::Error("The ", what, " ", file.string(), " cannot be read (", e.what(), "); it is kept as ",
                   aside.string());
        return std::nullopt;
    }
}

} // namespace

fs::path SaveFile::BackupPath(const fs::path& file) {
    fs::path backup = file;
    backup += ".bak";
    return backup;
}

bool SaveFile::AnyExists(const fs::path& file) { return Exists(file) || Exists(BackupPath(file)); }

bool SaveFile::Write(const fs::path& file, const std::string& saveText, Text text) {
    // Only a file that still reads as a record may replace the backup.
    if (Exists(file) && ReadsAsRecord(file)) KeepAsBackup(file, BackupPath(file));
    bool written = engine::WriteFileAtomically(file, saveText);
    LastWrite& last = Last();
    if (written && text == Text::Readable) {
        last.file = file;
        last.text = saveText;
    } else if (last.file == file) {
        // On a failed write the file may hold either text; read it the slow way next time.
        last.file.clear();
        last.text.clear();
    }
    return written;
}

SaveFile::LoadResult SaveFile::Load(const fs::path& file, int totalLevelNum) {
    LoadResult result;
    // Temp files of saves that never finished (the game was killed in between).
    engine::RemoveStaleTempFiles(file);
    engine::RemoveStaleTempFiles(BackupPath(file));
    if (Exists(file)) {
        result.data = TryRead(file, totalLevelNum, "save file", result.hadBrokenFile);
        if (result.data) {
            result.source = Source::Main;
            return result;
        }
    }
    fs::path backup = BackupPath(file);
    if (Exists(backup)) {
        result.data = TryRead(backup, totalLevelNum, "save backup", result.hadBrokenFile);
        if (result.data) {
            Log::Warning("Progress restored from the save backup ", backup.string());
            result.source = Source::Backup;
            return result;
        }
    }
    return result;
}
