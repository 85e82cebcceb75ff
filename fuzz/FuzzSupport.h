#pragma once
// What every harness sets up once: no log output, and a user data folder (GAME_DATA_DIR, which
// scripts/fuzz sets to the run's folder, or a temp folder) whose analytics file cannot be created
// (it is a folder), so that reports made while reading cost no disk.
#include "engine/Log.h"
#include "engine/Paths.h"

#include <cstdlib>
#include <filesystem>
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

} // namespace fuzzsupport
