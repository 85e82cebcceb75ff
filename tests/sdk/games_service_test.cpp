// The desktop games platform: results in a later frame, its state in the user data folder, the
// saved-games picker in the window, and the refusals of a signed-out player or a bad request.
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "sdk/games/GamesPanel.h"
#include "sdk/games/GamesService.h"
#include "support/EngineFixture.h"

#include <nlohmann/json.hpp>

#include <optional>

using namespace sdk::games;

namespace {

class GamesServiceTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GamesService::Initialize({.savedGames = true, .debugLog = false});
        GamesService::Activate();
    }
    void TearDown() override {
        GamesService::Shutdown();
        EngineFixture::TearDown();
    }
    GamesService& games() { return *GamesService::Active(); }
    void SignIn() {
        games().SignIn({});
        Step();
        ASSERT_TRUE(games().IsSignedIn());
    }
    nlohmann::json Table(const char* name) {
        auto text = engine::ReadWholeFile(GamesService::Folder() / name);
        return text ? nlohmann::json::parse(*text) : nlohmann::json();
    }
    void Press(const std::string& part) {
        engine::GameObject* go = engine::GameObject::Find("GamesServicesPanel/Window/" + part);
        ASSERT_NE(go, nullptr) << part;
        go->GetComponent<engine::Button>()->Press();
    }
    // Opens and commits a saved game with these bytes.
    void WriteSave(const std::string& name, const std::string& bytes) {
        std::optional<SavedGame> opened;
        games().savedGames().OpenByName(name, ReadSource::CacheOrNetwork, ConflictRule::LongestPlaytime,
                                        [&](RequestStatus, const SavedGame& g) { opened = g; });
        Step();
        ASSERT_TRUE(opened && opened->open);
        bool done = false;
        games().savedGames().Commit(*opened, {.description = "about " + name, .coverPng = {}, .playedMilliseconds = {}},
                                    std::vector<uint8_t>(bytes.begin(), bytes.end()),
                                    [&](RequestStatus s, const SavedGame&) { done = s == RequestStatus::Success; });
        Step();
        ASSERT_TRUE(done);
    }
};

TEST_F(GamesServiceTest, ASignInAnswersInTheNextFrameAndIsKeptInTheFolder) {
    std::optional<bool> result;
    games().SignIn([&](bool ok) { result = ok; });
    EXPECT_FALSE(result);
    EXPECT_FALSE(games().IsSignedIn());
    Step();
    EXPECT_EQ(result, true);
    EXPECT_TRUE(games().IsSignedIn());
    EXPECT_EQ(Table("player.json")["signedIn"], true);
    games().SignOut();
    EXPECT_FALSE(games().IsSignedIn());
    EXPECT_EQ(Table("player.json")["signedIn"], false);
}

TEST_F(GamesServiceTest, ScriptedFailuresAndASignedOutPlayerAreRefused) {
    GamesService::outcomes().signIn = false;
    std::optional<bool> signIn, score;
    games().SignIn([&](bool ok) { signIn = ok; });
    Step();
    EXPECT_EQ(signIn, false);
    games().SubmitScore("board", 5, [&](bool ok) { score = ok; });
    Step();
    EXPECT_EQ(score, false);
    EXPECT_TRUE(Table("leaderboards.json").is_null());
}

TEST_F(GamesServiceTest, ScoresKeepTheBestAndAchievementsTheirUnlockAndSteps) {
    SignIn();
    int answers = 0;
    auto count = [&](bool ok) { answers += ok; };
    games().SubmitScore("coins", 300, count);
    games().SubmitScore("coins", 120, count);
    games().UnlockAchievement("first", count);
    games().IncrementAchievement("steps", 5, count);
    games().IncrementAchievement("steps", 5, count);
    EXPECT_EQ(answers, 0);
    Step();
    EXPECT_EQ(answers, 5);
    auto boards = Table("leaderboards.json");
    EXPECT_EQ(boards["coins"]["best"], 300);
    EXPECT_EQ(boards["coins"]["last"], 120);
    auto achievements = Table("achievements.json");
    EXPECT_EQ(achievements["first"]["unlocked"], true);
    EXPECT_EQ(achievements["steps"]["steps"], 10);
}

TEST_F(GamesServiceTest, ASavedGameIsWrittenAndReadBack) {
    SignIn();
    WriteSave("Autosaved", "payload bytes");
    std::optional<SavedGame> opened;
    games().savedGames().OpenByName("Autosaved", ReadSource::CacheOrNetwork, ConflictRule::LongestPlaytime,
                                    [&](RequestStatus, const SavedGame& g) { opened = g; });
    Step();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->description, "about Autosaved");
    EXPECT_FALSE(opened->lastModified.empty());
    std::vector<uint8_t> bytes;
    games().savedGames().ReadData(*opened, [&](RequestStatus s, const std::vector<uint8_t>& d) {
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
    games().savedGames().OpenByName("../escape", ReadSource::CacheOrNetwork, ConflictRule::LongestPlaytime, keep);
    games().savedGames().OpenByName("", ReadSource::CacheOrNetwork, ConflictRule::LongestPlaytime, keep);
    SavedGame notOpened;
    notOpened.fileName = "Autosaved";
    games().savedGames().Commit(notOpened, {}, {1, 2}, keep);
    Step();
    EXPECT_EQ(got, (std::vector<RequestStatus>{RequestStatus::BadInputError, RequestStatus::BadInputError,
                                               RequestStatus::BadInputError}));
    EXPECT_FALSE(std::filesystem::exists(GamesService::Folder() / "saves" / "Autosaved.data"));
    games().SignOut();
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
    ASSERT_NE(engine::GameObject::Find("GamesServicesPanel/Window/Row1"), nullptr);

    // A second picker while one is open is refused.
    std::optional<PickerStatus> second;
    games().savedGames().ShowPicker("again", 4, false, false, [&](PickerStatus s, const SavedGame&) { second = s; });
    Step();
    EXPECT_EQ(second, PickerStatus::PickerBusy);
    EXPECT_FALSE(status);

    auto* row = engine::GameObject::Find("GamesServicesPanel/Window/Row0");
    std::string label = row->transform()->Find("Label")->gameObject()->GetComponent<engine::Text>()->text;
    Press("Row0");
    EXPECT_FALSE(status) << "answered inside the press";
    Step();
    ASSERT_EQ(status, PickerStatus::GameSelected);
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
    engine::Destroy(engine::GameObject::Find("GamesServicesPanel"));
    Step(2);
    EXPECT_EQ(got, (std::vector<PickerStatus>{PickerStatus::ClosedByPlayer, PickerStatus::ClosedByPlayer}));
}

} // namespace
