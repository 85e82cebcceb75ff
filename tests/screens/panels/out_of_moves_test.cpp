// The out-of-moves panel: one opening per loss, its price by opening, the revive of every kind of
// loss, the close that resumes or fails the level, and the failed panel's replay.
#include "screens/panels/PlayPanelsFixture.h"

#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "board/pieces/Overlays.h"
#include "data/settings/ConfigureGame.h"
#include "engine/Prefs.h"
#include "screens/panels/BoardRevive.h"
#include "screens/panels/UIFailed.h"
#include "screens/panels/UIOutOfMove.h"
#include "screens/panels/UIWin.h"

#include <algorithm>

using namespace screenstest;

namespace {

// Produces losses without playing swaps: the tests write the board's moves, time and bomb state
// directly, then call the panel's own entry points and let its delays run.
class OutOfMovesTest : public PlayPanelsFixture {
protected:
    // Sets the moves, shows the panel and waits past its opening delay, so the caller gets it in
    // phase Open. For a timed or time bomb loss, set those board fields before calling, because
    // the panel is shown in here. Each call after a revive counts as a further opening and raises
    // the price.
    UIOutOfMove* OpenAfterLoss(int movesLeft = 0) {
        board->SetMoveLeft(movesLeft);
        UIOutOfMove* out = PanelOf<UIOutOfMove>();
        EXPECT_NE(out, nullptr);
        out->Show();
        StepSeconds(UIOutOfMove::kOpenDelay + 1.0f);
        EXPECT_EQ(out->phase(), UIOutOfMove::Phase::Open);
        return out;
    }
    // OnClose only starts the close. Whether the level resumes or fails shows once it has run, so
    // checks on the outcome belong after this wait.
    void CloseAndSettle(UIOutOfMove* out) {
        out->OnClose();
        StepSeconds(1.5f);
    }
};

TEST(OutOfMovesRulesTest, PriceBySkipRuleAndBand) {
    // The first opening costs the base price and each later one adds the step: opening 4 is 900 +
    // 3 * 300 = 1800.
    EXPECT_EQ(UIOutOfMove::PriceOfOpening(1, 900, 300), 900);
    EXPECT_EQ(UIOutOfMove::PriceOfOpening(2, 900, 300), 1200);
    EXPECT_EQ(UIOutOfMove::PriceOfOpening(4, 900, 300), 1800);
    EXPECT_FALSE(UIOutOfMove::SkipShown(9, -1)) << "-1 never shows the skip";
    // The second argument is the first opening that shows the skip: 2 is still below 3, and 3
    // itself counts.
    EXPECT_FALSE(UIOutOfMove::SkipShown(2, 3));
    EXPECT_TRUE(UIOutOfMove::SkipShown(3, 3));
    // A band includes its upper bound, so 500 belongs to the first band and 501 to the next. A
    // value past the last band gives an empty string.
    EXPECT_EQ(UIOutOfMove::DifficultyBand(500), "0_TO_500");
    EXPECT_EQ(UIOutOfMove::DifficultyBand(501), "500_TO_1000");
    EXPECT_EQ(UIOutOfMove::DifficultyBand(3001), "");
}

TEST_F(OutOfMovesTest, TheReviveMatrixReturnsAPlayableBoardOfTheLossesKind) {
    PlayLevel(2, 9);
    // What a revive adds depends on the loss. Timed levels gain 20 seconds (0 becomes 20, 7
    // becomes 27) and no moves. Untimed levels gain 5 moves only when none are left, so a bomb
    // with 3 moves remaining keeps 3. `timeAfter` is compared on timed cases alone.
    struct Case {
        const char* name;
        bool timed, bomb;
        int moves, time;
        int movesAfter, timeAfter;
    } cases[] = {
        {"moves", false, false, 0, 0, 5, 0},
        {"timed", true, false, 0, 0, 0, 20},
        {"time bomb with moves left", false, true, 3, 0, 3, 0},
        {"time bomb on the last move", false, true, 0, 0, 5, 0},
        {"timed with a time bomb", true, true, 0, 7, 0, 27},
    };
    // The cases share one board, so each writes the mode, bomb, moves, time and state itself; a
    // field left out would carry over from the case before.
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        board->timeMode = c.timed;
        board->SetTimeBombTimeOver(c.bomb);
        board->SetMoveLeft(c.moves);
        board->SetTimeLeft(c.time);
        // Starts from the failed state so that the return to WaitUserSwap below has to come from
        // Revive.
        board->state = GameState::GameFailed;
        ASSERT_TRUE(boardrevive::Lost(*board));
        boardrevive::Revive(*board);
        EXPECT_FALSE(boardrevive::Lost(*board)) << "the close resumes the level";
        EXPECT_FALSE(board->TimeBombTimeOver());
        EXPECT_EQ(board->MoveLeft(), c.movesAfter);
        if (c.timed) {
            EXPECT_EQ(board->TimeLeft(), c.timeAfter);
        }
        EXPECT_EQ(board->state, GameState::WaitUserSwap);
    }
    // The last case leaves the board timed.
    board->timeMode = false;
}

TEST_F(OutOfMovesTest, TwoReportsOfOneLossOpenThePanelOnce) {
    PlayLevel(2, 9);
    board->SetMoveLeft(0);
    UIOutOfMove* out = PanelOf<UIOutOfMove>();
    // Both entries are called in the same frame, before the opening delay has passed, so the
    // second report meets a panel that is still on its way to Open.
    out->Show();
    out->ShowNoMoreTime();
    StepSeconds(UIOutOfMove::kOpenDelay + 1.0f);
    EXPECT_EQ(out->phase(), UIOutOfMove::Phase::Open);
    EXPECT_EQ(out->outOfMoveTime, 1);
    // A second counted opening would have raised this to the base price plus one step.
    EXPECT_EQ(out->currentPrice, ConfigureGame::Instance->iReplayPrice);
}

TEST_F(OutOfMovesTest, TheMovesEntryMarksTheFailureReportedOnTheBoardForTheRestOfThePlay) {
    PlayLevel(2, 9);
    UIOutOfMove* out = PanelOf<UIOutOfMove>();
    ASSERT_NE(out, nullptr);
    EXPECT_FALSE(board->alreadyAnalyticsLevelFailed) << "a play starts unmarked";
    board->SetMoveLeft(0);
    // The time entry has to come first: once Show has set the mark, nothing could tell whether
    // this entry sets it as well.
    out->ShowNoMoreTime();
    EXPECT_FALSE(board->alreadyAnalyticsLevelFailed) << "the time entry alone marks nothing";
    // The panel is already opening from the call above, yet this entry must still set the mark.
    out->Show();
    EXPECT_TRUE(board->alreadyAnalyticsLevelFailed);
    StepSeconds(UIOutOfMove::kOpenDelay + 1.0f);
    ASSERT_EQ(out->phase(), UIOutOfMove::Phase::Open);
    // Exactly the price of this opening, so the revive can be paid from the purse.
    Data().SetCoinCount(out->currentPrice);
    out->OnReviveButton();
    StepSeconds(1.5f);
    EXPECT_GT(board->MoveLeft(), 0) << "revived";
    EXPECT_TRUE(board->alreadyAnalyticsLevelFailed) << "a revive does not take the report back";
}

TEST_F(OutOfMovesTest, APaidReviveTakesThePriceOfItsOpeningAndResumes) {
    PlayLevel(2, 9);
    const int price = ConfigureGame::Instance->iReplayPrice, next = ConfigureGame::Instance->iReplayPriceNext;
    // The first opening costs `price` and the second `price + next`, so the purse reaches exactly
    // 0 after two revives and the third has nothing to draw on.
    Data().SetCoinCount(price + price + next);  // exactly the first two openings
    UIOutOfMove* out = OpenAfterLoss();
    EXPECT_EQ(out->textPirce->text, std::to_string(price));
    out->btnBuy->Press();
    StepSeconds(1.5f);
    EXPECT_EQ(Data().CoinCount(), price + next);
    EXPECT_EQ(board->MoveLeft(), 5);
    EXPECT_EQ(out->phase(), UIOutOfMove::Phase::Hidden) << "the level goes on";
    EXPECT_FALSE(PanelOf<UIFailed>()->gameObject()->activeSelf());

    out = OpenAfterLoss();
    // The count of openings survives a revive; it does not start again while the same play goes
    // on.
    EXPECT_EQ(out->currentPrice, price + next);
    out->btnBuy->Press();
    StepSeconds(1.5f);
    EXPECT_EQ(Data().CoinCount(), 0);

    out = OpenAfterLoss();
    EXPECT_EQ(out->currentPrice, price + 2 * next);
    // The purse is 0 and the price is now `price + 2 * next`. The press must leave both the loss
    // and the open panel as they were, so the player can still choose after the coins offer.
    out->btnBuy->Press();  // too few coins: the store, no revive
    Step(2);
    EXPECT_EQ(board->MoveLeft(), 0);
    EXPECT_EQ(out->phase(), UIOutOfMove::Phase::Open);
    EXPECT_EQ(CountObjectsWith("FreeCoinByVideo(Clone)"), 1) << "the coins offer";
}

TEST_F(OutOfMovesTest, ClosingWithoutAReviveOpensTheFailedPanelAndReplayReadsTheLevelAgain) {
    PlayLevel(2, 9);
    // Read before the loss, since the life is taken on the way to the failed panel.
    const int lives = Data().gameData.lifeAmount;
    UIOutOfMove* out = OpenAfterLoss();
    CloseAndSettle(out);
    UIFailed* failed = PanelOf<UIFailed>();
    EXPECT_TRUE(failed->gameObject()->activeSelf());
    EXPECT_EQ(out->phase(), UIOutOfMove::Phase::Done);
    EXPECT_EQ(Data().gameData.lifeAmount, lives - 1);
    auto prog = Progressions();
    ASSERT_FALSE(prog.empty());
    // Events are kept oldest first, so back() is the one this loss has just written.
    EXPECT_EQ(prog.back().value("event", ""), "Fail");
    EXPECT_EQ(prog.back().value("progression01", ""), "LOSE_LEVEL_2");

    // Taken before the press, so the last check asks about the board that was lost and not about
    // whichever board is current by then.
    engine::Ref<Board> old(board);
    failed->btnReplay->Press();
    Step(2);
    EXPECT_NE(Panel(UIType::LevelInfo), nullptr) << "the pre-level panel over the board";
    EXPECT_FALSE(old->enabled()) << "the old board left before the level was read again";
}

TEST_F(OutOfMovesTest, TheSkipButtonFromItsOpeningPassesTheLevelWithThreeStars) {
    PlayLevel(4, 4);
    // Puts the skip at the second opening, which is why the test has to pay for one revive first.
    ConfigureGame::Instance->iMinRevive_ShowSkipButton = 2;
    const int price = ConfigureGame::Instance->iReplayPrice;
    // Enough for one revive and nothing more: the purse is empty when the skip is pressed, so the
    // final coin count can come only from the win.
    Data().SetCoinCount(price);
    UIOutOfMove* out = OpenAfterLoss();
    EXPECT_FALSE(out->btnSkipLevel->gameObject()->activeSelf()) << "not at the first opening";
    out->btnBuy->Press();
    StepSeconds(1.5f);
    ASSERT_EQ(out->phase(), UIOutOfMove::Phase::Hidden);
    out = OpenAfterLoss();
    ASSERT_TRUE(out->btnSkipLevel->gameObject()->activeSelf()) << "from the second opening";
    // A score of 0 rules out stars earned by points, so the three recorded below must come from
    // the skip.
    board->SetScore(0);
    const int chest = Data().PlayerStarTaskData().currentStar;
    out->btnSkipLevel->Press();
    StepSeconds(1.5f);
    EXPECT_EQ(board->state, GameState::GameWin);
    EXPECT_TRUE(board->stopTimer);
    EXPECT_EQ(out->phase(), UIOutOfMove::Phase::Done);
    EXPECT_FALSE(out->gameObject()->activeSelf());
    EXPECT_FALSE(PanelOf<UIFailed>()->gameObject()->activeSelf()) << "a pass is no loss";
    EXPECT_TRUE(PanelOf<UIWin>()->gameObject()->activeSelf());
    const auto& stars = Data().gameData.levelStarList;
    ASSERT_GE(stars.size(), 4u);
    // The list is zero-based: index 3 is level 4.
    EXPECT_EQ(stars[3], 3) << "three stars, not those of a score of 0";
    EXPECT_EQ(Data().PlayerStarTaskData().currentStar, chest + 3);
    EXPECT_EQ(Data().LevelProgress(), 5);
    EXPECT_EQ(Data().CoinCount(), PanelOf<UIWin>()->coinsWon()) << "the revive's price was paid, the skip is free";
    auto design = DesignEvents();
    // The event ends in the stored revive count for level 4, read with a default of 1 when no
    // count is stored. The expected text is built from the same preference so that it follows the
    // stored value.
    const std::string skip = "LEVEL_VER_" + ConfigureGame::Instance->strLEVEL_VERSION + ":SKIP_LEVEL:Level_4:CountTime_" +
                             std::to_string(engine::Prefs::GetInt("REVIVE_LEVEL_4", 1));
    EXPECT_EQ(std::count(design.begin(), design.end(), skip), 1) << skip;
}

// No move exists and no reshuffle can change the board: every piece is under a lock.
void HoldEveryPiece(Board* board) {
    // Cells that are absent, hold no piece or already have a lock are passed over, so an existing
    // lock is not replaced. The new lock is both parented to its cell and set as the cell's
    // `lockScript`.
    for (auto& cell : board->nodes) {
        if (!cell || !cell->item() || cell->lockScript) continue;
        Lock* lock = engine::GameObject::Create("Lock", cell->transform())->AddComponent<Lock>();
        lock->type = LockType::Lock1;
        cell->lockScript = engine::Ref<Lock>(lock);
    }
}

struct DeadBoardCase {
    const char* name;
    int moves;  // 0: the moves ran out on that board; otherwise the turn's end finds it dead
};
// Keeps the loss helpers of OutOfMovesTest and adds the parameter, so one test body covers both
// ways of reaching a dead board.
class DeadBoardTest : public OutOfMovesTest, public ::testing::WithParamInterface<DeadBoardCase> {};

TEST_P(DeadBoardTest, ABoardNoMoveCanHelpEndsTheLevelWithoutOfferingARevive) {
    // Videos are made available here and coins are plentiful below, so a missing offer cannot be
    // put down to the player having no means to revive.
    ads->fill = true;
    PlayLevel(2, 9);
    StepSeconds(1.0f);
    ASSERT_TRUE(AdmobManager::CheckVideoAdsAvailable());
    // The locks are added to a board at rest; pieces still moving could change which cells hold
    // one.
    ASSERT_TRUE(board->IsBoardStill());
    Data().SetCoinCount(100000);
    const int lives = Data().gameData.lifeAmount;
    HoldEveryPiece(board);
    board->SetMoveLeft(GetParam().moves);
    // With 5 moves left nothing has ended yet, so a match search is run to bring the turn to its
    // end. With 0 the spent moves are the loss, and the board is left to find it by itself.
    if (GetParam().moves > 0) board->FindMatches();  // a turn ends on the held board
    UIOutOfMove* out = PanelOf<UIOutOfMove>();
    UIFailed* failed = PanelOf<UIFailed>();
    bool offered = false;
    // Steps one frame at a time, up to 720, and stops once the failed panel shows. The phase is
    // sampled after every frame, so even a brief opening of the offer is noticed.
    for (int i = 0; i < 60 * 12 && !failed->gameObject()->activeSelf(); ++i) {
        Step(1);
        offered = offered || out->phase() == UIOutOfMove::Phase::Open;
    }
    ASSERT_TRUE(failed->gameObject()->activeSelf()) << "the level ends";
    EXPECT_FALSE(offered) << "no revive is offered";
    EXPECT_FALSE(out->gameObject()->activeSelf());
    EXPECT_TRUE(board->deadBoard);
    EXPECT_EQ(board->state, GameState::GameFailed);
    auto* why = failed->transform()->Find("Content/TextFail")->GetComponent<engine::Text>();
    EXPECT_EQ(why->text, UIFailed::kNoMoveText);
    // Lets later effects arrive before the counts are read: a second loss, a payment or a video in
    // this time would show up in the checks below.
    StepSeconds(3.0f);
    EXPECT_EQ(Data().CoinCount(), 100000) << "no coin spent";
    EXPECT_EQ(ads->ShowsOf(sdk::ads::AdFormat::Rewarded), 0) << "no video watched";
    EXPECT_EQ(Data().gameData.lifeAmount, lives - 1) << "one loss";
    EXPECT_EQ(out->phase(), UIOutOfMove::Phase::Done);
}

// The last argument turns the case name into the test's suffix. GoogleTest requires such names to
// be unique and made of letters, digits and underscores, which is why they have no spaces.
INSTANTIATE_TEST_SUITE_P(Losses, DeadBoardTest,
                         ::testing::Values(DeadBoardCase{"MovesLeft", 5}, DeadBoardCase{"MovesSpent", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OutOfMovesTest, AVideoReviveAfterThePanelClosedRevivesNothing) {
    ads->fill = true;
    PlayLevel(2, 9);
    StepSeconds(1.0f);
    UIOutOfMove* out = OpenAfterLoss();
    ASSERT_TRUE(out->btnReviveVideo->gameObject()->activeSelf());
    out->btnReviveVideo->Press();
    // Reports opened, reward and closed from the network's thread, then runs two seconds, so the
    // reward has been handled on the main thread by the next line.
    FinishVideo(true);
    EXPECT_EQ(board->MoveLeft(), 5) << "the video revive";
    StepSeconds(1.5f);
    EXPECT_EQ(out->phase(), UIOutOfMove::Phase::Hidden);
}

} // namespace

// The panel offers what its revive will give on this loss, no more: moves on a level of moves,
// seconds on a timed level, a defused bomb after a time bomb (with moves when none are left).
TEST_F(OutOfMovesTest, ThePanelSaysWhatItsReviveGives) {
    struct Case {
        const char* name;
        bool timed, bomb;
        int moves;
        const char* offer;
    } cases[] = {
        {"moves", false, false, 0, "+5 moves"},
        {"timed", true, false, 0, "+20 seconds"},
        {"time bomb with moves left", false, true, 3, "The bomb is defused: play on"},
        {"time bomb on the last move", false, true, 0, "The bomb is defused, +5 moves"},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        // The level is opened afresh for each case, so every one is the first opening on its own
        // board.
        PlayLevel(2, 9);
        board->timeMode = c.timed;
        // The kind of loss has to be in place before OpenAfterLoss, which sets the moves and shows
        // the panel at once.
        board->SetTimeBombTimeOver(c.bomb);
        board->SetTimeLeft(0);
        UIOutOfMove* out = OpenAfterLoss(c.moves);
        ASSERT_TRUE(out && out->textReviveOffer);
        EXPECT_EQ(out->textReviveOffer->text, c.offer);
        // The right text on a hidden label would tell the player nothing, so its parents must be
        // active too.
        EXPECT_TRUE(out->textReviveOffer->gameObject()->activeInHierarchy());
        board->timeMode = false;
    }
}

TEST(FailedTextTest, TheFailedPanelSaysWhatEndedTheLevelAndWhatWasLeft) {
    // The bomb is decided first, whatever is left: 12 to go still gives the bomb's text. Then 0 to
    // 3 left counts as close, with the number named from 1 on, and the clock makes no difference
    // there. From 4 on the text names what ran out, moves or time.
    struct Case {
        bool bomb, timed;
        int left;
        const char* text;
    } cases[] = {
        {true, false, 12, "A time bomb went off! Try it again."},
        {false, false, 0, "So close! Try it again."},
        {false, false, 1, "So close! Only 1 to go."},
        {false, true, 3, "So close! Only 3 to go."},
        {false, false, 4, "Out of moves with 4 to go. Try it again."},
        {false, true, 25, "Out of time with 25 to go. Try it again."},
    };
    for (auto c : cases) EXPECT_EQ(UIFailed::FailText(c.bomb, c.timed, c.left), c.text) << c.left;
}

// Through the real path: a level lost with its targets far from met does not say "So close!".
TEST_F(OutOfMovesTest, TheFailedPanelCountsWhatTheTargetsStillWant) {
    PlayLevel(2, 9);
    int left = 0;
    // No move has been made, so the targets still want their full amounts and the sum is what the
    // failed panel should count. Null entries and amounts of 0 or less add nothing.
    for (const auto& t : LevelLoader::Instance->gameTargetData)
        if (t && t->amount > 0) left += t->amount;
    // With 3 or fewer left the panel would use its "So close!" text and the comparison below would
    // not apply.
    ASSERT_GT(left, 3);
    UIOutOfMove* out = OpenAfterLoss();
    CloseAndSettle(out);
    UIFailed* failed = PanelOf<UIFailed>();
    ASSERT_TRUE(failed->gameObject()->activeSelf());
    ASSERT_TRUE(failed->textFail);
    EXPECT_EQ(failed->textFail->text, "Out of moves with " + std::to_string(left) + " to go. Try it again.");
}
