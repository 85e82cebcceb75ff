#pragma once
// The games-services platform: sign-in, leaderboards, achievements, their screens, and saved
// games with a picker and a cover picture.
//
// This is the desktop implementation. There is no online service: the signed-in state, the
// scores, the achievements and the saved games are kept in the folder "games-services" of the
// user data folder, where a person can look at them (JSON files, and each saved game as its bytes,
// its description and its PNG cover). The screens and the saved-games picker are small panels in
// the game's window.
//
// Like a real platform it never answers inside a call: every result is delivered on the main
// thread at the start of a later frame. Tests script the outcomes through `outcomes()`.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sdk::games {

enum class PickerStatus { GameSelected, ClosedByPlayer, InternalError, TimeoutError, AuthenticationError, BadInputError, PickerBusy };
enum class RequestStatus { Success, TimeoutError, InternalError, AuthenticationError, BadInputError };
enum class ReadSource { CacheOrNetwork, NetworkOnly };
enum class ConflictRule { LongestPlaytime, MostRecentlySaved };
enum class TimeSpan { Daily, Weekly, AllTime };

// The status's name as the platform spells it ("Success", "ClosedByPlayer", ...).
const char* StatusName(PickerStatus status);
const char* StatusName(RequestStatus status);

struct SavedGame {
    std::string fileName;
    std::string description;
    std::string lastModified;  // local date and time of the last commit, empty for a new game
    int64_t playedMilliseconds = 0;
    bool open = false;         // opened by OpenByName, so it may be read and committed
    // "SavedGame(Autosaved, "Saved Game at ...", 2026-12-26 08:04:43)".
    std::string ToString() const;
};

struct SavedGameChange {
    std::optional<std::string> description;
    std::optional<std::vector<uint8_t>> coverPng;
    std::optional<int64_t> playedMilliseconds;
};

struct ClientConfig {
    bool savedGames = false;
    bool debugLog = false;
};

// What the desktop platform answers; tests change it. Sign-in and posts succeed by default.
struct Outcomes {
    bool signIn = true;
    bool scores = true;
    bool achievements = true;
    RequestStatus open = RequestStatus::Success;
    RequestStatus commit = RequestStatus::Success;
    RequestStatus read = RequestStatus::Success;
};

class SavedGames {
public:
    // Lists up to `maxShown` saved games in the picker; the player chooses one or closes it.
    void ShowPicker(const std::string& title, int maxShown, bool allowCreate, bool allowDelete,
                    std::function<void(PickerStatus, const SavedGame&)> done);
    // Opens (or, when there is none, makes) the saved game of that name. The desktop keeps one copy
    // of each, so a conflict never arises; the rule is kept for the day a second copy exists.
    void OpenByName(const std::string& fileName, ReadSource source, ConflictRule rule,
                    std::function<void(RequestStatus, const SavedGame&)> done);
    void Commit(const SavedGame& game, const SavedGameChange& change, std::vector<uint8_t> data,
                std::function<void(RequestStatus, const SavedGame&)> done);
    void ReadData(const SavedGame& game, std::function<void(RequestStatus, const std::vector<uint8_t>&)> done);
};

class GamesService {
public:
    // Each file of the platform (tables, descriptions, a saved game's bytes) is read only up to
    // this size; the game writes a few kilobytes.
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    // Makes the platform object with this configuration (again: the configuration changes).
    static GamesService& Initialize(const ClientConfig& config);
    // The active platform, or nothing before Activate.
    static GamesService* Active();
    static void Activate();
    // Forgets the platform object and closes its panels (tests; the end of a run).
    static void Shutdown();
    static Outcomes& outcomes();
    // Where the desktop platform keeps its state.
    static std::filesystem::path Folder();

    const ClientConfig& config() const { return config_; }

    void SignIn(std::function<void(bool)> done);
    bool IsSignedIn() const { return signedIn_; }
    // A sign-in was started and has not answered yet.
    bool SigningIn() const { return signingIn_; }
    void SignOut();

    void SubmitScore(const std::string& leaderboardId, int64_t score, std::function<void(bool)> done);
    void UnlockAchievement(const std::string& achievementId, std::function<void(bool)> done);
    void IncrementAchievement(const std::string& achievementId, int steps, std::function<void(bool)> done);

    void ShowAllLeaderboards();
    void ShowLeaderboard(const std::string& leaderboardId, TimeSpan span);
    void ShowAchievements();

    SavedGames& savedGames() { return savedGames_; }

private:
    ClientConfig config_;
    bool signedIn_ = false;
    bool signingIn_ = false;
    SavedGames savedGames_;
};

} // namespace sdk::games
