// The desktop games platform on any file of its folder. The first byte picks the file ("player.json",
// "leaderboards.json", "achievements.json" or a saved game's description or bytes), the rest is
// its contents. Then the game's calls run on a headless engine: sign-in, a score, an unlock, the
// steps of an achievement, the screens, and the saved game opened and read. None may crash or
// throw, and every post must land: the tables the posts wrote are objects that hold them. A
// depth of nesting of 20,000 levels needs inputs of 40 KB (scripts/fuzz gives this harness 64 KB).
#include "FuzzSupport.h"

#include "engine/BoundedRead.h"
#include "engine/Engine.h"
#include "engine/Paths.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "sdk/games/GamesPanel.h"
#include "sdk/games/GamesService.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {
namespace fs = std::filesystem;
using namespace sdk::games;

engine::Engine& TheEngine() {
    static engine::Engine* e = new engine::Engine(std::make_unique<engine::HeadlessBackend>());
    return *e;
}

nlohmann::json Table(const char* name) {
    engine::SmallFile f = engine::ReadSmallFile(GamesService::Folder() / name, GamesService::kMaxFileBytes);
    nlohmann::json doc;
    if (!f.read() || !engine::ParseOutsideJson(f.text, doc) || !doc.is_object()) std::abort();
    return doc;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::QuietOnce();
    fuzzsupport::LogWithoutOutputOnce();
    if (size == 0) return 0;
    static const fs::path base = engine::Paths::UserDataFolder();
    const fs::path folder = fuzzsupport::InputFolder("games");  // without the files the last input set aside
    engine::Paths::SetUserDataFolder(folder);
    static const char* kFiles[] = {"player.json", "leaderboards.json", "achievements.json", "saves/Autosaved.json",
                                   "saves/Autosaved.data"};
    fuzzsupport::PutFile(GamesService::Folder() / kFiles[data[0] % 5], data + 1, size - 1);

    engine::Engine& e = TheEngine();
    GamesService& games = GamesService::Initialize({.savedGames = true, .debugLog = true});
    GamesService::Activate();
    games.SignIn({});
    e.Frame(1.0f / 60);
    if (!games.IsSignedIn()) std::abort();
    int landed = 0;
    auto count = [&](bool ok) { landed += ok; };
    games.SubmitScore("leaderboard_coin", 7, count);
    games.UnlockAchievement("achievement_reach_5000_coins", count);
    games.IncrementAchievement("achievement_win_50_levels", 5, count);
    e.Frame(1.0f / 60);
    if (landed != 3) std::abort();
    nlohmann::json boards = Table("leaderboards.json"), achievements = Table("achievements.json");
    if (engine::JsonField<int64_t>(boards["leaderboard_coin"], "best", 0) < 7) std::abort();
    if (!engine::JsonField<bool>(achievements["achievement_reach_5000_coins"], "unlocked", false)) std::abort();
    if (engine::JsonField<int64_t>(achievements["achievement_win_50_levels"], "steps", 0) < 5) std::abort();

    games.ShowAllLeaderboards();
    games.ShowLeaderboard("leaderboard_coin", TimeSpan::AllTime);
    games.ShowAchievements();
    GamesPanel::Close();
    bool read = false;
    games.savedGames().OpenByName("Autosaved", ReadSource::CacheOrNetwork, ConflictRule::LongestPlaytime,
                                  [&](RequestStatus status, const SavedGame& g) {
                                      if (status != RequestStatus::Success) std::abort();
                                      (void)g.ToString();
                                      games.savedGames().ReadData(g, [&](RequestStatus, const std::vector<uint8_t>&) { read = true; });
                                  });
    e.Frame(1.0f / 60);
    e.Frame(1.0f / 60);
    if (!read) std::abort();
    GamesService::Shutdown();
    e.Frame(1.0f / 60);  // the panels' objects go
    engine::Paths::SetUserDataFolder(base);
    return 0;
}
