#pragma once
// Packed resources by the game's own paths ("Levels/Screens/level_001_001", "Config/SKUTable"),
// looked up under the search folders with the file's extension added. Folders added with
// AddSearchFolder are read before the packed resources.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Resources {
public:
    // Text assets: tried with ".txt", ".json", ".bytes", ".csv", then the path as given.
    static std::optional<std::string> LoadText(const std::string& path);
    // The file LoadText would read (to look at its size first).
    static std::optional<std::filesystem::path> ResolveText(const std::string& path);
    // Asynchronous text load: the callback runs on the main thread in a later frame (or at once
    // when no engine is running), with nothing when the asset is missing.
    static void LoadTextAsync(const std::string& path,
                              std::function<void(std::optional<std::string>)> done);

    // The file behind a resource path, trying the given extensions in order.
    static std::optional<std::filesystem::path> Resolve(const std::string& path,
                                                        const std::vector<std::string>& extensions);

    static void AddSearchFolder(const std::filesystem::path& folder);
    static void ClearSearchFolders();
    static std::vector<std::filesystem::path> SearchFolders();

    // A resource path may not leave the resource folders.
    static bool IsSafePath(const std::string& path);
};

} // namespace engine
