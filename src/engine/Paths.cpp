#include "engine/Paths.h"

#include "engine/Log.h"

#include <cstdlib>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;
namespace {
fs::path& Override() {
    static fs::path p;
    return p;
}
const char* kAppFolder = "cookie-cascade";

fs::path ProgramFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return fs::current_path(ec);
    return exe.parent_path();
}

// The staged resources beside the program (the game and the tools in the build folder), under the
// install prefix of a program in PREFIX/bin, or one folder up (tests and benchmarks sit in
// sub-folders of the build folder).
fs::path FindPackedResources() {
    const fs::path dir = ProgramFolder();
    const fs::path candidates[] = {dir / "resources", dir.parent_path() / "share" / kAppFolder / "resources",
                                   dir.parent_path() / "resources"};
    std::error_code ec;
    for (const fs::path& c : candidates)
        if (fs::is_directory(c, ec)) return c;
    Log::Error("No packed resources beside the program (", candidates[0].string(), ") nor in ", candidates[1].string(),
               "; set GAME_RESOURCES to their folder");
    return candidates[0];
}
} // namespace

fs::path Paths::UserDataFolder() {
    fs::path folder;
    if (!Override().empty()) {
        folder = Override();
    } else if (const char* env = std::getenv("GAME_DATA_DIR"); env && *env) {
        folder = env;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        folder = fs::path(xdg) / kAppFolder;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folder = fs::path(home) / ".local" / "share" / kAppFolder;
    } else {
        folder = fs::current_path() / kAppFolder;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) Log::Error("Cannot create the user data folder ", folder.string(), ": ", ec.message());
    return folder;
}

void Paths::SetUserDataFolder(const fs::path& folder) { Override() = folder; }

fs::path Paths::PackedResourcesFolder() {
    if (const char* env = std::getenv("GAME_RESOURCES"); env && *env) return env;
    static const fs::path found = FindPackedResources();
    return found;
}

} // namespace engine
