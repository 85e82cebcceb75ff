#pragma once
// What every harness sets up once: no log output, and a user data folder (GAME_DATA_DIR, which
// scripts/fuzz sets to the run's folder, or a temp folder) whose analytics file cannot be created
// (it is a folder), so that reports made while reading cost no disk.
#include "engine/Log.h"
#include "engine/Paths.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzzsupport {

inline void QuietOnce() {
    static const bool done = [] {
        engine::Log::SetEnabled(false);
        namespace fs = std::filesystem;
        const char* given = std::getenv("GAME_DATA_DIR");
        fs::path folder = given && *given ? fs::path(given) : fs::temp_directory_path() / ("cc-fuzz-" + std::to_string(::getpid()));
        std::error_code ec;
        fs::create_directories(folder / "analytics_events.jsonl", ec);
        engine::Paths::SetUserDataFolder(folder);
        return true;
    }();
    (void)done;
}

// Log lines are built and escaped as in the game, and written nowhere; a line that says an
// exception left a call into the game's code is a failure of the harness.
inline void LogWithoutOutputOnce() {
    static const bool done = [] {
        engine::Log::SetEnabled(true);
        engine::Log::SetConsole(false);
        engine::Log::AddSink([](engine::LogLevel, const std::string& line) {
            // The frame's own line (outside text may carry the words anywhere else).
            if (line.rfind("An exception left ", 0) == 0 || line.rfind("An exception of unknown type left ", 0) == 0)
                std::abort();
        });
        return true;
    }();
    (void)done;
}

// A folder for the files one input writes, emptied before each input. It lies in memory
// (/dev/shm) where there is such a folder: every write is flushed to disk, which on a disk costs
// ten times the rest of the run. It goes at the end of the run.
inline std::filesystem::path InputFolder(const char* name) {
    namespace fs = std::filesystem;
    static const fs::path folder = [name] {
        std::error_code ec;
        fs::path f = fs::is_directory("/dev/shm", ec)
                         ? fs::path("/dev/shm") / ("cc-fuzz-" + std::to_string(::getpid()) + "-" + name)
                         : engine::Paths::UserDataFolder() / name;
        static const fs::path gone = f;
        std::atexit([] {
            std::error_code e;
            fs::remove_all(gone, e);
        });
        return f;
    }();
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    return folder;
}

// Writes the whole input into `file` (its folder made first).
inline void PutFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

} // namespace fuzzsupport
