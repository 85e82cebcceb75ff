/*
 * Turns a resource path into a file by trying each search folder in order and, inside it, each
 * extension, so an earlier folder wins whatever the extension. Both text loaders reach Resolve
 * through ResolveText, and Resolve checks the path before it looks at the disk.
 */
#include "engine/Resources.h"

#include "engine/AtomicFile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"

namespace engine {
namespace fs = std::filesystem;
namespace {
std::vector<fs::path>& Extra() {
    static std::vector<fs::path> folders;
    return folders;
}
const std::vector<std::string> kTextExtensions = {".txt", ".json", ".bytes", ".csv", ""};
} // namespace

bool Resources::IsSafePath(const std::string& path) {
    if (path.empty()) return false;
    fs::path p(path);
    if (p.is_absolute()) return false;
    // Compares whole components: "a/../b" is refused, "a..b" passes.
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

std::vector<fs::path> Resources::SearchFolders() {
    // A copy, so the packed folder comes last without joining the shared list.
    std::vector<fs::path> all = Extra();
    all.push_back(Paths::PackedResourcesFolder());
    return all;
}

void Resources::AddSearchFolder(const fs::path& folder) { Extra().push_back(folder); }
void Resources::ClearSearchFolders() { Extra().clear(); }

std::optional<fs::path> Resources::Resolve(const std::string& path, const std::vector<std::string>& extensions) {
    if (!IsSafePath(path)) {
        Log::Error("Resource path refused: \"", path, "\"");
        return std::nullopt;
    }
    std::error_code ec;
    for (const auto& folder : SearchFolders()) {
        for (const auto& ext : extensions) {
            // The extension is appended, not swapped: "v1.2" with ".txt" gives "v1.2.txt".
            fs::path candidate = folder / (path + ext);
            if (fs::is_regular_file(candidate, ec)) return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> Resources::ResolveText(const std::string& path) { return Resolve(path, kTextExtensions); }

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto file = ResolveText(path);
    if (!file) return std::nullopt;
    auto text = ReadWholeFile(*file);
    // A missing resource returns nothing silently; only a file found but not read is logged.
    if (!text) Log::Error("Cannot read resource ", file->string());
    return text;
}

void Resources::LoadTextAsync(const std::string& path, std::function<void(std::optional<std::string>)> done) {
    // The file is read here, before returning; only the callback waits for the next frame.
    auto text = LoadText(path);
    if (Engine* e = Engine::Current()) {
        e->PostToNextFrame([done = std::move(done), text = std::move(text)]() mutable { done(std::move(text)); });
    } else {
        done(std::move(text));
    }
}

} // namespace engine
