#include "data/player/SaveFile.h"

#include "data/player/IOHelper.h"
#include "engine/AtomicFile.h"
#include "engine/BoundedRead.h"
#include "engine/Log.h"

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
    engine::SmallFile onDisk = engine::ReadSmallFile(file, SaveFile::kMaxFileBytes);
    return onDisk.read() && onDisk.text == last.text;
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
        fs::remove(temp, ec);
        return;
    }
    // A disk that refuses the copy refuses the save too: the caller logs that failure.
    engine::SmallFile text = engine::ReadSmallFile(file, SaveFile::kMaxFileBytes);
    if (text.read()) (void)engine::TryWriteFileAtomically(backup, text.text);
}

enum class Outcome { Missing, Read, Broken, Unreadable };

// Reads one file; a file whose contents fail the checks is moved aside, one that cannot be read
// at all stays where it is.
Outcome TryRead(const fs::path& file, int totalLevelNum, const char* what, std::optional<GameData>& out) {
    engine::SmallFile read = engine::ReadSmallFile(file, SaveFile::kMaxFileBytes);
    std::string why = read.problem;
    switch (read.status) {
    case engine::SmallFile::Status::Missing: return Outcome::Missing;
    case engine::SmallFile::Status::NotRegular:
    case engine::SmallFile::Status::Unreadable:
        Log::Error("The ", what, " ", file.string(), " cannot be read (", why, "); it is left as it is");
        return Outcome::Unreadable;
    case engine::SmallFile::Status::TooLarge: break;
    case engine::SmallFile::Status::Read:
        try {
            out = IOHelper::DecodeSaveText(read.text, IOHelper::SaveKey(), totalLevelNum);
            return Outcome::Read;
        } catch (const SaveFormatError& e) {
            why = e.what();
        }
        break;
    }
    fs::path aside = engine::SetCorruptFileAside(file);
    Log::Error("The ", what, " ", file.string(), " cannot be read (", why, "); it is kept as ", aside.string());
    return Outcome::Broken;
}

} // namespace

fs::path SaveFile::BackupPath(const fs::path& file) {
    fs::path backup = file;
    backup += ".bak";
    return backup;
}

bool SaveFile::AnyExists(const fs::path& file) { return Exists(file) || Exists(BackupPath(file)); }

engine::WriteOutcome SaveFile::Write(const fs::path& file, const std::string& saveText, Text text) {
    // Only a file that still reads as a record may replace the backup.
    if (Exists(file) && ReadsAsRecord(file)) KeepAsBackup(file, BackupPath(file));
    engine::WriteOutcome written = engine::TryWriteFileAtomically(file, saveText);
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
    switch (TryRead(file, totalLevelNum, "save file", result.data)) {
    case Outcome::Read: result.source = Source::Main; return result;
    case Outcome::Broken: result.hadBrokenFile = true; break;
    case Outcome::Unreadable: result.fileUnreadable = true; break;
    case Outcome::Missing: break;
    }
    fs::path backup = BackupPath(file);
    switch (TryRead(backup, totalLevelNum, "save backup", result.data)) {
    case Outcome::Read:
        Log::Warning("Progress restored from the save backup ", backup.string());
        result.source = Source::Backup;
        break;
    case Outcome::Broken: result.hadBrokenFile = true; break;
    case Outcome::Unreadable:
    case Outcome::Missing: break;
    }
    return result;
}
