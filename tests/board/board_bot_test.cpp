// No shipped level freezes. Under a stream of random legal swaps, after every swap the board
// quiets down again, and every tenth swap and at the end it becomes still (no cascade copy or
// landing scan alive, nothing falling, being destroyed or flying, the swap lock free and nobody
// inside the end of the turn). Played to its end by the bot (hint moves first, and boosters when
// the player has them), every level ends in a win or a loss, and the board's counters come back to
// rest.
#include "board/BoardFixture.h"
#include "support/BoardBot.h"

#include "board/controller/Booster.h"
#include "data/player/GameDataManager.h"

#include "engine/Random.h"
#include "engine/SceneBuilder.h"

namespace boardtest {
namespace {

class BotPlay : public BoardTest, public ::testing::WithParamInterface<int> {
protected:
    // 30 frames a second, as a slow phone runs the game: half the frames for the same game time.
    static constexpr float kBotStep = 1.0f / 30.0f;

    // The level loaded afresh with the random state at `seed`, and its board.
    Board* Fresh(uint32_t seed) {
        engine::Random::InitState(seed);
        return LoadLevel(GetParam()) ? MakeBoard() : nullptr;
    }
};

TEST_P(BotPlay, RandomLegalSwapsNeverFreezeTheBoard) {
    const int n = GetParam();
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Board* b = Fresh(seed);
        ASSERT_TRUE(b);
        Step(1);
        b->SetMoveLeft(1000);
        testsupport::BoardBot bot(*b, [this] { Step(1, kBotStep); }, kBotStep);
        StepSeconds(3, kBotStep);
        // A win part-way sets off the bonus phase with every move left, which takes a while.
        const std::string frozen = bot.PlayRandom(70, seed, 120);
        EXPECT_EQ(frozen, "") << "level " << n << " after " << bot.played << " swaps";
        EXPECT_GE(b->matchCount, 0);
        RecordProperty("swaps_seed_" + std::to_string(seed), bot.played);
        engine::Destroy(b->gameObject());
        Step(1);
    }
}

TEST_P(BotPlay, TheBotPlaysTheLevelToAWinOrALossAndTheBoardComesToRest) {
    const int n = GetParam();
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Board* b = Fresh(seed);
        ASSERT_TRUE(b);
        win->shown = 0;
        outOfMove->shown = 0;
        testsupport::BoardBot bot(*b, [this] { Step(1, kBotStep); }, kBotStep);
        const testsupport::BotRun run = bot.PlayLevel(seed);
        ASSERT_NE(run.end, testsupport::BotRun::End::Watchdog) << "level " << n << ": " << run.failure;
        if (run.end == testsupport::BotRun::End::Win) {
            EXPECT_EQ(b->state, GameState::GameWin);
            EXPECT_EQ(win->shown, 1);
            EXPECT_TRUE(b->IsAllTargetComplete());
        } else {
            EXPECT_EQ(b->state, GameState::GameFailed);
            EXPECT_EQ(win->shown, 0);
            EXPECT_GE(outOfMove->shown + outOfMove->noMoreTime, 1);
        }
        // At rest: the delayed hint check ends too.
        StepSeconds(4, kBotStep);
        EXPECT_EQ(b->matchCount, 0);
        EXPECT_LE(b->FlyingItem(), 0);
        EXPECT_EQ(b->hintCallCount(), 0);
        EXPECT_FALSE(b->inRainbowDestroy());
        EXPECT_FALSE(b->inBreakerEffect);
        EXPECT_FALSE(b->inBigCross);
        EXPECT_FALSE(b->IsInvoking("FindMatches"));
        const TurnSequences& live = b->liveSequences();
        EXPECT_EQ(live.cascades + live.afterDrops + live.afterSwitches + live.blasts, 0);
        EXPECT_TRUE(b->listFlyingCollectableItem.empty());
        RecordProperty("moves_seed_" + std::to_string(seed), run.movesUsed);
        engine::Destroy(b->gameObject());
        Step(1);
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, BotPlay, ::testing::Range(1, 34));

// With a player who owns boosters and the play scene's booster bar, the bot spends some of them
// (level 9's tutorial asks for the hammer on its cell) and the level still ends, at rest.
class BotBoosters : public BoardTest {
protected:
    static constexpr float kBotStep = 1.0f / 30.0f;
    void SetUp() override {
        BoardTest::SetUp();
        engine::SceneBuilder::Build({{"name", "GameDataManager"}, {"components", {{{"type", "GameDataManager"}}}}}, nullptr, "test");
        ASSERT_TRUE(GameDataManager::Instance);
        engine::GameObject::Create("Booster")->AddComponent<Booster>();
    }
};

TEST_F(BotBoosters, TheBotUsesThePlayersBoostersAndTheLevelsStillEnd) {
    GameDataManager* data = GameDataManager::Instance.get();
    int used = 0;
    for (int n : {1, 9, 14, 27}) {
        for (uint32_t seed : {1u, 2u}) {
            SCOPED_TRACE("level " + std::to_string(n) + ", seed " + std::to_string(seed));
            engine::Random::InitState(seed);
            data->SetSingleBoosterCount(3);
            data->SetBombBoosterCount(3);
            data->SetSameBoosterCount(3);
            ASSERT_TRUE(LoadLevel(n));
            Board* b = MakeBoard();
            testsupport::BoardBot bot(*b, [this] { Step(1, kBotStep); }, kBotStep);
            const testsupport::BotRun run = bot.PlayLevel(seed);
            ASSERT_NE(run.end, testsupport::BotRun::End::Watchdog) << run.failure;
            EXPECT_EQ(data->SingleBoosterCount() + data->BombBoosterCount() + data->SameBoosterCount(), 9 - run.boostersUsed)
                << "one spent per use";
            for (const std::string& note : run.notes) EXPECT_EQ(note.find("booster tutorial"), std::string::npos) << note;
            if (n == 9) {
                EXPECT_GE(run.boostersUsed, 1) << "the tutorial's hammer";
            }
            EXPECT_EQ(b->boosterUI->boosterType, BoosterType::None);
            EXPECT_FALSE(b->inMagicCharging());
            EXPECT_EQ(b->matchCount, 0);
            used += run.boostersUsed;
            engine::Destroy(b->gameObject());
            Step(1);
        }
    }
    EXPECT_GT(used, 8) << "boosters besides the tutorial's";
}

} // namespace
} // namespace boardtest
