// Sign-in with its preference, the leaderboard posts and the achievement walks, on the desktop
// games platform.
#include "GamesFixture.h"

#include "services/games/GamesServicesPanel.h"
#include "services/games/GamesServicesPosts.h"

using engine::Prefs;
using servicestest::GamesFixture;
using sdk::games::GamesService;

namespace {

// Fixture that starts each test with a data manager, a games manager and one frame already run,
// without a sign-in. Tests change coins, stars or levels, step a frame so that the platform can
// answer, then compare the platform's JSON tables with the marks in the preferences. After
// RestartGame() they go through static members, since the two pointers belong to the earlier run.
class GamesManagerTest : public GamesFixture {
protected:
    void SetUp() override {
        GamesFixture::SetUp();
        data = CreateManager();
        games = CreateGames();
        Step();
    }
    // The achievement ids unlocked on the platform.
    std::vector<std::string> Unlocked() {
        std::vector<std::string> out;
        // The JSON needs a name of its own: items() refers to the object it is called on, which as
        // a temporary would be gone before the loop body runs.
        nlohmann::json all = Table("achievements.json");
        // The library's default object keeps its keys sorted, so the ids come out in alphabetical
        // order, not in the order of unlocking. An entry without an "unlocked" field, such as one
        // that has only gained steps, counts as locked.
        for (auto& [id, a] : all.items())
            if (a.value("unlocked", false)) out.push_back(id);
        return out;
    }
    // Gives -1 for a board that was never posted to, which keeps it apart from a posted score of
    // 0.
    int Best(const std::string& board) {
        nlohmann::json boards = Table("leaderboards.json");
        return boards.contains(board) ? boards[board].value("best", -1) : -1;
    }
    GameDataManager* data = nullptr;
    GooglePlayGameManager* games = nullptr;
};

TEST_F(GamesManagerTest, AFirstStartMakesNoSignInAndTheAchievementsButtonStartsOne) {
    EXPECT_TRUE(GooglePlayGameManager::isInited);
    EXPECT_EQ(GamesService::Active(), nullptr) << "no platform before a sign-in";
    EXPECT_FALSE(Prefs::HasKey("GooglePlayLogin"));
    int results = 0;
    GooglePlayGameManager::OnAction_CheckBtnOut.AddListener([&] { ++results; });
    games->callShowAchievement();
    EXPECT_TRUE(sdk::games::GamesPanel::IsOpen()) << "the screen is asked for in the same call";
    EXPECT_EQ(results, 0);
    // The sign-in result arrives a frame after the request, hence no result before this step and
    // one after it.
    Step();
    EXPECT_EQ(results, 1);
    EXPECT_TRUE(GooglePlayGameManager::IsLoggedIn());
    EXPECT_EQ(Prefs::GetInt("GooglePlayLogin"), 1);
}

TEST_F(GamesManagerTest, TheLastSignInDecidesTheNextStart) {
    // Makes the platform refuse the sign-in, so that a finished but failed attempt is what gets
    // stored.
    GamesService::outcomes().signIn = false;
    GooglePlayGameManager::Login();
    Step();
    EXPECT_FALSE(GooglePlayGameManager::IsLoggedIn());
    EXPECT_EQ(Prefs::GetInt("GooglePlayLogin"), 0);

    RestartGame();
    EXPECT_EQ(GamesService::Active(), nullptr) << "after a failed sign-in the next start makes no attempt";

    SignIn();
    EXPECT_EQ(Prefs::GetInt("GooglePlayLogin"), 1);
    RestartGame();
    // The start-up attempt also needs a frame before its result can be seen.
    Step();
    EXPECT_TRUE(GooglePlayGameManager::IsLoggedIn()) << "after a good sign-in the next start signs in by itself";
}

TEST_F(GamesManagerTest, SigningOutClearsTheNextStartsSignIn) {
    SignIn();
    games->callSignOut();
    // Signing out takes effect within the call, so no step is needed here.
    EXPECT_FALSE(GooglePlayGameManager::IsLoggedIn());
    EXPECT_EQ(Prefs::GetInt("GooglePlayLogin"), 0);
    RestartGame();
    Step();
    EXPECT_FALSE(GooglePlayGameManager::IsLoggedIn());
    EXPECT_EQ(GamesService::Active(), nullptr);
}

TEST_F(GamesManagerTest, ASecondSignInWhileOneRunsStartsNothing) {
    int results = 0;
    GooglePlayGameManager::OnAction_CheckBtnOut.AddListener([&] { ++results; });
    testsupport::LogCapture log;
    GooglePlayGameManager::Login();
    // No frame runs between these three calls, so the first sign-in is still pending when the
    // second and the leaderboard button ask for theirs. One result after three frames shows that
    // they joined no queue.
    GooglePlayGameManager::Login();
    games->callShowLeaderboard();
    Step(3);
    EXPECT_EQ(results, 1);
    EXPECT_TRUE(log.Contains("A sign-in to google play games is running already"));
}

TEST_F(GamesManagerTest, ASecondManagerRemovesItselfAndTheStartUpCheckRunsOnce) {
    SignIn();
    games->callSignOut();
    // Signing out stored 0. Setting 1 by hand means that a second start-up check, if it ran, would
    // sign the player in and be caught below.
    Prefs::SetInt("GooglePlayLogin", 1);
    GooglePlayGameManager* second = CreateGames();
    Step(2);
    EXPECT_EQ(GooglePlayGameManager::Instance.get(), games);
    EXPECT_EQ(engine::FindObjectsOfType<GooglePlayGameManager>().size(), 1u);
    // The pointer is compared but not followed, because the second manager has removed itself by
    // now.
    EXPECT_NE(second, games);
    EXPECT_FALSE(GooglePlayGameManager::IsLoggedIn()) << "no second start-up sign-in in the same run";
}

TEST_F(GamesManagerTest, CoinChangesPostTheCountAndUnlockOneAchievementAtATime) {
    SignIn();
    data->SetCoinCount(4000);
    Step();
    EXPECT_EQ(Best("leaderboard_coin"), 4000);
    EXPECT_TRUE(Unlocked().empty());

    // 4000 -> 12000 passes two thresholds; only the first is reported.
    GamesService::outcomes().achievements = false;
    // 12000 is above both 5000 and 10000. With the unlock refused, the 5000 mark stays 0 and the
    // walk does not move on to 10000.
    data->SetCoinCount(12000);
    Step();
    EXPECT_EQ(Prefs::GetInt("REACH_5000_COINS"), 0) << "a failed unlock keeps its mark at 0";
    GamesService::outcomes().achievements = true;
    // The walk looks at the present count, not at the crossing: a drop from 12000 to 11000 still
    // finds 5000 exceeded and unmarked, and reports it again.
    data->SetCoinCount(11000);  // before any confirmation the same one is due again
    Step();
    EXPECT_EQ(Unlocked(), std::vector<std::string>{"achievement_reach_5000_coins"});
    EXPECT_EQ(Prefs::GetInt("REACH_5000_COINS"), 1);
    EXPECT_EQ(Prefs::GetInt("REACH_10000_COINS"), 0);
    // With 5000 marked, 10500 makes 10000 the first one due.
    data->SetCoinCount(10500);
    Step();
    EXPECT_EQ(Prefs::GetInt("REACH_10000_COINS"), 1);
    // Falling counts are posted too, so the last value is 10500 although 12000 came before it.
    EXPECT_EQ(Table("leaderboards.json")["leaderboard_coin"]["last"], 10500);
}

TEST_F(GamesManagerTest, ThresholdsAreExceededNotReached) {
    SignIn();
    // The comparison is strict: 5000 coins and 1000 stars unlock nothing, while one more of each
    // does.
    data->SetCoinCount(5000);
    GamesServicesPosts::StarsImproved(1000);
    Step();
    EXPECT_TRUE(Unlocked().empty());
    data->SetCoinCount(5001);
    GamesServicesPosts::StarsImproved(1001);
    Step();
    EXPECT_EQ(Prefs::GetInt("REACH_5000_COINS"), 1);
    EXPECT_EQ(Prefs::GetInt("COLLECT_1000_STARS"), 1);
    EXPECT_EQ(Best("leaderboard_star"), 1001);
}

TEST_F(GamesManagerTest, ChangesWhileSignedOutPostNothingAndTheFirstOneAfterCatchesUp) {
    data->SetCoinCount(60000);
    GamesServicesPosts::StarsImproved(3000);
    GamesServicesPosts::NewestLevelWon(100);
    Step();
    EXPECT_TRUE(Table("leaderboards.json").empty());
    EXPECT_EQ(Prefs::GetInt("REACH_5000_COINS"), 0);
    SignIn();
    // One extra coin is enough to start a walk. It judges the full 60001, yet unlocks 5000 alone;
    // 10000 has to wait for another change.
    data->SetCoinCount(60001);
    Step();
    EXPECT_EQ(Prefs::GetInt("REACH_5000_COINS"), 1);
    EXPECT_EQ(Prefs::GetInt("REACH_10000_COINS"), 0) << "one per change, lowest first";
}

TEST_F(GamesManagerTest, LevelWinsAdvanceWin50ByStepsAndUnlockLevelAchievementsOnce) {
    SignIn();
    GamesServicesPosts::NewestLevelWon(30);
    Step();
    EXPECT_EQ(Table("achievements.json")["achievement_win_50_levels"]["steps"], 5);
    EXPECT_EQ(Best("leaderboard_level"), 30);
    EXPECT_FALSE(Prefs::HasKey("WIN_50")) << "the stepped achievement has no mark";
    // Level 30 added 5 steps and level 31 adds none, so the total must stay at 5.
    GamesServicesPosts::NewestLevelWon(31);
    Step();
    EXPECT_EQ(Table("achievements.json")["achievement_win_50_levels"]["steps"], 5);

    // The mark is set without an unlock on the platform. The missing entry below therefore shows
    // that the preference alone makes the walk skip it.
    Prefs::SetInt("REACH_LEVEL_100", 1);
    GamesServicesPosts::NewestLevelWon(100);
    Step();
    EXPECT_EQ(Best("leaderboard_level"), 100) << "the level is posted";
    EXPECT_FALSE(Table("achievements.json").contains("achievement_reach_level_100")) << "a marked achievement is skipped";
    // 200 also passes the threshold of 100, but that one is marked, so the walk goes on to 200.
    GamesServicesPosts::NewestLevelWon(200);
    Step();
    EXPECT_EQ(Prefs::GetInt("REACH_LEVEL_200"), 1);
}

TEST_F(GamesManagerTest, TheStarWalkTakesTheFirstUnmarkedThreshold) {
    SignIn();
    Prefs::SetInt("COLLECT_1000_STARS", 1);
    // 9500 exceeds 1000 and 2000. The first is marked, so one unlock follows, and no higher
    // threshold is touched.
    GamesServicesPosts::StarsImproved(9500);
    Step();
    EXPECT_EQ(Unlocked(), std::vector<std::string>{"achievement_collect_2000_stars"});
}

TEST_F(GamesManagerTest, TheSignOutButtonFollowsTheSignInResults) {
    engine::GameObject* panel = engine::SceneBuilder::InstantiateTemplate("Prefabs/UI/PanelGoogleServices");
    ASSERT_NE(panel, nullptr);
    Step();
    engine::GameObject* signOut = panel->transform()->Find("Content/ButtonSignOut")->gameObject();
    EXPECT_FALSE(signOut->activeSelf());
    SignIn();
    EXPECT_TRUE(signOut->activeSelf());
    // Signing out raises no sign-in result, and the button's visibility is changed by nothing
    // else.
    signOut->GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(GooglePlayGameManager::IsLoggedIn());
    EXPECT_TRUE(signOut->activeSelf()) << "only a sign-in result sets the button";

    // The panel's close button hides it; a hidden panel no longer listens.
    panel->transform()->Find("Content/ButtonClose")->gameObject()->GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(panel->activeSelf());
    // A count of 0 means that the panel removed its own listener when hidden, so a later result
    // cannot reach it.
    EXPECT_EQ(GooglePlayGameManager::OnAction_CheckBtnOut.listenerCount(), 0);
}

TEST_F(GamesManagerTest, TheRankButtonOpensTheLevelLeaderboard) {
    SignIn();
    // Posted first so that the board has a best value to show in its row.
    GamesServicesPosts::NewestLevelWon(12);
    Step();
    engine::GameObject* go = engine::GameObject::Create("BtnRank");
    auto* rank = go->AddComponent<BtnRankController>();
    rank->OnClickBtn_Rank();
    auto* line = engine::GameObject::Find("GamesServicesPanel/Window/Row0");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetComponent<engine::Text>()->text, "Your best: 12");
}

} // namespace
