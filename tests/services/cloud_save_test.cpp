// Cloud save and load through the desktop platform's saved games: the notices in order, the
// cover taken once per run, a round trip of the record, payloads that must not replace it, and
// one request at a time.
#include "GamesFixture.h"

#include "data/player/GameClock.h"
#include "data/player/IOHelper.h"

#include <sys/stat.h>

using servicestest::GamesFixture;
using sdk::games::GamesPanel;
using sdk::games::GamesService;
using sdk::games::RequestStatus;
namespace fs = std::filesystem;

namespace {

// Each test drives a save or a load frame by frame and then compares three things: the notices in
// order, the files of the saved game and the local save file. Tests that need the platform call
// SignIn themselves, since SetUp leaves the player signed out.
class CloudSaveTest : public GamesFixture {
protected:
    void SetUp() override {
        GamesFixture::SetUp();
        // The clock is fixed because the saved game's description contains the time, and the tests
        // compare that text exactly.
        GameClock::SetNow(GameClock::MakeDateTime(2026, 12, 26, 8, 4, 43));
        data = CreateManager();
        games = CreateGames();
        Step();
        // The event carries no text, so the listener copies strMes at the moment it is raised. The
        // manager must set the field before raising the event, or the list would hold the previous
        // notice.
        GooglePlayGameManager::OnAction_ShowNotif.AddListener([this] { notices.push_back(games->strMes); });
        sdk::capture::SetFrameSource([this](sdk::capture::Image& out) {
            ++captures;
            out.width = 4;
            out.height = 2;
            // Four by two pixels of four bytes make 32 bytes. The fill value depends on the count,
            // 40 for the first picture and 80 for the second, so a cover taken again would differ
            // in its bytes.
            out.rgba.assign(4 * 2 * 4, static_cast<uint8_t>(40 * captures));
            return true;
        });
    }
    void TearDown() override {
        // The fixed time is static and would otherwise reach tests of other fixtures.
        GameClock::SetNow(std::nullopt);
        GamesFixture::TearDown();
    }
    fs::path Saves() const { return GamesService::Folder() / "saves"; }
    // The placeholder keeps a file that is absent apart from one that exists but is empty.
    std::string File(const fs::path& p) { return engine::ReadWholeFile(p).value_or("<missing>"); }
    void SaveAndWait() {
        games->SaveToCloud("Autosaved");
        Step(4);
        // The chain has to end within four frames. A request still marked as running would make
        // the manager refuse the next one.
        ASSERT_FALSE(games->CloudRequestRunning());
    }
    // Puts a saved game with these bytes on the platform, as another device would have left it.
    void PutSavedGame(const std::string& bytes) {
        fs::create_directories(Saves());
        // The files carry the name the game itself saves under, so a later SaveToCloud writes over
        // this saved game instead of adding another.
        ASSERT_TRUE(engine::WriteFileAtomically(Saves() / "Autosaved.data", bytes));
        ASSERT_TRUE(engine::WriteFileAtomically(Saves() / "Autosaved.json",
                                                R"({"description":"Saved Game at 2026-12-01 10:00:00","lastModified":"2026-12-01 10:00:00"})"));
    }
    void LoadFirstSavedGame() {
        games->LoadFromCloud();
        Step();
        // The picker needs a frame to open, and the press on its first row has a target only once
        // it is there.
        ASSERT_TRUE(GamesPanel::IsOpen());
        PressPanel("Row0");
        Step(4);
    }
    GameDataManager* data = nullptr;
    GooglePlayGameManager* games = nullptr;
    std::vector<std::string> notices;
    int captures = 0;
};

TEST_F(CloudSaveTest, SignedOutSaveAndLoadOnlyShowTheNotice) {
    games->SaveToCloud("Autosaved");
    games->LoadFromCloud();
    // The frames give a wrongly started request time to show itself before the checks that nothing
    // was opened, written or captured.
    Step(3);
    EXPECT_EQ(notices, (std::vector<std::string>{"Loggin Failse", "Loggin Failse"}));
    EXPECT_FALSE(GamesPanel::IsOpen());
    EXPECT_FALSE(fs::exists(Saves()));
    EXPECT_FALSE(GooglePlayGameManager::IsLoggedIn()) << "no sign-in is started";
    EXPECT_EQ(captures, 0);
}

TEST_F(CloudSaveTest, AFirstSaveShowsEveryStepAndWritesTheRecordWithItsCover) {
    SignIn();
    data->gameData.coinCount = 777;
    SaveAndWait();
    // The picture kept by the manager is encoded again to learn the expected length and bytes,
    // because the notice gives the size of the PNG and not of the raw pixels.
    std::vector<uint8_t> png = sdk::capture::EncodePng(*games->mScreenImage);
    // The first save finds no saved game yet, hence the empty description and the word new. The
    // description written at the end is built from the fixed clock.
    EXPECT_EQ(notices, (std::vector<std::string>{
                           "Saving progress to the cloud...",
                           "Captured screen: Image 4x2 RGBA",
                           "Saving to SavedGame(Autosaved, \"\", new)",
                           "Save image of len " + std::to_string(png.size()),
                           "Game Saved Game at 2026-12-26 08:04:43 written",
                       }));
    // Comparing whole texts works because the same record gives the same text each time it is
    // encoded.
    EXPECT_EQ(File(Saves() / "Autosaved.data"), IOHelper::EncodeSaveText(data->gameData));
    EXPECT_EQ(File(Saves() / "Autosaved.png"), std::string(png.begin(), png.end()));
}

TEST_F(CloudSaveTest, TheCoverIsTakenOncePerRun) {
    SignIn();
    SaveAndWait();
    std::string cover = File(Saves() / "Autosaved.png");
    // The later time tells the second save's notice from the first one's, while the cover must
    // stay the same.
    GameClock::SetNow(GameClock::MakeDateTime(2026, 12, 26, 9, 0, 0));
    notices.clear();
    SaveAndWait();
    EXPECT_EQ(captures, 1);
    EXPECT_EQ(File(Saves() / "Autosaved.png"), cover);
    EXPECT_EQ(notices.back(), "Game Saved Game at 2026-12-26 09:00:00 written") << "the notice carries the save's time";
}

TEST_F(CloudSaveTest, WithoutAPictureTheSaveGoesOnWithoutCover) {
    // A source that returns false has no picture to give. It replaces the fixture's source before
    // the first save, the only one that would take a cover.
    sdk::capture::SetFrameSource([](sdk::capture::Image&) { return false; });
    SignIn();
    SaveAndWait();
    // The notice about the captured screen is missing here, so the later notices move up by one
    // place compared with a save that has a cover.
    EXPECT_EQ(notices[1], "Saving to SavedGame(Autosaved, \"\", new)");
    EXPECT_EQ(notices[2], "No image avail");
    EXPECT_FALSE(fs::exists(Saves() / "Autosaved.png"));
    EXPECT_TRUE(fs::exists(Saves() / "Autosaved.data"));
}

TEST_F(CloudSaveTest, ALoadReplacesTheWholeRecordAndItsSaveFile) {
    SignIn();
    data->gameData.coinCount = 777;
    data->gameData.levelProgress = 9;
    data->gameData.levelStarList.assign(3000, 0);
    data->gameData.levelStarList[3] = 2;
    data->gameData.bombBoosterCount = 11;
    SaveAndWait();
    // The setters move the record away from what was saved, so 777, 9 and 11 can come back only
    // through the load.
    data->SetCoinCount(5);
    data->SetLevelProgress(3);
    data->SetBombBoosterCount(0);
    int refreshesBefore = refreshes;
    notices.clear();
    LoadFirstSavedGame();
    EXPECT_EQ(data->CoinCount(), 777);
    EXPECT_EQ(data->LevelProgress(), 9);
    EXPECT_EQ(data->LevelStarList()[3], 2);
    EXPECT_EQ(data->BombBoosterCount(), 11);
    EXPECT_EQ(IOHelper::GetData(SavePath()).coinCount, 777) << "the save file has the loaded record";
    // The count has to rise, because screens that show coins or boosters would otherwise keep the
    // values from before the load.
    EXPECT_GT(refreshes, refreshesBefore);
    ASSERT_EQ(notices.size(), 2u);
    // Only the start of the text is compared, as the rest is not fixed by this test. The
    // description is now filled in, unlike in the notice of a first save.
    EXPECT_EQ(notices[0].rfind("opening saved game:  SavedGame(Autosaved, \"Saved Game at 2026-12-26 08:04:43\"", 0), 0u)
        << notices[0];
    EXPECT_EQ(notices[1], "SaveGameLoaded, success=Success");
}

TEST_F(CloudSaveTest, ClosingThePickerOnlyShowsTheError) {
    SignIn();
    SaveAndWait();
    notices.clear();
    std::string saveFile = File(SavePath());
    games->LoadFromCloud();
    Step();
    PressPanel("ButtonClose");
    Step(3);
    // Closing the picker ends the request through the error path with a single notice. The request
    // must also be released, or no later save or load could start.
    EXPECT_EQ(notices, std::vector<std::string>{"Error selecting save game: ClosedByPlayer"});
    EXPECT_EQ(File(SavePath()), saveFile);
    EXPECT_FALSE(games->CloudRequestRunning());
}

TEST_F(CloudSaveTest, APayloadThatIsNotAGoodRecordLeavesRecordAndSaveFileAsTheyWere) {
    const std::string key = IOHelper::SaveKey();
    GameData other = data->gameData;
    // The odd coin count would stand out if the payload with another key were accepted after all.
    other.coinCount = 999999;
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The rows fail at different depths: no content, no valid encoding, the wrong key, a list
    // where a record is expected, a negative coin count, and a star value of 7 inside an otherwise
    // plain record.
    const Case cases[] = {
        {"empty", ""},
        {"not Base64", "this is not a save text!"},
        {"another key", IOHelper::EncodeSaveText(other, "otherkeyotherkeyotherkeyotherkey")},
        {"not a record", IOHelper::RijndaelEncrypt("[1, 2, 3]", key)},
        {"a record the game cannot use", IOHelper::RijndaelEncrypt(R"({"coinCount": -40, "levelProgress": 2})", key)},
        {"stars out of range", IOHelper::RijndaelEncrypt(R"({"coinCount": 10, "levelStarList": [1, 7]})", key)},
    };
    SignIn();
    // No payload holds 1234, so a record that was replaced or reset would be noticed.
    data->SetCoinCount(1234);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutSavedGame(c.bytes);
        // File and record are noted again for each row, so each payload is compared with the state
        // just before its own load.
        std::string saveFile = File(SavePath());
        GameData before = data->gameData;
        notices.clear();
        // A new capture per row keeps the message of an earlier row from satisfying the check.
        testsupport::LogCapture log;
        LoadFirstSavedGame();
        EXPECT_TRUE(data->gameData.SameSavedFields(before));
        EXPECT_EQ(File(SavePath()), saveFile) << "the save file is untouched, byte for byte";
        ASSERT_EQ(notices.size(), 2u);
        EXPECT_EQ(notices[0].rfind("opening saved game:  ", 0), 0u);
        EXPECT_EQ(notices[1], "Error reading game: the saved game holds no readable progress") << "the player is told";
        EXPECT_TRUE(log.Contains("The cloud save cannot be read"));
        EXPECT_FALSE(games->CloudRequestRunning());
    }
}

TEST_F(CloudSaveTest, ASavedGameWhoseDescriptionHasTheWrongTypeStillLoads) {
    // {"description": 5}: reading it threw through the frame and left the request running.
    SignIn();
    GameData cloud = data->gameData;
    cloud.coinCount = 4321;
    PutSavedGame(IOHelper::EncodeSaveText(cloud));
    auto meta = engine::ReadWholeFile(fs::path(TEST_FIXTURES_DIR) / "hostile" / "saved_game_description_number.json");
    // A missing fixture file stops the test here, before the empty optional is dereferenced below.
    ASSERT_TRUE(meta);
    // This replaces only the valid description file written by PutSavedGame. The record beside it
    // stays good, so the wrong type is the one thing that could spoil the load.
    ASSERT_TRUE(engine::WriteFileAtomically(Saves() / "Autosaved.json", *meta));
    LoadFirstSavedGame();
    EXPECT_FALSE(games->CloudRequestRunning());
    EXPECT_EQ(data->CoinCount(), 4321);
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back(), "SaveGameLoaded, success=Success");
}

TEST_F(CloudSaveTest, ASavedGameThatCannotBeReadEndsTheLoadWithItsNotice) {
    SignIn();
    data->SetCoinCount(1234);
    std::string saveFile = File(SavePath());
    // Larger than any record, or a FIFO that never ends: neither is read whole.
    PutSavedGame(std::string(2 << 20, 'A'));
    LoadFirstSavedGame();
    // mkfifo fails on a path that exists, so the data file goes first. The description file stays,
    // which keeps the row in the picker. Opening a FIFO without a writer normally blocks, so a
    // plain read would hang the test.
    fs::remove(Saves() / "Autosaved.data");
    ASSERT_EQ(::mkfifo((Saves() / "Autosaved.data").c_str(), 0600), 0);
    LoadFirstSavedGame();
    // The first notice also stands in the third place: both loads must open the same saved game
    // with the same text, and there must be exactly four notices.
    EXPECT_EQ(notices, (std::vector<std::string>{notices[0], "Error reading game: InternalError", notices[0],
                                                 "Error reading game: InternalError"}));
    EXPECT_EQ(data->CoinCount(), 1234);
    EXPECT_EQ(File(SavePath()), saveFile);
    EXPECT_FALSE(games->CloudRequestRunning());
}

TEST_F(CloudSaveTest, AStepThatThrowsEndsItsRequestAndTheNextOneRuns) {
    SignIn();
    // The return type is written out because a lambda that only throws would be deduced as void,
    // which does not fit a source that returns bool.
    sdk::capture::SetFrameSource([](sdk::capture::Image&) -> bool { throw std::runtime_error("no screen to copy"); });
    testsupport::LogCapture log;
    games->SaveToCloud("Autosaved");
    Step(4);
    EXPECT_TRUE(log.Contains("An exception left a result posted to this frame: no screen to copy"));
    EXPECT_FALSE(games->CloudRequestRunning()) << "a flag left set refused every later cloud request";
    // The throwing source is replaced by one without a picture, so the second save can run to its
    // end and prove that the request was released.
    sdk::capture::SetFrameSource([](sdk::capture::Image&) { return false; });
    notices.clear();
    SaveAndWait();
    EXPECT_EQ(notices.back(), "Game Saved Game at 2026-12-26 08:04:43 written");
}

TEST_F(CloudSaveTest, OneRequestRunsAtATimeAndASaveIsNeverReadIntoTheRecord) {
    SignIn();
    PutSavedGame(IOHelper::EncodeSaveText(GameData::NewRecord(50)));
    data->SetCoinCount(321);

    // A load asked for while a save runs starts nothing; the save ends as a save.
    games->SaveToCloud("Autosaved");
    // Saving and loading both begin by opening a saved game. If this call changed the direction of
    // the running request, the opened game would be read into the record instead of being
    // overwritten.
    games->LoadFromCloud();
    EXPECT_FALSE(GamesPanel::IsOpen());
    Step(4);
    EXPECT_EQ(notices.back(), "Game Saved Game at 2026-12-26 08:04:43 written");
    EXPECT_EQ(data->CoinCount(), 321);
    EXPECT_EQ(IOHelper::GetData(Saves() / "Autosaved.data").coinCount, 321) << "the save wrote the record";

    // A save asked for while the picker is open starts nothing; the load then loads.
    data->SetCoinCount(10);
    games->LoadFromCloud();
    Step();
    notices.clear();
    // A refused save must not even show its first notice, since the open picker belongs to the
    // load that is still running.
    games->SaveToCloud("Autosaved");
    Step(2);
    EXPECT_TRUE(notices.empty());
    PressPanel("Row0");
    Step(4);
    EXPECT_EQ(data->CoinCount(), 321) << "the record saved first is loaded";
    EXPECT_EQ(notices.back(), "SaveGameLoaded, success=Success");
}

TEST_F(CloudSaveTest, PlatformFailuresEndTheirChainWithTheirNotice) {
    SignIn();
    // One good save comes first, because the load rows press the first row of the picker and need
    // a saved game there.
    SaveAndWait();
    std::string saveFile = File(SavePath());
    struct Case {
        // The pointer to member names the platform step that fails, so one loop can serve every
        // row.
        RequestStatus sdk::games::Outcomes::*step;
        RequestStatus status;
        bool load;
        const char* notice;
    };
    // Opening can fail for a save and for a load, while commit belongs to saves and read to loads.
    // The load flag picks the chain that reaches the step.
    const Case cases[] = {
        {&sdk::games::Outcomes::open, RequestStatus::TimeoutError, false, "Error opening game: TimeoutError"},
        {&sdk::games::Outcomes::commit, RequestStatus::InternalError, false, "Error saving game: InternalError"},
        {&sdk::games::Outcomes::open, RequestStatus::AuthenticationError, true, "Error opening game: AuthenticationError"},
        {&sdk::games::Outcomes::read, RequestStatus::InternalError, true, "Error reading game: InternalError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        // The outcomes are shared and keep their values, so they are cleared first; otherwise the
        // failure of the previous row would still act in this one.
        GamesService::outcomes() = {};
        GamesService::outcomes().*c.step = c.status;
        notices.clear();
        if (c.load)
            LoadFirstSavedGame();
        else
            SaveAndWait();
        EXPECT_EQ(notices.back(), c.notice);
        // A failed load must not touch the local save file any more than a failed save does.
        EXPECT_EQ(File(SavePath()), saveFile);
        EXPECT_FALSE(games->CloudRequestRunning());
    }
}

} // namespace
