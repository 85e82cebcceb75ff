// The win panel: what a won level books (stars, progress, world, best score, coins, events), the
// x2 video, the rating prompt and the single quit back to the map.
#include "screens/panels/PlayPanelsFixture.h"

#include "data/settings/ConfigureGame.h"
#include "engine/Prefs.h"
#include "engine/input/Input.h"
#include "foundation/ui/FloatCoin.h"
#include "screens/panels/UIWin.h"
#include "screens/map/LevelSelectSceneController.h"

#include <algorithm>

using namespace screenstest;

namespace {

// A level is started, given a score and won by showing the win panel, and the tests then compare
// the saved data, preferences, coins and recorded events with their values before the win. Showing
// the panel does the booking, so the score and any preset counters must be in place first. Leaving
// is checked separately: the quit leads back to the map and may show an interstitial, which a paid
// x2 video or the rating prompt suppresses. The star and rating rules are also tested alone, as
// plain functions without a scene.
class WinPanelTest : public PlayPanelsFixture {
protected:
    UIWin* Win(int score) {
        board->SetScore(score);
        UIWin* win = PanelOf<UIWin>();
        EXPECT_NE(win, nullptr);
        if (win) win->Show();
        Step(1);
        return win;
    }
    // Levels count from 1 and the list from 0, so level 5 is entry 4. A list too short to hold the
    // level reads as 0 stars.
    int StoredStars(int level) const {
        auto& s = GameDataManager::Instance->gameData.levelStarList;
        return s.size() >= static_cast<size_t>(level) ? s[static_cast<size_t>(level - 1)] : 0;
    }
};

TEST(WinRulesTest, StarsComeFromTheScoreAgainstTheLevelsStarScores) {
    // A mark counts as reached when the score equals it: 1999 earns one star and 2000 earns two.
    struct Case { int score, stars; } cases[] = {{0, 0}, {999, 0}, {1000, 1}, {1999, 1}, {2000, 2}, {3000, 3}, {99999, 3}};
    for (auto c : cases) EXPECT_EQ(UIWin::StarsForScore(c.score, 1000, 2000, 3000), c.stars) << c.score;
    // 500 is above a first mark of 0, so a bare comparison would give a star.
    EXPECT_EQ(UIWin::StarsForScore(500, 0, 2000, 3000), 0) << "a mark that is not set earns nothing";
}

TEST(WinRulesTest, TheRatingPromptRule) {
    // The call below fixes the minimum level at 20, the interval at 8 wins and the limit at 5
    // ratings. Thus {1, 21, 16, 4} is due: 21 is above 20, 16 is a multiple of 8 and 4 is below 5.
    struct Case { int model, level, won, rated; bool shown, due; } cases[] = {
        {1, 21, 8, 0, false, true},   {1, 20, 8, 0, false, false},  // above the minimum level only
        {1, 21, 7, 0, false, false},  {1, 21, 16, 4, false, true},  // every 8th win of the run
        {1, 21, 8, 5, false, false},                                // pressed "yes" 5 times
        {1, 21, 8, 0, true, false},   {0, 21, 8, 0, true, true},    // once per run with model 1 only
        {2, 21, 8, 0, false, false},                                // other models never
    };
    for (auto c : cases)
        EXPECT_EQ(UIWin::RatePromptDue(c.model, c.level, c.won, c.rated, 20, 8, 5, c.shown), c.due)
            << c.model << " " << c.level << " " << c.won << " " << c.rated << " " << c.shown;
    // An interval of 0 needs its own check, since a remainder by 0 is undefined.
    EXPECT_FALSE(UIWin::RatePromptDue(1, 21, 0, 0, 20, 0, 5, false)) << "a setting of 0 never shows it";
}

TEST_F(WinPanelTest, WinningTheNewestLevelBooksItAll) {
    // Level and progress are both 5, so this is the newest level and the win moves the progress to
    // 6.
    PlayLevel(5, 5);
    const int coins = Data().CoinCount();
    board->star = 0;  // the score bar has not caught up
    // The score equals the second mark exactly, so two stars are due although the board's own
    // count was just set to 0.
    UIWin* win = Win(board->iScoreStar2);
    EXPECT_EQ(board->star, 2);
    EXPECT_EQ(StoredStars(5), 2) << "the stars of the score, not of the bar";
    EXPECT_EQ(Data().LevelProgress(), 6);
    EXPECT_EQ(engine::Prefs::GetInt("BEST_LEVEL_5", 0), board->iScoreStar2);
    EXPECT_TRUE(win->objHighScore->activeSelf());
    EXPECT_FALSE(win->objNormalScore->activeSelf());
    EXPECT_EQ(Data().CoinCount(), coins + win->coinsWon());
    EXPECT_EQ(win->txLevel->text, "Level 5");
    auto prog = Progressions();
    ASSERT_FALSE(prog.empty());
    EXPECT_EQ(prog.back().value("event", ""), "Complete");
    EXPECT_EQ(prog.back().value("progression01", ""), "WIN_LEVEL_5");
    EXPECT_EQ(prog.back().value("progression02", ""), "_STAR_2");
    // The count of wins in this run goes from 0 to 1; the rating prompt depends on this counter.
    EXPECT_EQ(ConfigureGame::Instance->m_iNumLevelPlayed, 1);
    // The star sequence ends with the quit button.
    EXPECT_FALSE(win->btnQuit->gameObject()->activeSelf());
    StepSeconds(2.0f);
    EXPECT_TRUE(win->btnQuit->gameObject()->activeSelf());
}

TEST_F(WinPanelTest, APassBooksItsThreeStarsWhateverTheScore) {
    PlayLevel(5, 5);
    const int chest = Data().PlayerStarTaskData().currentStar;
    // A score of 0 earns no star by the score rule, so the three stars below can come only from
    // the pass.
    board->SetScore(0);
    // The pass opens the win panel by itself, so the helper that sets a score and shows the panel
    // is not used.
    board->OneKeyPassGame();
    Step(1);
    UIWin* win = PanelOf<UIWin>();
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->gameObject()->activeSelf());
    EXPECT_EQ(board->star, 3);
    EXPECT_EQ(StoredStars(5), 3);
    EXPECT_EQ(Data().PlayerStarTaskData().currentStar, chest + 3) << "the star chest";
    auto prog = Progressions();
    ASSERT_FALSE(prog.empty());
    EXPECT_EQ(prog.back().value("progression02", ""), "_STAR_3");
    EXPECT_EQ(Data().LevelProgress(), 6);
}

TEST_F(WinPanelTest, AnOlderLevelKeepsTheProgressAndAnEqualScoreIsNoNewBest) {
    PlayLevel(3, 9);
    // The stored best equals the score to come: a new best must be strictly higher, so the normal
    // score display is expected.
    engine::Prefs::SetInt("BEST_LEVEL_3", 1500);
    const int coins = Data().CoinCount();
    UIWin* win = Win(1500);
    EXPECT_EQ(Data().LevelProgress(), 9);
    EXPECT_EQ(engine::Prefs::GetInt("BEST_LEVEL_3", 0), 1500);
    EXPECT_FALSE(win->objHighScore->activeSelf());
    EXPECT_TRUE(win->objNormalScore->activeSelf());
    EXPECT_EQ(Data().CoinCount(), coins + win->coinsWon()) << "the purse is still paid";
}

TEST_F(WinPanelTest, Level300OpensTheNextWorld) {
    UseLevelCount(3000);
    NotFirstLaunch();
    Open("Splash");
    Data().SetBigLevelGroupIndex(0);
    Data().SetSmallLevelGroupIndex(11);
    // Progress 300 makes level 300 the newest one, which the win needs in order to move on to 301
    // and into the next group.
    PlayLevel(1, 300);
    LevelLoader::Instance->level = 300;  // the board of level 1 stands for level 300
    Win(100);
    EXPECT_EQ(Data().LevelProgress(), 301);
    EXPECT_EQ(Data().bigLevelGroupIndex(), 1);
    EXPECT_EQ(Data().smallLevelGroupIndex(), 0);
    // The new world's level chests are booked with it.
    ASSERT_EQ(Data().PlayerLevelTaskData().size(), 30u);
    // The targets lie 20 levels apart: entry 15 is 16 * 20 = 320, the first beyond level 300, and
    // the last of the 30 is 30 * 20 = 600.
    EXPECT_EQ(Data().PlayerLevelTaskData()[15].targetLevel, 320);
    EXPECT_EQ(Data().PlayerLevelTaskData().back().targetLevel, 600);
}

TEST_F(WinPanelTest, TheOpenCountRisesOncePerRun) {
    engine::Prefs::SetInt("OPEN_GAME_COUNT", 4);
    PlayLevel(2, 9);
    Win(100);
    EXPECT_EQ(engine::Prefs::GetInt("OPEN_GAME_COUNT", 0), 5);
    // A second win in the same run: the count went from 4 to 5 with the first and must stay there.
    PlayLevel(3, 9);
    Win(100);
    EXPECT_EQ(engine::Prefs::GetInt("OPEN_GAME_COUNT", 0), 5);
    EXPECT_EQ(Progressions().back().value("progression03", ""), "OPEN_GAME_COUNT_5");
}

TEST_F(WinPanelTest, X2DoublesThePurseAndSparesTheInterstitial) {
    ads->fill = true;
    PlayLevel(2, 9);
    // The minimum level for full-screen ads is lowered to 1 so that level 2 passes it; otherwise
    // the missing interstitial at the end would prove nothing.
    ConfigureGame::Instance->iMinLevel_ShowAdsFull = 1;
    StepSeconds(1.0f);
    ASSERT_TRUE(AdmobManager::CheckVideoAdsAvailable());
    // Read before the win, so the later sum covers both payments: the purse of 20 booked by the
    // win and another 20 for the video, 40 in all.
    const int coins = Data().CoinCount();
    UIWin* win = Win(100);
    const int purse = win->coinsWon();
    ASSERT_EQ(purse, 20);
    // Pressed at once, before the flying counter shows the purse: the purse still counts.
    ASSERT_TRUE(win->btnWatchVideo->gameObject()->activeSelf());
    win->btnWatchVideo->Press();
    FinishVideo(true);
    StepSeconds(3.0f);
    EXPECT_EQ(Data().CoinCount(), coins + 2 * purse);
    EXPECT_EQ(win->floatCoin->GetCurrentNumber(), 2 * purse);
    EXPECT_EQ(coinLabel->text, std::to_string(2 * purse)) << "the top bar's coin label";
    EXPECT_FALSE(win->btnWatchVideo->gameObject()->activeSelf());
    const int before = InterstitialShows();
    // The press is sent straight to the hidden button, so the panel itself must refuse it; the
    // count of rewarded videos stays at 1.
    win->btnWatchVideo->Press();  // tried once: nothing more
    EXPECT_EQ(ads->ShowsOf(sdk::ads::AdFormat::Rewarded), 1);
    win->OnQuit();
    Step(2);
    EXPECT_EQ(InterstitialShows(), before) << "no interstitial after a paid x2";
    auto design = DesignEvents();
    EXPECT_EQ(std::count(design.begin(), design.end(), "WatchVideoX2_AtMenuWin_success:Level_2"), 1);
}

TEST_F(WinPanelTest, AFailedX2PaysNothingAndTheQuitShowsTheInterstitial) {
    ads->fill = true;
    PlayLevel(2, 9);
    ConfigureGame::Instance->iMinLevel_ShowAdsFull = 1;
    StepSeconds(1.0f);
    const int coins = Data().CoinCount();
    UIWin* win = Win(100);
    win->btnWatchVideo->Press();
    FinishVideo(false);
    StepSeconds(2.0f);
    EXPECT_EQ(Data().CoinCount(), coins + win->coinsWon());
    // The try is used up even though it failed, but noAd stays false, and so the quit below adds
    // one interstitial.
    EXPECT_TRUE(win->watchedVideo);
    EXPECT_FALSE(win->noAd);
    const int before = InterstitialShows();
    win->OnQuit();
    Step(2);
    EXPECT_EQ(InterstitialShows(), before + 1);
}

TEST_F(WinPanelTest, WithNoVideoTheButtonGoesAndTheQuitSitsInItsPlace) {
    // Ads are not filled in this test, so no video can be offered and the quit button takes the
    // other position.
    PlayLevel(2, 9);
    UIWin* win = Win(100);
    EXPECT_FALSE(win->btnWatchVideo->gameObject()->activeSelf());
    EXPECT_EQ(win->btnQuit->transform()->position(), win->transNoAdPos->position());
}

// (Under the x2 video the back key is the ad's: ad_cover_test.cpp.)
TEST_F(WinPanelTest, TheBackKeyQuitsOnce) {
    PlayLevel(2, 9);
    StepSeconds(1.0f);
    UIWin* win = Win(100);
    testsupport::LogCapture log;
    // Five key-down events in five frames must give a single quit; a repeated one would ask for a
    // scene while the first switch still runs, and the log would show it.
    for (int i = 0; i < 5; ++i) {  // held over several frames
        engine::Input::QueueKey(engine::KeyCode::Escape, true);
        Step(1);
    }
    engine::Input::QueueKey(engine::KeyCode::Escape, false);
    EXPECT_TRUE(win->quitting());
    EXPECT_FALSE(log.Contains("asked for while")) << "one scene switch";
    EXPECT_TRUE(GameDataManager::SceneJumpFromPlayScene);
    StepSeconds(3.0f);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "LevelSelect");
    EXPECT_NE(Panel(UIType::LevelInfo), nullptr) << "the map opens the next level's pre-level panel";
}

TEST_F(WinPanelTest, TheRatingPromptShowsOnTheEighthWinAndSparesTheInterstitial) {
    ads->fill = true;
    PlayLevel(2, 30);
    ConfigureGame::Instance->iMinLevel_ShowAdsFull = 1;
    // The board of level 2 stands for level 25, which lies above the minimum level of the rating
    // rule.
    LevelLoader::Instance->level = 25;
    // The win itself adds one, so 7 becomes the eighth win, at which the prompt is due.
    ConfigureGame::Instance->m_iNumLevelPlayed = 7;
    UIWin* win = Win(100);
    StepSeconds(1.2f);
    EXPECT_TRUE(win->objRateMenu->activeSelf());
    EXPECT_TRUE(win->noAd);
    EXPECT_TRUE(ConfigureGame::Instance->m_bIsShowRateThisSession);
    auto* rate = win->objRateMenu->GetComponent<RateOnPlaySceneDialog>();
    ASSERT_NE(rate, nullptr);
    // rfind with position 0 tests only the start of the string, so this checks the prefix and
    // leaves the rest of the address open.
    EXPECT_EQ(rate->url.rfind("market://details?id=", 0), 0u);
    rate->OnCClickBtn_Yes();
    EXPECT_EQ(engine::Prefs::GetInt("RATED_COUNT", 0), 1);
    EXPECT_FALSE(win->objRateMenu->activeSelf());
    // Ads are filled and the level gate is passed, so an unchanged count shows that the prompt
    // held the interstitial back.
    const int before = InterstitialShows();
    win->OnQuit();
    Step(2);
    EXPECT_EQ(InterstitialShows(), before);
}

} // namespace
