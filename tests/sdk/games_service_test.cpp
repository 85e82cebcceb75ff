// The desktop games platform: results in a later frame, its state in the user data folder, the
// saved-games picker in the window, and the refusals of a signed-out player or a bad request.
#include "engine/AtomicFile.h"
#include "engine/BoundedRead.h"
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "sdk/games/GamesPanel.h"
#include "sdk/games/GamesService.h"
#include "support/EngineFixture.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <optional>
#include <sys/stat.h>

using namespace sdk::games;

namespace {

// Runs the service with saved games switched on, and shuts it down again after the test. Requests
// go out through games() and their callbacks run during a later Step(), so helpers and tests share
// one pattern: ask, step, then look at what the callback stored in a captured local. Table() reads
// the JSON files behind the service's back, which checks what was stored apart from what was
// answered. A test that expects its posts or saves to succeed calls SignIn() first.
class GamesServiceTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GamesService::Initialize({.savedGames = true, .debugLog = false});
        GamesService::Activate();
    }
    void TearDown() override {
        // Comes before Shutdown so that file access from there on never runs a hook whose captured
        // locals are gone, should a test end before its own reset.
        engine::SetFileFaultForTests({});
        GamesService::Shutdown();
        EngineFixture::TearDown();
    }
    GamesService& games() { return *GamesService::Active(); }
    void SignIn() {
        games().SignIn({});
        Step();
        // An ASSERT inside a helper returns from the helper only. The calling test is marked as
        // failed but runs on.
        ASSERT_TRUE(games().IsSignedIn());
    }
    // An unreadable or absent file gives a null value, so is_null() tells that no table was
    // written. Text that isn't JSON makes parse throw, which fails the test.
    nlohmann::json Table(const char* name) {
        auto text = engine::ReadWholeFile(GamesService::Folder() / name);
        return text ? nlohmann::json::parse(*text) : nlohmann::json();
    }
    // Takes the path below the panel's window: "Row0" becomes "GamesServicesPanel/Window/Row0".
    // The null check returns before the press, and the part's name shows up in the failure
    // message.
    void Press(const std::string& part) {
        engine::GameObject* go = engine::GameObject::Find("GamesServicesPanel/Window/" + part);
        ASSERT_NE(go, nullptr) << part;
        go->GetComponent<engine::Button>()->Press();
    }
    // Opens and commits a saved game with these bytes.
    void WriteSave(const std::string& name, const std::string& bytes) {
        // Stays empty until the callback runs, so a missing answer can be told from a game that
        // came back unopened.
        std::optional<SavedGame> opened;
        games().savedGames().OpenByName(name, ReadSource::CacheOrNetwork, ConflictRule::LongestPlaytime,
                                        [&](RequestStatus, const SavedGame& g) { opened = g; });
        Step();
        ASSERT_TRUE(opened && opened->open);
        bool done = false;
        // Commit needs the handle that OpenByName answered with; one filled in by hand is refused,
        // as BadRequestsAreRefused shows. The description is derived from the name, "about
        // Autosaved" for "Autosaved", so a later test can check it.
        games().savedGames().Commit(*opened, {.description = "about " + name, .coverPng = {}, .playedMilliseconds = {}},
                                    std::vector<uint8_t>(bytes.begin(), bytes.end()),
                                    [&](RequestStatus s, const SavedGame&) { done = s == RequestStatus::Success; });
        Step();
        ASSERT_TRUE(done);
    }
    // A fixture that can't be read gives a visible marker text instead of an empty string, so the
    // cause shows up in a failed comparison.
    static std::string Hostile(const char* name) {
        return engine::ReadWholeFile(std::filesystem::path(TEST_FIXTURES_DIR) / "hostile" / name).value_or("<missing fixture>");
    }
    static void Put(const std::filesystem::path& file, const std::string& text) {
        // A test may plant a file in "saves" before any saved game has been written there, so the
        // folder is made first.
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(engine::WriteFileAtomically(file, text));
    }
    // Empty if no answer came within one frame. The status is dropped, so a value only says that
    // the callback ran, not that the open succeeded.
    std::optional<SavedGame> Open(const std::string& name) {
        std::optional<SavedGame> opened;
        games().savedGames().OpenByName(name, ReadSource::CacheOrNetwork, ConflictRule::LongestPlaytime,
                                        [&](RequestStatus, const SavedGame& g) { opened = g; });
        Step();
        return opened;
    }
    // Posts a score, unlocks and steps an achievement; the answers, in that order.
    std::vector<bool> PostAll() {
        // A frame passes after each request, so each answer lands before the next request goes out
        // and its place in the list names its request. An answer that never comes leaves the list
        // short, and comparing it with three values fails.
        std::vector<bool> answers;
        auto keep = [&](bool ok) { answers.push_back(ok); };
        games().SubmitScore("leaderboard_coin", 1500, keep);
        Step();
        games().UnlockAchievement("achievement_reach_5000_coins", keep);
        Step();
        games().IncrementAchievement("achievement_win_50_levels", 5, keep);
        Step();
        return answers;
    }
};

TEST_F(GamesServiceTest, ASignInAnswersInTheNextFrameAndIsKeptInTheFolder) {
    std::optional<bool> result;
    games().SignIn([&](bool ok) { result = ok; });
    // On an optional this asks whether it is empty, so it checks that no answer has come yet, not
    // that the answer was false.
    EXPECT_FALSE(result);
    EXPECT_FALSE(games().IsSignedIn());
    Step();
    EXPECT_EQ(result, true);
    EXPECT_TRUE(games().IsSignedIn());
    EXPECT_EQ(Table("player.json")["signedIn"], true);
    // Unlike signing in, signing out needs no frame: both the state and player.json have changed
    // by the time the call returns.
    games().SignOut();
    EXPECT_FALSE(games().IsSignedIn());
    EXPECT_EQ(Table("player.json")["signedIn"], false);
}

TEST_F(GamesServiceTest, ScriptedFailuresAndASignedOutPlayerAreRefused) {
    // Scripts the outcome of the sign-in before it is asked for. The player therefore stays signed
    // out, which is what the score below is refused for.
    GamesService::outcomes().signIn = false;
    std::optional<bool> signIn, score;
    games().SignIn([&](bool ok) { signIn = ok; });
    Step();
    EXPECT_EQ(signIn, false);
    games().SubmitScore("board", 5, [&](bool ok) { score = ok; });
    Step();
    EXPECT_EQ(score, false);
    // No table at all, rather than one without the board: the refused score left no file behind.
    EXPECT_TRUE(Table("leaderboards.json").is_null());
}

TEST_F(GamesServiceTest, ScoresKeepTheBestAndAchievementsTheirUnlockAndSteps) {
    SignIn();
    int answers = 0;
    // Adds 1 for a success and 0 for a refusal, so a total of 5 means that all five requests
    // succeeded.
    auto count = [&](bool ok) { answers += ok; };
    games().SubmitScore("coins", 300, count);
    games().SubmitScore("coins", 120, count);
    games().UnlockAchievement("first", count);
    games().IncrementAchievement("steps", 5, count);
    games().IncrementAchievement("steps", 5, count);
    // All five were asked for in one frame and none has answered yet. One step then answers them
    // together.
    EXPECT_EQ(answers, 0);
    Step();
    EXPECT_EQ(answers, 5);
    auto boards = Table("leaderboards.json");
    // After 300 and then 120, the lower score replaces "last" but leaves "best" alone.
    EXPECT_EQ(boards["coins"]["best"], 300);
    EXPECT_EQ(boards["coins"]["last"], 120);
    auto achievements = Table("achievements.json");
    EXPECT_EQ(achievements["first"]["unlocked"], true);
    // 5 + 5: the second increment builds on the first, although both were asked for in the same
    // frame.
    EXPECT_EQ(achievements["steps"]["steps"], 10);
}

TEST_F(GamesServiceTest, ASavedGameIsWrittenAndReadBack) {
    SignIn();
    WriteSave("Autosaved", "payload bytes");
    // Opened anew, so the description and time checked below come from a fresh answer and not from
    // the handle that WriteSave used.
    std::optional<SavedGame> opened = Open("Autosaved");
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->description, "about Autosaved");
    EXPECT_FALSE(opened->lastModified.empty());
    std::vector<uint8_t> bytes;
    games().savedGames().ReadData(*opened, [&](RequestStatus s, const std::vector<uint8_t>& d) {
        // This check runs only if the callback does. Should it never run, bytes stays empty and
        // the comparison after the step fails instead.
        EXPECT_EQ(s, RequestStatus::Success);
        bytes = d;
    });
    Step();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "payload bytes");
}

TEST_F(GamesServiceTest, BadRequestsAreRefused) {
    SignIn();
    std::vector<RequestStatus> got;
    auto keep = [&](RequestStatus s, const SavedGame&) { got.push_back(s); };
    // Joined to the saves folder, this name would lead out of it. It has to be refused as a name,
    // before it is used as a path.
    games().savedGames().OpenByName("../escape", ReadSource::CacheOrNetwork, ConflictRule::LongestPlaytime, keep);
    games().savedGames().OpenByName("", ReadSource::CacheOrNetwork, ConflictRule::LongestPlaytime, keep);
    // Only the name is set and OpenByName never saw it, so Commit has to refuse it even though the
    // name itself is a good one.
    SavedGame notOpened;
    notOpened.fileName = "Autosaved";
    games().savedGames().Commit(notOpened, {}, {1, 2}, keep);
    Step();
    // Refusals arrive through the callback like any other answer, one for each request. Three
    // entries also show that none was answered twice or dropped.
    EXPECT_EQ(got, (std::vector<RequestStatus>{RequestStatus::BadInputError, RequestStatus::BadInputError,
                                               RequestStatus::BadInputError}));
    EXPECT_FALSE(std::filesystem::exists(GamesService::Folder() / "saves" / "Autosaved.data"));
    games().SignOut();
    // Cleared so that the comparison below sees only the answer given to the signed-out player.
    got.clear();
    games().savedGames().OpenByName("Autosaved", ReadSource::CacheOrNetwork, ConflictRule::LongestPlaytime, keep);
    Step();
    EXPECT_EQ(got, std::vector<RequestStatus>{RequestStatus::AuthenticationError});
}

TEST_F(GamesServiceTest, ThePickerListsTheSavedGamesAndAnswersWithTheChoice) {
    SignIn();
    WriteSave("Autosaved", "a");
    WriteSave("Second", "b");
    std::optional<PickerStatus> status;
    SavedGame chosen;
    games().savedGames().ShowPicker("Select saved game to load", 4, false, false, [&](PickerStatus s, const SavedGame& g) {
        status = s;
        chosen = g;
    });
    ASSERT_TRUE(GamesPanel::IsOpen());
    auto* title = engine::GameObject::Find("GamesServicesPanel/Window/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<engine::Text>()->text, "Select saved game to load");
    // Rows count from 0, so two saved games must give a Row1.
    ASSERT_NE(engine::GameObject::Find("GamesServicesPanel/Window/Row1"), nullptr);

    // A second picker while one is open is refused.
    std::optional<PickerStatus> second;
    games().savedGames().ShowPicker("again", 4, false, false, [&](PickerStatus s, const SavedGame&) { second = s; });
    Step();
    EXPECT_EQ(second, PickerStatus::PickerBusy);
    // The refusal goes to the second caller alone. The first picker's callback hasn't run, and its
    // window can still be used below.
    EXPECT_FALSE(status);

    auto* row = engine::GameObject::Find("GamesServicesPanel/Window/Row0");
    // Copied before the press, because the choice closes the panel and the label goes with it.
    std::string label = row->transform()->Find("Label")->gameObject()->GetComponent<engine::Text>()->text;
    Press("Row0");
    EXPECT_FALSE(status) << "answered inside the press";
    Step();
    ASSERT_EQ(status, PickerStatus::GameSelected);
    // rfind with position 0 can only match at the very start, so this reads "the label begins with
    // the chosen name". The test doesn't assume which of the two saves is listed first.
    EXPECT_EQ(label.rfind(chosen.fileName, 0), 0u) << label;
    EXPECT_FALSE(GamesPanel::IsOpen());
}

TEST_F(GamesServiceTest, ClosingThePickerOrLosingItAnswersClosed) {
    SignIn();
    std::vector<PickerStatus> got;
    auto keep = [&](PickerStatus s, const SavedGame&) { got.push_back(s); };
    games().savedGames().ShowPicker("Pick", 4, false, false, keep);
    Press("ButtonClose");
    Step();
    games().savedGames().ShowPicker("Pick", 4, false, false, keep);
    // Takes the panel away without going through its close button. The caller must still get an
    // answer, or it would wait for one forever.
    engine::Destroy(engine::GameObject::Find("GamesServicesPanel"));
    // The answer may take two frames here, while the close button's has to come in one.
    Step(2);
    // Exactly one answer for each picker: closing and then tearing down the window must not answer
    // twice.
    EXPECT_EQ(got, (std::vector<PickerStatus>{PickerStatus::ClosedByPlayer, PickerStatus::ClosedByPlayer}));
}

TEST_F(GamesServiceTest, ATableNestedTooDeeplyIsSetAsideAndTheNextPostWritesAFreshOne) {
    // 20,000 levels of lists under one board: the next post printed it and ran out of stack.
    SignIn();
    const std::string deep = Hostile("leaderboards_nested_20000.json");
    // Placed after the sign-in and before the first post, so the post is what meets the nested
    // table.
    Put(GamesService::Folder() / "leaderboards.json", deep);
    testsupport::LogCapture log;
    // The broken scores table costs no answer: the score is accepted, and the two achievement
    // posts, kept in another file, succeed as well.
    EXPECT_EQ(PostAll(), (std::vector<bool>{true, true, true}));
    auto boards = Table("leaderboards.json");
    EXPECT_EQ(boards["leaderboard_coin"]["best"], 1500);
    EXPECT_FALSE(boards.contains("leaderboard_star"));
    // The old file's bytes survive unchanged under the numbered name, so nothing of the player's
    // is thrown away.
    EXPECT_EQ(engine::ReadWholeFile(GamesService::Folder() / "leaderboards.json.corrupt-1"), deep);
    EXPECT_TRUE(log.Contains("nested deeper than 64 levels"));
}

TEST_F(GamesServiceTest, AFolderThatRefusesWritesCostsOneLogLineNotOnePerPost) {
    SignIn();
    namespace fs = std::filesystem;
    const fs::path boards = GamesService::Folder() / "leaderboards.json";
    // The hook below captures this by reference, so setting it to 0 later lifts the fault without
    // installing another hook.
    int error = EROFS;
    // A non-zero return is the errno the access fails with, and 0 lets it through. Only writes to
    // the scores table fail; reads and other files work as usual.
    engine::SetFileFaultForTests([&](const fs::path& p, engine::FileAccess a) { return p == boards && a == engine::FileAccess::Write ? error : 0; });
    testsupport::LogCapture log;
    int refused = 0;
    for (int coins = 1; coins <= 30; ++coins) {  // a coin count posted every frame, as coins fly in
        games().SubmitScore("leaderboard_coin", coins, [&](bool ok) { refused += !ok; });
        Step();
    }
    EXPECT_EQ(refused, 30);
    // Each of the 30 posts is told of its refusal, but the log gets a single error for all of
    // them.
    EXPECT_EQ(log.errors().size(), 1u);
    error = 0;
    // Leaves the service a second of stepped time after the fault is gone. The test doesn't ask
    // that the very next post succeeds.
    StepSeconds(1);
    std::optional<bool> posted;
    games().SubmitScore("leaderboard_coin", 31, [&](bool ok) { posted = ok; });
    Step();
    engine::SetFileFaultForTests({});
    EXPECT_EQ(posted, true);
    EXPECT_EQ(Table("leaderboards.json")["leaderboard_coin"]["best"], 31);
}

TEST_F(GamesServiceTest, FieldsOfTheWrongTypeReadAsMissing) {
    SignIn();
    Put(GamesService::Folder() / "leaderboards.json", Hostile("leaderboards_wrong_types.json"));
    Put(GamesService::Folder() / "achievements.json", Hostile("achievements_wrong_types.json"));
    // The details of a saved game sit in a JSON file beside its data, so this plants a broken one
    // without opening or committing anything.
    Put(GamesService::Folder() / "saves" / "Autosaved.json", Hostile("saved_game_description_number.json"));
    EXPECT_EQ(PostAll(), (std::vector<bool>{true, true, true}));
    auto boards = Table("leaderboards.json");
    EXPECT_EQ(boards["leaderboard_coin"]["best"], 1500) << "a best that is no number gives way";
    // PostAll never posts to this board, so its value must come through the rewrite of the whole
    // table: one bad board doesn't reset its neighbours.
    EXPECT_EQ(boards["leaderboard_level"]["best"], 12.5) << "the other boards stay as they were";
    auto achievements = Table("achievements.json");
    EXPECT_EQ(achievements["achievement_reach_5000_coins"]["unlocked"], true);
    EXPECT_TRUE(achievements["achievement_reach_5000_coins"]["unlockedAt"].is_string());
    EXPECT_EQ(achievements["achievement_win_50_levels"]["steps"], 5);

    // The screens and the saved game read the same files.
    games().ShowAllLeaderboards();
    games().ShowAchievements();
    // Closed so that the picker further down finds no panel open.
    GamesPanel::Close();
    std::optional<SavedGame> opened = Open("Autosaved");
    ASSERT_TRUE(opened);
    // Unusable fields read as empty text or 0, and the game still opens and can be picked.
    EXPECT_EQ(opened->description, "");
    EXPECT_EQ(opened->lastModified, "");
    EXPECT_EQ(opened->playedMilliseconds, 0);
    std::optional<PickerStatus> picked;
    games().savedGames().ShowPicker("Pick", 4, false, false, [&](PickerStatus s, const SavedGame&) { picked = s; });
    ASSERT_NE(engine::GameObject::Find("GamesServicesPanel/Window/Row0"), nullptr);
    Press("Row0");
    Step();
    EXPECT_EQ(picked, PickerStatus::GameSelected);
}

TEST_F(GamesServiceTest, AFileThatCannotBeReadIsNeitherWaitedOnNorWrittenOver) {
    SignIn();
    namespace fs = std::filesystem;
    const fs::path boards = GamesService::Folder() / "leaderboards.json";
    Put(boards, R"({"leaderboard_coin": {"best": 9000}})");
    // Only reading fails, with EIO. The file is there and could be written, so the service knows
    // that scores exist but not which.
    engine::SetFileFaultForTests([&](const fs::path& p, engine::FileAccess a) { return p == boards && a == engine::FileAccess::Read ? EIO : 0; });
    std::optional<bool> posted;
    games().SubmitScore("leaderboard_coin", 10, [&](bool ok) { posted = ok; });
    Step();
    // Lifted before Table() below, which reads the same file through the engine.
    engine::SetFileFaultForTests({});
    // Accepting the post would mean writing a table made without the old one, and 10 would replace
    // the 9000 on disk.
    EXPECT_EQ(posted, false);
    EXPECT_EQ(Table("leaderboards.json")["leaderboard_coin"]["best"], 9000) << "the best score is not lost";

    // A saved game's bytes that are a FIFO or too large: the read answers with an error at once.
    WriteSave("Autosaved", "x");
    const fs::path data = GamesService::Folder() / "saves" / "Autosaved.data";
    // mkfifo fails if the name is taken, so the regular file goes first. A plain open of a FIFO
    // for reading waits until someone opens it for writing, which nobody does here: a reader that
    // didn't look at the file's type would hang the test.
    fs::remove(data);
    ASSERT_EQ(::mkfifo(data.c_str(), 0600), 0);
    const fs::path big = GamesService::Folder() / "saves" / "Big.data";
    // Gives resize_file an existing file to stretch. One byte over the limit is the smallest size
    // that must be refused.
    WriteSave("Big", "y");
    fs::resize_file(big, GamesService::kMaxFileBytes + 1);
    for (const char* name : {"Autosaved", "Big"}) {
        SCOPED_TRACE(name);
        std::optional<SavedGame> opened = Open(name);
        // Opening still succeeds for both; the error belongs to reading the data.
        ASSERT_TRUE(opened);
        std::optional<RequestStatus> read;
        games().savedGames().ReadData(*opened, [&](RequestStatus s, const std::vector<uint8_t>&) { read = s; });
        Step();
        EXPECT_EQ(read, RequestStatus::InternalError);
    }
}

} // namespace
