#pragma once
// Where the game keeps its files: the user data folder (XDG data home, or a folder given by the
// setting GAME_DATA_DIR, which tests use) and the packed resources, found relative to the program
// so that a built or installed game can be moved.
#include <filesystem>

namespace engine {

class Paths {
public:
    // The user data folder, created on first use.
    static std::filesystem::path UserDataFolder();
    // Overrides the folder (tests, tools). An empty path goes back to the default.
    static void SetUserDataFolder(const std::filesystem::path& folder);
    // The folder of the packed resources: GAME_RESOURCES if set, else the one found from the
    // program's own place: "resources" beside it or one folder up (the build folder), or
    // PREFIX/share/cookie-cascade/resources for a program installed in PREFIX/bin.
    static std::filesystem::path PackedResourcesFolder();
};

} // namespace engine
