/*
 * Plays the part of an online games service with JSON tables and save files on the local disk.
 * Requests that report a result check sign-in, input and the scripted outcome during the call,
 * then queue the file work and the callback with Later; SignOut and the Show screens of
 * GamesService act at once. Table changes read the whole file, alter one entry and write the whole
 * file back. The single platform object, the `active` flag and outcomes() are shared by everything
 * here. Initialize has to come before Activate, and SavedGames answers with AuthenticationError
 * until the platform is active and signed in.
 */
#include "sdk/games/GamesService.h"

#include "engine/AtomicFile.h"
#include "engine/BoundedRead.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Time.h"
#include "sdk/games/GamesPanel.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <memory>

namespace fs = std::filesystem;
using json = nlohmann::json;
using engine::JsonField;
using engine::Log;

namespace sdk::games {
namespace {

// Owns the one platform object. It is empty before Initialize and again after Shutdown, so code
// that runs from the queue has to test it.
std::unique_ptr<GamesService>& Platform() {
    static std::unique_ptr<GamesService> platform;
    return platform;
}
// Kept apart from the object's existence: after Initialize alone, Active() still gives null.
bool active = false;

// Runs `fn` on the main thread at the start of the next frame, never inside the caller.
void Later(std::function<void()> fn) {
    // The function is posted even when the result is already known, so callers see the same order
    // of events for a refusal as for a success. Without an engine it is dropped and the callback
    // does not run.
    if (engine::Engine* e = engine::Engine::Current())
        e->PostToNextFrame(std::move(fn));
    else
        Log::Warning("Games services: no engine runs, a result is dropped");
}

void Debug(const std::string& text) {
    // The platform is tested because queued work, such as that of SubmitScore, can reach this line
    // after Shutdown.
    if (Platform() && Platform()->config().debugLog) Log::Info("[games services] ", text);
}

fs::path FileIn(const char* name) { return GamesService::Folder() / name; }

// A JSON object file of the platform. A broken one (not JSON, nested too deep, too large, not an
// object) is set aside and read as empty; one that is there but cannot be read is left as it is,
// reads as empty and is not written over (`writable` false).
struct Table {
    json doc = json::object();
    bool writable = true;
};

Table ReadTable(const fs::path& file) {
    Table table;
    engine::SmallFile read = engine::ReadSmallFile(file, GamesService::kMaxFileBytes);
    std::string why = read.problem;
    // A missing file is the normal first run: the table is empty and writable, and the first write
    // creates the file.
    if (read.status == engine::SmallFile::Status::Missing) return table;
    // These files may hold good content that just cannot be read now, so the table is marked
    // unwritable and WriteTable leaves the file alone.
    if (read.status == engine::SmallFile::Status::NotRegular || read.status == engine::SmallFile::Status::Unreadable) {
        table.writable = false;
        Log::Error("Games services: ", file.string(), " cannot be read (", why, "); it is left as it is and not written");
        return table;
    }
    if (read.read() && engine::ParseOutsideJson(read.text, table.doc, &why)) {
        if (table.doc.is_object()) return table;
        why = "not a JSON object";
    }
    // Parsing may have left something else in `doc`: a file holding [1] parses well but gives an
    // array. Entry and the member writes need an object.
    table.doc = json::object();
    fs::path aside = engine::SetCorruptFileAside(file);
    Log::Error("Games services: ", file.string(), " cannot be read (", why, "); it is kept as ", aside.string());
    return table;
}

// A folder that refuses writes costs one log line per kind of failure, and the posts of the wait
// after each failure are refused without a try.
bool WriteTable(const fs::path& file, const Table& table) {
    if (!table.writable) return false;
    // One retry state per file, kept for the whole run, so trouble with leaderboards.json does not
    // hold back achievements.json. try_emplace keeps the state that is already there.
    static std::map<fs::path, engine::WriteRetry> retries;
    engine::WriteRetry& retry = retries.try_emplace(file, "Games services: " + file.filename().string()).first->second;
    double now = engine::Time::realtimeSinceStartup();
    // During the wait after a failed write this returns false without touching the disk, and the
    // caller reports the post as refused.
    if (!retry.Due(now)) return false;
    std::error_code ec;
    // The error is not looked at here: if the folder could not be made, the write below fails and
    // is noted.
    fs::create_directories(file.parent_path(), ec);
    engine::WriteOutcome written = engine::TryWriteFileAtomically(file, table.doc.dump(2));
    retry.Note(written, now);
    return written.ok();
}

// The member `id` of a table as an object: a value of another kind gives way to an empty one.
json& Entry(Table& table, const std::string& id) {
    // A missing member comes into being as null and is then turned into an object. The reference
    // points into `table`, so what the caller sets through it is part of what WriteTable saves;
    // the table has to outlive it.
    json& e = table.doc[id];
    if (!e.is_object()) e = json::object();
    return e;
}

std::string LocalNowText() {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    // The fields run from year to second at fixed width, so comparing two such texts as strings
    // compares their times. ListSaves sorts by this; another format would break the order of the
    // picker.
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// Saved games are files named after the game, so the name is kept to a safe set of characters.
bool GoodSaveName(const std::string& name) {
    // Dots and slashes are refused, so a name cannot point to another folder or change the
    // extension: "Slot_1" passes, "a.b" and "../x" do not.
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

fs::path SavesFolder() { return GamesService::Folder() / "saves"; }
// The three files of a saved game share its name. The .json one decides whether ListSaves shows
// it.
fs::path MetaFile(const std::string& name) { return SavesFolder() / (name + ".json"); }
fs::path DataFile(const std::string& name) { return SavesFolder() / (name + ".data"); }
fs::path CoverFile(const std::string& name) { return SavesFolder() / (name + ".png"); }

// A saved game's description file; a field of the wrong type reads as missing.
std::optional<SavedGame> ReadMeta(const std::string& name) {
    engine::SmallFile read = engine::ReadSmallFile(MetaFile(name), GamesService::kMaxFileBytes);
    json doc;
    std::string why = read.problem;
    if (!read.read() || !engine::ParseOutsideJson(read.text, doc, &why) || !doc.is_object()) {
        // No file at all is silent, since a new game has none. A file that is there but unusable
        // is logged, and both cases return nothing.
        if (read.present()) Log::Error("Games services: the saved game ", name, " has no readable description (", why.empty() ? "not a JSON object" : why, ")");
        return std::nullopt;
    }
    SavedGame g;
    g.fileName = name;
    g.description = JsonField<std::string>(doc, "description", "");
    g.lastModified = JsonField<std::string>(doc, "lastModified", "");
    // A negative time in the file reads as 0.
    g.playedMilliseconds = std::max<int64_t>(0, JsonField<int64_t>(doc, "playedMilliseconds", 0));
    return g;
}

std::vector<SavedGame> ListSaves() {
    std::vector<SavedGame> out;
    std::error_code ec;
    // The error code forms are used so that a missing folder ends the loop with an empty list and
    // does not throw.
    for (auto it = fs::directory_iterator(SavesFolder(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        // Data and cover files are passed over, so a game without a description file is not
        // listed.
        if (it->path().extension() != ".json") continue;
        std::string name = it->path().stem().string();
        // Applies the rule that OpenByName uses, so a stray file is not offered under a name that
        // could not be opened.
        if (!GoodSaveName(name)) continue;
        if (auto g = ReadMeta(name)) out.push_back(*g);
    }
    // Newest first, as a picker lists them.
    std::sort(out.begin(), out.end(), [](const SavedGame& a, const SavedGame& b) {
        // Equal times fall back to the file name, which gives a fixed order. A game with no time
        // sorts last, as the empty text is smaller than any date.
        return a.lastModified != b.lastModified ? a.lastModified > b.lastModified : a.fileName < b.fileName;
    });
    return out;
}

// False as well when no platform is active, so callers need no separate test for that.
bool SignedInNow() { return GamesService::Active() && GamesService::Active()->IsSignedIn(); }

} // namespace

const char* StatusName(PickerStatus s) {
    switch (s) {
    case PickerStatus::GameSelected: return "GameSelected";
    case PickerStatus::ClosedByPlayer: return "ClosedByPlayer";
    case PickerStatus::InternalError: return "InternalError";
    case PickerStatus::TimeoutError: return "TimeoutError";
    case PickerStatus::AuthenticationError: return "AuthenticationError";
    case PickerStatus::BadInputError: return "BadInputError";
    case PickerStatus::PickerBusy: return "PickerBusy";
    }
    // Reached only by a value outside the enum, as each named one returns above.
    return "InternalError";
}

const char* StatusName(RequestStatus s) {
    switch (s) {
    case RequestStatus::Success: return "Success";
    case RequestStatus::TimeoutError: return "TimeoutError";
    case RequestStatus::InternalError: return "InternalError";
    case RequestStatus::AuthenticationError: return "AuthenticationError";
    case RequestStatus::BadInputError: return "BadInputError";
    }
    return "InternalError";
}

// A game that was never committed has no time and shows "new" in its place.
std::string SavedGame::ToString() const {
    return "SavedGame(" + fileName + ", \"" + description + "\", " + (lastModified.empty() ? "new" : lastModified) + ")";
}

// --- the platform ---

GamesService& GamesService::Initialize(const ClientConfig& config) {
    // A second call keeps the object, and with it the signed-in state; only the configuration is
    // replaced.
    if (!Platform()) Platform() = std::make_unique<GamesService>();
    Platform()->config_ = config;
    Debug(std::string("configured, saved games ") + (config.savedGames ? "on" : "off"));
    return *Platform();
}

GamesService* GamesService::Active() { return active ? Platform().get() : nullptr; }

void GamesService::Activate() {
    if (!Platform()) {
        Log::Error("Games services: Activate before Initialize");
        return;
    }
    active = true;
}

void GamesService::Shutdown() {
    // Closing comes first, so an open picker still queues its ClosedByPlayer answer while the
    // platform exists.
    GamesPanel::Close();
    Platform().reset();
    active = false;
    // Scripted outcomes go back to their defaults, so one test does not leak into the next.
    outcomes() = Outcomes{};
}

Outcomes& GamesService::outcomes() {
    static Outcomes o;
    return o;
}

fs::path GamesService::Folder() { return engine::Paths::UserDataFolder() / "games-services"; }

void GamesService::SignIn(std::function<void(bool)> done) {
    Debug("signing the local player in");
    // The outcome is taken now; changing outcomes() before the next frame does not affect this
    // sign-in.
    bool ok = outcomes().signIn;
    signingIn_ = true;
    Later([ok, done = std::move(done)] {
        // The platform is looked up again and `this` is not captured, because Shutdown may have
        // destroyed the object in the meantime. In that case `done` is not called.
        GamesService* p = Platform().get();
        if (!p) return;
        p->signingIn_ = false;
        p->signedIn_ = ok;
        Table player = ReadTable(FileIn("player.json"));
        // This is a record for people to read: nothing here loads it back, so a new platform
        // object starts signed out whatever the file says.
        player.doc["signedIn"] = ok;
        if (ok) {
            // A name already in the file is kept; the default fills in only when there is none or
            // it is not text.
            if (!player.doc["playerName"].is_string()) player.doc["playerName"] = "Local player";
            player.doc["lastSignIn"] = LocalNowText();
        }
        WriteTable(FileIn("player.json"), player);
        Debug(ok ? "signed in" : "sign-in failed");
        if (done) done(ok);
    });
}

void GamesService::SignOut() {
    // Takes effect at once, unlike SignIn. A score or achievement already queued keeps the
    // permission it was given when it was posted.
    signedIn_ = false;
    Table player = ReadTable(FileIn("player.json"));
    player.doc["signedIn"] = false;
    WriteTable(FileIn("player.json"), player);
    Debug("signed out");
}

void GamesService::SubmitScore(const std::string& id, int64_t score, std::function<void(bool)> done) {
    // Decided at the time of the call, so a sign-out before the next frame does not refuse this
    // score.
    bool ok = signedIn_ && outcomes().scores && !id.empty();
    Later([ok, id, score, done = std::move(done)] {
        bool written = false;
        if (ok) {
            Table boards = ReadTable(FileIn("leaderboards.json"));
            json& b = Entry(boards, id);
            b["last"] = score;
            // The default for a missing best is the score itself, not 0, so a first score of -5
            // stands as -5. With a best of 500, a score of 300 sets last to 300 and leaves best at
            // 500.
            b["best"] = std::max<int64_t>(JsonField<int64_t>(b, "best", score), score);
            b["posted"] = LocalNowText();
            written = WriteTable(FileIn("leaderboards.json"), boards);
        }
        Debug("score " + std::to_string(score) + " for " + id + (written ? " kept" : " refused"));
        // True means the table reached the disk; a refused or failed write gives false.
        if (done) done(written);
    });
}

void GamesService::UnlockAchievement(const std::string& id, std::function<void(bool)> done) {
    bool ok = signedIn_ && outcomes().achievements && !id.empty();
    Later([ok, id, done = std::move(done)] {
        bool written = false;
        if (ok) {
            Table all = ReadTable(FileIn("achievements.json"));
            json& a = Entry(all, id);
            // Unlocking again keeps the time of the first unlock, but still writes the file and
            // reports the result of that write.
            if (!JsonField<bool>(a, "unlocked", false)) a["unlockedAt"] = LocalNowText();
            a["unlocked"] = true;
            written = WriteTable(FileIn("achievements.json"), all);
        }
        Debug("achievement " + id + (written ? " unlocked" : " refused"));
        if (done) done(written);
    });
}

void GamesService::IncrementAchievement(const std::string& id, int steps, std::function<void(bool)> done) {
    // Zero or negative steps are refused, so a post cannot lower the count.
    bool ok = signedIn_ && outcomes().achievements && !id.empty() && steps > 0;
    Later([ok, id, steps, done = std::move(done)] {
        bool written = false;
        if (ok) {
            Table all = ReadTable(FileIn("achievements.json"));
            json& a = Entry(all, id);
            // A missing or negative count starts from 0: a stored -4 plus 3 steps gives 3. The
            // steps only add up here; `unlocked` is changed by UnlockAchievement alone.
            a["steps"] = std::max<int64_t>(0, JsonField<int64_t>(a, "steps", 0)) + steps;
            written = WriteTable(FileIn("achievements.json"), all);
        }
        Debug("achievement " + id + " +" + std::to_string(steps) + (written ? "" : " refused"));
        if (done) done(written);
    });
}

void GamesService::ShowAllLeaderboards() {
    std::vector<PanelRow> rows;
    // The screens read the tables directly and do not ask for a sign-in. ReadTable may set a
    // broken file aside even though this is only a display.
    json boards = ReadTable(FileIn("leaderboards.json")).doc;
    for (auto& [id, b] : boards.items())
        if (b.is_object()) rows.push_back({id + ": " + std::to_string(JsonField<int64_t>(b, "best", 0)), {}});
    if (rows.empty()) rows.push_back({"No scores yet", {}});
    // There is no close callback, as nobody waits for a result. Opening this over the saved-games
    // picker closes the picker, whose caller then gets ClosedByPlayer.
    GamesPanel::Open("Leaderboards", std::move(rows), {});
}

// The time span is ignored: a board keeps a single best score, without history.
void GamesService::ShowLeaderboard(const std::string& id, TimeSpan) {
    json boards = ReadTable(FileIn("leaderboards.json")).doc;
    std::vector<PanelRow> rows;
    if (boards.contains(id) && boards[id].is_object())
        rows.push_back({"Your best: " + std::to_string(JsonField<int64_t>(boards[id], "best", 0)), {}});
    else
        rows.push_back({"No score yet", {}});
    GamesPanel::Open("Leaderboard", std::move(rows), {});
}

void GamesService::ShowAchievements() {
    json all = ReadTable(FileIn("achievements.json")).doc;
    std::vector<PanelRow> rows;
    for (auto& [id, a] : all.items()) {
        if (!a.is_object()) continue;
        // Steps are shown only while the achievement is locked, for example "id: 3 steps".
        std::string state = JsonField<bool>(a, "unlocked", false) ? "unlocked" : std::to_string(JsonField<int64_t>(a, "steps", 0)) + " steps";
        rows.push_back({id + ": " + state, {}});
    }
    if (rows.empty()) rows.push_back({"No achievements yet", {}});
    GamesPanel::Open("Achievements", std::move(rows), {});
}

// --- saved games ---

void SavedGames::ShowPicker(const std::string& title, int maxShown, bool /*allowCreate*/, bool /*allowDelete*/,
                            std::function<void(PickerStatus, const SavedGame&)> done) {
    if (!SignedInNow()) {
        Later([done = std::move(done)] { done(PickerStatus::AuthenticationError, SavedGame{}); });
        return;
    }
    // Refused here, because GamesPanel::Open would close the panel on screen and answer for its
    // player.
    if (GamesPanel::IsOpen()) {
        Later([done = std::move(done)] { done(PickerStatus::PickerBusy, SavedGame{}); });
        return;
    }
    // Has to come before the cast below, where a negative number would turn into a huge limit.
    if (maxShown <= 0) {
        Later([done = std::move(done)] { done(PickerStatus::BadInputError, SavedGame{}); });
        return;
    }
    std::vector<SavedGame> saves = ListSaves();
    // The list is already sorted newest first, so cutting it drops the oldest: 5 games with a
    // limit of 3 leave the latest three.
    if (saves.size() > static_cast<size_t>(maxShown)) saves.resize(static_cast<size_t>(maxShown));
    // The rows and the close handler share one callback. The panel lets just one of them answer,
    // so it runs once.
    auto answer = std::make_shared<std::function<void(PickerStatus, const SavedGame&)>>(std::move(done));
    std::vector<PanelRow> rows;
    for (const SavedGame& g : saves) {
        std::string label = g.fileName + (g.lastModified.empty() ? "" : "  " + g.lastModified);
        // The panel calls this inside the button press, so Later moves the answer to the next
        // frame. The game handed over is not open yet: it has to go through OpenByName before
        // ReadData or Commit accept it.
        rows.push_back({label, [answer, g] { Later([answer, g] { (*answer)(PickerStatus::GameSelected, g); }); }});
    }
    if (rows.empty()) rows.push_back({"No saved games", {}});
    GamesPanel::Open(title, std::move(rows), [answer] { Later([answer] { (*answer)(PickerStatus::ClosedByPlayer, SavedGame{}); }); });
}

void SavedGames::OpenByName(const std::string& fileName, ReadSource, ConflictRule,
                            std::function<void(RequestStatus, const SavedGame&)> done) {
    // The order matters: a bad name while signed out gives AuthenticationError, and the scripted
    // outcome counts only once both checks pass.
    RequestStatus status = !SignedInNow()           ? RequestStatus::AuthenticationError
                           : !GoodSaveName(fileName) ? RequestStatus::BadInputError
                                                     : GamesService::outcomes().open;
    Later([status, fileName, done = std::move(done)] {
        SavedGame g;
        if (status == RequestStatus::Success) {
            // Without a readable description the game starts from empty values. Nothing is written
            // to disk here, so a new game appears in the picker only after a Commit.
            g = ReadMeta(fileName).value_or(SavedGame{});
            g.fileName = fileName;
            // The mark travels with the value and its copies, and it is what Commit and ReadData
            // look for.
            g.open = true;
        }
        Debug("open " + fileName + ": " + StatusName(status));
        done(status, g);
    });
}

void SavedGames::Commit(const SavedGame& game, const SavedGameChange& change, std::vector<uint8_t> data,
                        std::function<void(RequestStatus, const SavedGame&)> done) {
    RequestStatus status = !SignedInNow()                             ? RequestStatus::AuthenticationError
                           : !game.open || !GoodSaveName(game.fileName) ? RequestStatus::BadInputError
                                                                        : GamesService::outcomes().commit;
    // The bytes are moved and the rest copied into the queued work, so the caller need not keep
    // its arguments until the next frame.
    Later([status, game, change, data = std::move(data), done = std::move(done)] {
        RequestStatus result = status;
        SavedGame written = game;
        if (result == RequestStatus::Success) {
            // Members left unset in the change keep the values of the game passed in, not those on
            // disk.
            if (change.description) written.description = *change.description;
            if (change.playedMilliseconds) written.playedMilliseconds = *change.playedMilliseconds;
            written.lastModified = LocalNowText();
            std::error_code ec;
            fs::create_directories(SavesFolder(), ec);
            json meta = {{"description", written.description},
                         {"lastModified", written.lastModified},
                         {"playedMilliseconds", written.playedMilliseconds}};
            // The bytes first, then the cover, then the description: a game listed by its
            // description always has its data.
            bool ok = engine::WriteFileAtomically(DataFile(game.fileName), std::string(data.begin(), data.end()));
            // Each step runs only if the one before succeeded. With no cover in the change, an
            // older cover file stays as it is. These writes do not go through WriteTable, so each
            // commit tries the disk without a retry wait.
            if (ok && change.coverPng)
                ok = engine::WriteFileAtomically(CoverFile(game.fileName),
                                                 std::string(change.coverPng->begin(), change.coverPng->end()));
            ok = ok && engine::WriteFileAtomically(MetaFile(game.fileName), meta.dump(2));
            if (!ok) result = RequestStatus::InternalError;
        }
        Debug("commit " + game.fileName + ": " + StatusName(result));
        done(result, written);
    });
}

void SavedGames::ReadData(const SavedGame& game, std::function<void(RequestStatus, const std::vector<uint8_t>&)> done) {
    RequestStatus status = !SignedInNow()                             ? RequestStatus::AuthenticationError
                           : !game.open || !GoodSaveName(game.fileName) ? RequestStatus::BadInputError
                                                                        : GamesService::outcomes().read;
    Later([status, game, done = std::move(done)] {
        std::vector<uint8_t> bytes;
        RequestStatus result = status;
        if (status == RequestStatus::Success) {
            // A game opened but never written reads as no bytes.
            engine::SmallFile read = engine::ReadSmallFile(DataFile(game.fileName), GamesService::kMaxFileBytes);
            // There are three cases: bytes read, a file that is there but unreadable
            // (InternalError), and no file, which stays Success with an empty result.
            if (read.read()) {
                bytes.assign(read.text.begin(), read.text.end());
            } else if (read.present()) {
                Log::Error("Games services: the data of the saved game ", game.fileName, " cannot be read (", read.problem, ")");
                result = RequestStatus::InternalError;
            }
        }
        Debug("read " + game.fileName + ": " + StatusName(result) + ", " + std::to_string(bytes.size()) + " bytes");
        done(result, bytes);
    });
}

} // namespace sdk::games
