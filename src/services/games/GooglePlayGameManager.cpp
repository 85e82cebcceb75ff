/*
 * Signs the player in to the platform's games service, posts scores and achievements, opens its
 * screens and saves or loads the player record in the cloud. One instance claims the global slot
 * and installs hooks through which the player record can post. A cloud save or load is a chain of
 * callbacks: open or pick a game, then write it or read it. One such request runs at a time, and
 * its serial number lets late results be recognised and dropped. Progress and errors reach the
 * screen through Notify.
 */
#include "services/games/GooglePlayGameManager.h"

#include "data/player/GameClock.h"
#include "data/player/GameDataManager.h"
#include "data/player/IOHelper.h"
#include "data/settings/SceneSetting.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

#include <nlohmann/json.hpp>

ENGINE_REGISTER_COMPONENT(GooglePlayGameManager)

using engine::Log;
using engine::Prefs;
namespace games = sdk::games;

namespace {

// Holds 1 after a successful sign-in and 0 after a failed one or a sign-out; Init reads it to
// decide on an automatic sign-in.
constexpr const char* kLoginKey = "GooglePlayLogin";
// The notice of a cloud save whose data is no record the game can read.
constexpr const char* kUnreadableCloudSave = "Error reading game: the saved game holds no readable progress";

// The player record's view of the manager (its coin setter posts through it).
class ManagerHooks final : public IGamesServicesHooks {
public:
    bool IsLoggedIn() override { return GooglePlayGameManager::IsLoggedIn(); }
    void setLeaderboard_Coin(int coins) override {
        if (GooglePlayGameManager::Instance) GooglePlayGameManager::Instance->setLeaderboard_Coin(coins);
    }
    void setUnlockAchievement(eTypeAchievement kind) override {
        if (GooglePlayGameManager::Instance) GooglePlayGameManager::Instance->setUnlockAchievement(kind);
    }
};

void LogPost(const char* board, bool ok) {
    Log::Info("-----------------------> ", ok ? "success" : "NOT success", " set ", board, " to Leaderboard");
}

} // namespace

void GooglePlayGameManager::Configure(const nlohmann::json& s) {
    Component::Configure(s);
    if (!s.is_object()) return;
    // The keys equal the field names, and the second argument names this component to the helper.
    auto take = [&](const char* key, auto& field) { TakeSceneSetting(s, "GooglePlayGameManager", key, field); };
    take("strAchievement_Win50Level", strAchievement_Win50Level);
    take("strAchievement_Reach5000Coins", strAchievement_Reach5000Coins);
    take("strAchievement_Reach10000Coins", strAchievement_Reach10000Coins);
    take("strAchievement_Reach15000Coins", strAchievement_Reach15000Coins);
    take("strAchievement_Reach20000Coins", strAchievement_Reach20000Coins);
    take("strAchievement_Reach30000Coins", strAchievement_Reach30000Coins);
    take("strAchievement_Reach50000Coins", strAchievement_Reach50000Coins);
    take("strAchievement_Reach100000Coins", strAchievement_Reach100000Coins);
    take("strAchievement_ReachLevel100", strAchievement_ReachLevel100);
    take("strAchievement_ReachLevel200", strAchievement_ReachLevel200);
    take("strAchievement_ReachLevel500", strAchievement_ReachLevel500);
    take("strAchievement_ReachLevel1000", strAchievement_ReachLevel1000);
    take("strAchievement_ReachLevel1500", strAchievement_ReachLevel1500);
    take("strAchievement_ReachLevel2000", strAchievement_ReachLevel2000);
    take("strAchievement_ReachLevel2500", strAchievement_ReachLevel2500);
    take("strAchievement_ReachLevel3000", strAchievement_ReachLevel3000);
    take("strAchievement_Collect1000Stars", strAchievement_Collect1000Stars);
    take("strAchievement_Collect2000Stars", strAchievement_Collect2000Stars);
    take("strAchievement_Collect5000Stars", strAchievement_Collect5000Stars);
    take("strAchievement_Collect7500Stars", strAchievement_Collect7500Stars);
    take("strAchievement_Collect9000Stars", strAchievement_Collect9000Stars);
    take("strLeaderBoard_Level", strLeaderBoard_Level);
    take("strLeaderBoard_Star", strLeaderBoard_Star);
    take("strLeaderBoard_Coin", strLeaderBoard_Coin);
    take("bAutoSignInPlatform", bAutoSignInPlatform);
}

void GooglePlayGameManager::Awake() {
    // A second copy that fails to claim the slot stops here, so it neither survives scene changes
    // nor replaces the installed hooks.
    if (!Instance.Claim(this)) return;
    engine::DontDestroyOnLoad(gameObject());
    hooks_ = std::make_unique<ManagerHooks>();
    // A bare pointer is handed over while hooks_ keeps ownership, so it has to be withdrawn before
    // this object goes; OnDestroy does that.
    GamesServicesHooks::Install(hooks_.get());
}

void GooglePlayGameManager::Start() {
    // A copy that lost the claim in Awake must not start a sign-in.
    if (Instance.get() == this) Init();
}

void GooglePlayGameManager::OnDestroy() {
    // A copy that lost the claim leaves here, or destroying it would take the hooks away from the
    // manager in use.
    if (Instance.get() != this) return;
    Instance.Release(this);
    GamesServicesHooks::Install(nullptr);
}

// --- sign-in ---

bool GooglePlayGameManager::IsLoggedIn() {
    // There is no active service until one has been activated, and that counts as signed out.
    games::GamesService* platform = games::GamesService::Active();
    return platform && platform->IsSignedIn();
}

// Signs in automatically when the scene setting allows it and the last stored result was a
// success, so a player who never signed in or who signed out is not asked at start. The guard lets
// this run once.
void GooglePlayGameManager::Init() {
    if (isInited) return;
    isInited = true;
    bool autoSignIn = Instance && Instance->bAutoSignInPlatform;
    if (autoSignIn && Prefs::GetInt(kLoginKey, 0) == 1) Login();
}

void GooglePlayGameManager::Login() {
    // A second request while one is under way would configure and activate the service again in
    // the middle of it.
    if (games::GamesService* running = games::GamesService::Active(); running && running->SigningIn()) {
        Log::Info("A sign-in to google play games is running already");
        return;
    }
    Log::Info("Login to google play games");
    games::GamesService::Initialize(games::ClientConfig{.savedGames = true, .debugLog = true});
    games::GamesService::Activate();
    games::GamesService* platform = games::GamesService::Active();
    if (!platform) return;
    // The answer may come later. Listeners are told on failure as well, so they should ask
    // IsLoggedIn for the state. A failure stores 0, which turns off the automatic sign-in of the
    // next run.
    platform->SignIn([](bool ok) {
        OnAction_CheckBtnOut.Invoke();
        Prefs::SetInt(kLoginKey, ok ? 1 : 0);
        Prefs::Save();
    });
}

void GooglePlayGameManager::callSignOut() {
    if (!IsLoggedIn()) return;
    // IsLoggedIn was true just above, so an active service exists here.
    games::GamesService::Active()->SignOut();
    // The next run must not sign the player in again by itself.
    Prefs::SetInt(kLoginKey, 0);
    Prefs::Save();
}

// --- leaderboards and achievements ---

namespace {
// The callback keeps the bare name pointer and may run after this returns, so the name has to be a
// string literal, as it is in the three callers. Without a service the post is logged as not
// successful and is not queued.
void Submit(const std::string& board, int value, const char* name) {
    games::GamesService* platform = games::GamesService::Active();
    if (!platform) {
        LogPost(name, false);
        return;
    }
    platform->SubmitScore(board, value, [name](bool ok) { LogPost(name, ok); });
}
} // namespace

void GooglePlayGameManager::setLeaderboard_Level(int iLevel) { Submit(strLeaderBoard_Level, iLevel, "LEVEL"); }
void GooglePlayGameManager::setLeaderboard_Star(int iStar) { Submit(strLeaderBoard_Star, iStar, "STAR"); }
void GooglePlayGameManager::setLeaderboard_Coin(int iCoin) { Submit(strLeaderBoard_Coin, iCoin, "COIN"); }

// Returns a reference, which is why the fallback is a static: a local string would be gone on
// return. The switch has no default, so a compiler that checks enum switches can report a kind
// that was added without a case.
const std::string& GooglePlayGameManager::AchievementId(eTypeAchievement t) const {
    static const std::string none;
    switch (t) {
    case eTypeAchievement::WIN_50: return strAchievement_Win50Level;
    case eTypeAchievement::REACH_5000_COINS: return strAchievement_Reach5000Coins;
    case eTypeAchievement::REACH_10000_COINS: return strAchievement_Reach10000Coins;
    case eTypeAchievement::REACH_15000_COINS: return strAchievement_Reach15000Coins;
    case eTypeAchievement::REACH_20000_COINS: return strAchievement_Reach20000Coins;
    case eTypeAchievement::REACH_30000_COINS: return strAchievement_Reach30000Coins;
    case eTypeAchievement::REACH_50000_COINS: return strAchievement_Reach50000Coins;
    case eTypeAchievement::REACH_100000_COINS: return strAchievement_Reach100000Coins;
    case eTypeAchievement::REACH_LEVEL_100: return strAchievement_ReachLevel100;
    case eTypeAchievement::REACH_LEVEL_200: return strAchievement_ReachLevel200;
    case eTypeAchievement::REACH_LEVEL_500: return strAchievement_ReachLevel500;
    case eTypeAchievement::REACH_LEVEL_1000: return strAchievement_ReachLevel1000;
    case eTypeAchievement::REACH_LEVEL_1500: return strAchievement_ReachLevel1500;
    case eTypeAchievement::REACH_LEVEL_2000: return strAchievement_ReachLevel2000;
    case eTypeAchievement::REACH_LEVEL_2500: return strAchievement_ReachLevel2500;
    case eTypeAchievement::REACH_LEVEL_3000: return strAchievement_ReachLevel3000;
    case eTypeAchievement::COLLECT_1000_STARS: return strAchievement_Collect1000Stars;
    case eTypeAchievement::COLLECT_2000_STARS: return strAchievement_Collect2000Stars;
    case eTypeAchievement::COLLECT_5000_STARS: return strAchievement_Collect5000Stars;
    case eTypeAchievement::COLLECT_7500_STARS: return strAchievement_Collect7500Stars;
    case eTypeAchievement::COLLECT_9000_STARS: return strAchievement_Collect9000Stars;
    }
    return none;
}

void GooglePlayGameManager::setUnlockAchievement(eTypeAchievement pType) {
    const std::string& id = AchievementId(pType);
    games::GamesService* platform = games::GamesService::Active();
    // An achievement without a configured id is skipped, so a kind can be left unset in the scene.
    if (id.empty() || !platform) return;
    if (pType == eTypeAchievement::WIN_50) {
        // Adds 5 steps per call and returns before the mark is involved: a mark after the first
        // increment would suggest the achievement was finished.
        platform->IncrementAchievement(id, 5, [](bool) {});
        return;
    }
    // The name is copied into the callback, which may run after this function has returned.
    std::string flag = AchievementName(pType);
    platform->UnlockAchievement(id, [flag](bool ok) {
        // Only a confirmed unlock is marked; a failed one is tried again at the next change.
        if (ok) Prefs::SetInt(flag, 1);
    });
}

// --- the platform's screens ---

void GooglePlayGameManager::callShowLeaderboard() {
    // Login can be what activates the service, so Active is asked after it and not before. The
    // same order holds in the two functions below.
    if (!IsLoggedIn()) Login();
    if (auto* platform = games::GamesService::Active()) platform->ShowAllLeaderboards();
}

void GooglePlayGameManager::callShowLeaderboard_Level() {
    if (!IsLoggedIn()) Login();
    if (auto* platform = games::GamesService::Active()) platform->ShowLeaderboard(strLeaderBoard_Level, games::TimeSpan::AllTime);
}

void GooglePlayGameManager::callShowAchievement() {
    if (!IsLoggedIn()) Login();
    if (auto* platform = games::GamesService::Active()) platform->ShowAchievements();
}

// --- cloud save ---

void GooglePlayGameManager::Notify(const std::string& text) {
    // The event carries no text, so the message has to be in place before the listeners run.
    strMes = text;
    OnAction_ShowNotif.Invoke();
}

// Wraps a step so that it runs for the request that was current when it was wrapped. If request 1
// has ended and request 2 is running, a late result of 1 carries serial 1, differs from 2 and is
// dropped. The test for None catches a further result of a request that has ended with no new one
// begun. Call this after running_ and requestSerial_ are set, since the serial is captured here.
template <class F> auto GooglePlayGameManager::ForThisRequest(F step) {
    engine::Ref<GooglePlayGameManager> self(this);
    uint64_t serial = requestSerial_;
    // Takes any argument list, so the picker, open, read and commit callbacks can share this one
    // wrapper.
    return [self, serial, step](auto&&... result) {
        if (!self || self->requestSerial_ != serial || self->running_ == CloudRequest::None) {
            Log::Warning("A cloud result arrived for a request that has ended; it is dropped");
            return;
        }
        // A step that throws ends its request, so that the next save or load can start; the frame
        // logs what was thrown.
        try {
            step(*self, result...);
        } catch (...) {
            // The handle is tested again because the step itself may have destroyed the manager.
            if (self) self->EndCloudRequest();
            throw;
        }
    };
}

// Refuses when signed out or when another save or load is running; that second refusal is logged
// but not shown to the player. The saved game is opened first, and SavedGameOpened does the
// writing.
void GooglePlayGameManager::SaveToCloud(const std::string& filename) {
    if (!IsLoggedIn()) {
        Notify("Loggin Failse");
        return;
    }
    if (CloudRequestRunning()) {
        Log::Warning("Cloud save not started: a cloud save or load is still running");
        return;
    }
    Log::Info("Saving progress to the cloud...");
    Notify("Saving progress to the cloud...");
    mSaving = true;
    // The state and the new serial come before the service call, because the wrapper captures the
    // serial and the service might answer at once.
    running_ = CloudRequest::Save;
    ++requestSerial_;
    games::GamesService::Active()->savedGames().OpenByName(
        filename, games::ReadSource::CacheOrNetwork, games::ConflictRule::LongestPlaytime,
        ForThisRequest([](GooglePlayGameManager& m, games::RequestStatus st, const games::SavedGame& g) { m.SavedGameOpened(st, g); }));
}

// Differs from a save in its first step: the player picks the game, and SavedGameSelected then
// opens it by file name. The load replaces nothing until the data has been read and decoded in
// SavedGameLoaded.
void GooglePlayGameManager::LoadFromCloud() {
    if (!IsLoggedIn()) {
        Notify("Loggin Failse");
        return;
    }
    if (CloudRequestRunning()) {
        Log::Warning("Cloud load not started: a cloud save or load is still running");
        return;
    }
    Log::Info("Loading game progress from the cloud.");
    mSaving = false;
    running_ = CloudRequest::Load;
    ++requestSerial_;
    games::GamesService::Active()->savedGames().ShowPicker(
        "Select saved game to load", 4, false, false,
        ForThisRequest([](GooglePlayGameManager& m, games::PickerStatus st, const games::SavedGame& g) { m.SavedGameSelected(st, g); }));
}

void GooglePlayGameManager::SavedGameSelected(games::PickerStatus status, const games::SavedGame& game) {
    games::GamesService* platform = games::GamesService::Active();
    // A picker closed without a choice ends the request here like an error does, so that the next
    // save or load can start. The service is looked up again because it may have gone while the
    // picker was open.
    if (status != games::PickerStatus::GameSelected || !platform) {
        std::string text = std::string("Error selecting save game: ") + games::StatusName(status);
        Log::Warning(text);
        Notify(text);
        EndCloudRequest();
        return;
    }
    std::string text = "opening saved game:  " + game.ToString();
    Log::Info(text);
    Notify(text);
    // Still the same request: the serial is not raised, so this wrapper captures the number
    // LoadFromCloud set.
    platform->savedGames().OpenByName(
        game.fileName, games::ReadSource::CacheOrNetwork, games::ConflictRule::LongestPlaytime,
        ForThisRequest([](GooglePlayGameManager& m, games::RequestStatus st, const games::SavedGame& g) { m.SavedGameOpened(st, g); }));
}

// A failed capture is a warning and not an error; the save then goes on without a cover image.
void GooglePlayGameManager::CaptureScreenshot() {
    mScreenImage = sdk::capture::CaptureScreen();
    if (!mScreenImage) {
        Log::Warning("The screen cannot be captured for the cloud save's cover");
        return;
    }
    std::string text = "Captured screen: " + sdk::capture::Describe(*mScreenImage);
    Log::Info(text);
    Notify(text);
}

// Both chains meet here, and running_ decides between them: a load goes on to read the data, a
// save gathers the record and the cover and commits them. Each early exit ends the request, or
// later saves and loads would be refused as still running.
void GooglePlayGameManager::SavedGameOpened(games::RequestStatus status, const games::SavedGame& game) {
    games::GamesService* platform = games::GamesService::Active();
    if (status != games::RequestStatus::Success || !platform) {
        std::string text = std::string("Error opening game: ") + games::StatusName(status);
        Log::Warning(text);
        Notify(text);
        EndCloudRequest();
        return;
    }
    if (running_ == CloudRequest::Load) {
        platform->savedGames().ReadData(
            game, ForThisRequest([](GooglePlayGameManager& m, games::RequestStatus st, const std::vector<uint8_t>& d) {
                m.SavedGameLoaded(st, d);
            }));
        return;
    }
    // A save: the opened game is written, never read into the record.
    GameDataManager* data = GameDataManager::Instance.get();
    if (!data) {
        Log::Error("Cloud save: there is no player record to save");
        EndCloudRequest();
        return;
    }
    // A picture captured earlier is used as it is; otherwise the screen is taken now.
    if (!mScreenImage) CaptureScreenshot();
    std::vector<uint8_t> png;
    if (mScreenImage) png = sdk::capture::EncodePng(*mScreenImage);
    std::string saving = "Saving to " + game.ToString();
    Log::Info(saving);
    Notify(saving);
    // The record is packed at this point, after the game was opened, so progress made since
    // SaveToCloud was called is included.
    std::vector<uint8_t> payload = IOHelper::SetData(data->gameData);
    games::SavedGameChange change;
    change.description = "Saved Game at " + GameClock::DateTimeText(GameClock::Now());
    // The image is empty when the capture failed or the encoding gave no bytes; both cases save
    // without a cover.
    if (!png.empty()) {
        // The length is read before the bytes are moved into the change, since the vector's size
        // is not to be relied on afterwards.
        std::string text = "Save image of len " + std::to_string(png.size());
        Log::Info(text);
        change.coverPng = std::move(png);
        Notify(text);
    } else {
        Notify("No image avail");
        Log::Info("No image avail");
    }
    platform->savedGames().Commit(
        game, change, std::move(payload),
        ForThisRequest([](GooglePlayGameManager& m, games::RequestStatus st, const games::SavedGame& g) { m.SavedGameWritten(st, g); }));
}

void GooglePlayGameManager::SavedGameWritten(games::RequestStatus status, const games::SavedGame& game) {
    // The request ends before the notice goes out, so a listener that reacts by starting the next
    // save or load is not refused.
    EndCloudRequest();
    if (status == games::RequestStatus::Success) {
        std::string text = "Game " + game.description + " written";
        Log::Info(text);
        Notify(text);
    } else {
        std::string text = std::string("Error saving game: ") + games::StatusName(status);
        Notify(text);
        Log::Warning(text);
    }
}

// Replaces the player record only after the data has been read, decoded and found acceptable. The
// request ends first, on each path, because no further callback of this chain follows.
void GooglePlayGameManager::SavedGameLoaded(games::RequestStatus status, const std::vector<uint8_t>& data) {
    EndCloudRequest();
    if (status != games::RequestStatus::Success) {
        std::string text = std::string("Error reading game: ") + games::StatusName(status);
        Notify(text);
        Log::Warning(text);
        return;
    }
    std::string success = std::string("SaveGameLoaded, success=") + games::StatusName(status);
    Log::Info(success);
    GameDataManager* manager = GameDataManager::Instance.get();
    if (!manager) {
        Log::Error("Cloud load: there is no player record to replace");
        return;
    }
    // The payload is read exactly as the save file is; a record it refuses never reaches the game,
    // and the player is told that nothing was loaded.
    GameData loaded;
    try {
        // The manager's own level limit is applied. A SaveFormatError is handled here, while any
        // other exception passes to the ForThisRequest wrapper, which rethrows it.
        loaded = IOHelper::GetData(std::span<const uint8_t>(data), manager->saveLevelLimit);
    } catch (const SaveFormatError& e) {
        Log::Error("The cloud save cannot be read (", e.what(), "); the player's record and save file are unchanged");
        Notify(kUnreadableCloudSave);
        return;
    }
    // The tables kept only in memory are not part of the payload.
    loaded.dictPlayerIdAndImage = std::move(manager->gameData.dictPlayerIdAndImage);
    loaded.dictVideoDatas = std::move(manager->gameData.dictVideoDatas);
    manager->gameData = std::move(loaded);
    // Written at once, so the local save file matches the loaded record; the success notice
    // follows only then.
    manager->SaveData();
    Notify(success);
}
