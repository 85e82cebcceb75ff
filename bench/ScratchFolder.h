#pragma once
// A user data folder of the run's own, empty at the start and removed at the end, so that no save
// of an earlier run changes what a benchmark measures.
#include "engine/Paths.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

struct ScratchFolder {
    std::filesystem::path path;
    explicit ScratchFolder(const std::string& name)
        : path(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        engine::Paths::SetUserDataFolder(path);
    }
    ~ScratchFolder() {
        engine::Paths::SetUserDataFolder({});
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};
