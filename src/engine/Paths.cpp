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
    return GAME_RESOURCES_DIR;
}

} // namespace engine
