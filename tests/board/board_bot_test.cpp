// No shipped level freezes. Under a stream of random legal swaps, after every swap the board
// quiets down again, and every tenth swap and at the end it becomes still (no cascade copy or
// landing scan alive, nothing falling, being destroyed or flying, the swap lock free and nobody
// inside the end of the turn). Played to its end by the bot (hint moves first, and boosters when
// the player has them), every level ends in a win or a loss, and the board's counters come back to
// rest.
#include "board/BoardFixture.h"
#include "support/BoardBot.h"
#include "support/BotLevel.h"
#include "support/ChildProcess.h"

#include "board/controller/Booster.h"
#include "data/player/GameDataManager.h"

#include "engine/Random.h"
#include "engine/SceneBuilder.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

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

// A tutorial that never takes the bot's move stops the run after a few tries, saying what it waits
// for: here a second step, which takes a press through the tutorial's camera, and that camera
// looks elsewhere, so a press on a tutorial cell picks nothing.
TEST_F(BotBoosters, ATutorialThatDoesNotTakeTheMoveIsNamedWithWhatItWaitsFor) {
    engine::Random::InitState(1);
    ASSERT_TRUE(LoadLevel(1));
    Board* b = MakeBoard();
    help->iStepIndex = 2;
    ASSERT_TRUE(StepUntil([b] { return b->inNewbieHelp; }, 5)) << "the tutorial shows";
    // The player's camera, as in the play scene, and the tutorial's, pointed away from the board.
    engine::GameObject* main = engine::GameObject::Create("Main Camera");
    main->SetTag("MainCamera");
    main->AddComponent<engine::Camera>()->orthographicSize = 11;
    engine::GameObject* away = engine::GameObject::Create("ElsewhereCamera");
    away->transform()->SetPosition({500, 500, -10});
    b->uiCamera = away->AddComponent<engine::Camera>();
    testsupport::BoardBot bot(*b, [this] { Step(1, kBotStep); }, kBotStep);
    const float start = engine::Time::time();
    const testsupport::BotRun run = bot.PlayLevel(1);
    ASSERT_EQ(run.end, testsupport::BotRun::End::Watchdog) << run.swaps << " moves";
    EXPECT_NE(run.failure.find("the tutorial did not take " + std::to_string(testsupport::BoardBot::kTutorialTries) + " moves"),
              std::string::npos)
        << run.failure;
    EXPECT_NE(run.failure.find("step 2"), std::string::npos) << run.failure;
    EXPECT_NE(run.failure.find("waits for a press on its cells"), std::string::npos) << run.failure;
    EXPECT_NE(run.failure.find("a press picks nothing"), std::string::npos) << run.failure;
    EXPECT_LT(engine::Time::time() - start, 30) << "named long before the turn's bound";
}

} // namespace
} // namespace boardtest

// The botplay tool: a level that does not load fails the run while the others are still played;
// a worker that ends any other way than by writing its line is reported as a crash.
namespace {

std::string BotplayLevel(int colours, int moves) {
    std::string rows;
    for (int i = 0; i < 5; ++i) rows += "*,*,*,*,*\n";
    std::string map;
    for (int i = 0; i < 5; ++i) map += "1,1,1,1,1\n";
    return "[screen]\n[map]\n" + map + "[map]\n[symbol]\n" + rows + "[symbol]\n[screen]\n[config]\n[row_count]5[row_count]\n" +
           "[column_count]5[column_count]\n[color_count]" + std::to_string(colours) + "[color_count]\n[moves_total]" +
           std::to_string(moves) + "[moves_total]\n[config]\n[target]\n[target_s0]500[target_s0]\n" +
           "[target_score_star1]100[target_score_star1]\n[target_score_star2]200[target_score_star2]\n" +
           "[target_score_star3]300[target_score_star3]\n[target]\n";
}

class BotplayTool : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(folder.path() / "Levels/Screens"); }
    void Write(int level, const std::string& text) {
        std::ofstream(folder.path() / ("Levels/Screens/level_001_" + std::to_string(level) + ".txt")) << text;
    }
    testsupport::ChildProcess Start(const std::vector<int>& levels, int jobs = 2) {
        std::vector<std::string> args{"--resources", folder.path().string(), "--jobs", std::to_string(jobs)};
        for (int n : levels) {
            args.push_back("--level");
            args.push_back(std::to_string(n));
        }
        return testsupport::ChildProcess(std::string(TEST_BINARY_DIR) + "/botplay", args, {});
    }
    // A process whose parent is `parent` (0: none yet).
    static pid_t ChildOf(pid_t parent) {
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string pid = entry.path().filename().string();
            if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
            std::ifstream stat(entry.path() / "stat");
            const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
            const size_t name = text.rfind(')');
            if (name == std::string::npos) continue;
            std::istringstream rest(text.substr(name + 1));
            char state = 0;
            pid_t ppid = 0;
            if (rest >> state >> ppid && ppid == parent) return static_cast<pid_t>(std::stol(pid));
        }
        return 0;
    }
    static std::string LineOf(const testsupport::ChildProcess& p, int level) {
        for (const std::string& l : p.output())
            if (l.rfind("level " + std::to_string(level) + ": ", 0) == 0) return l;
        return "<no line for level " + std::to_string(level) + ">";
    }
    testsupport::TempFolder folder;
};

TEST_F(BotplayTool, ALevelThatDoesNotLoadFailsTheRunAndTheOthersArePlayed) {
    Write(901, BotplayLevel(2, 2));
    Write(902, BotplayLevel(5, 2));
    testsupport::ChildProcess botplay = Start({901, 902});
    ASSERT_TRUE(botplay.ok());
    EXPECT_NE(botplay.Wait(), 0) << botplay.Tail();
    EXPECT_NE(LineOf(botplay, 901).find("not loaded"), std::string::npos) << LineOf(botplay, 901);
    EXPECT_NE(LineOf(botplay, 901).find("color_count 2"), std::string::npos) << LineOf(botplay, 901);
    EXPECT_NE(LineOf(botplay, 902).find(": loss, moves 2"), std::string::npos) << LineOf(botplay, 902);
}

TEST_F(BotplayTool, AWorkerKilledInTheMiddleOfItsLevelIsReportedAsACrash) {
    Write(903, BotplayLevel(5, 500));
    Write(904, BotplayLevel(5, 2));
    // One worker at a time: the first child of botplay plays level 903's 500 moves.
    testsupport::ChildProcess botplay = Start({903, 904}, 1);
    ASSERT_TRUE(botplay.ok());
    pid_t worker = 0;
    while (!worker && kill(botplay.pid(), 0) == 0) {
        worker = ChildOf(botplay.pid());
        if (!worker) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GT(worker, 0) << "botplay started no worker";
    ASSERT_EQ(kill(worker, SIGKILL), 0);
    EXPECT_NE(botplay.Wait(), 0) << botplay.Tail();
    EXPECT_NE(LineOf(botplay, 903).find("CRASH (signal 9"), std::string::npos) << botplay.Tail();
    EXPECT_NE(LineOf(botplay, 904).find(": loss, moves 2"), std::string::npos) << botplay.Tail();
}

// The tool's reading of a worker's end, on real child processes: only the exit codes the worker
// gives with its whole line pass; a sanitizer's exit code or a signal, with or without a line, is
// a crash, never a blank line.
struct WorkerEnd {
    const char* name;
    std::string writes;
    int exitCode;  // -1: killed by SIGKILL (a sanitizer would catch SIGSEGV and exit with its own code)
    bool failed;
    const char* says;
};

class BotplayWorker : public ::testing::TestWithParam<WorkerEnd> {};

TEST_P(BotplayWorker, EndsAreReadFromTheExitStatusAndTheLine) {
    const WorkerEnd& c = GetParam();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        if (!c.writes.empty() && write(fds[1], c.writes.data(), c.writes.size()) < 0) _exit(99);
        if (c.exitCode < 0) raise(SIGKILL);
        _exit(c.exitCode);
    }
    close(fds[1]);
    std::string got;
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    bool failed = !c.failed;
    const std::string line = testsupport::WorkerLine(7, status, got, failed);
    EXPECT_EQ(failed, c.failed) << line;
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
    EXPECT_EQ(line.rfind("level 7: ", 0), 0u) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, BotplayWorker,
    ::testing::Values(WorkerEnd{"Played", "level 7: win, moves 3", testsupport::kWorkerPlayed, false, "win, moves 3"},
                      WorkerEnd{"Watchdog", "level 7: WATCHDOG after 2 moves", testsupport::kWorkerFailed, true, "WATCHDOG"},
                      WorkerEnd{"NotLoaded", "level 7: not loaded: no [map]", testsupport::kWorkerNotLoaded, true, "not loaded"},
                      // AddressSanitizer's exit code after its report, before the line was written.
                      WorkerEnd{"SanitizerBeforeItsLine", "", 1, true, "CRASH (exit status 1)"},
                      WorkerEnd{"SanitizerAfterItsLine", "level 7: win, moves 3", 1, true, "CRASH (exit status 1), after writing"},
                      WorkerEnd{"Killed", "", -1, true, "CRASH (signal 9"},
                      WorkerEnd{"LineCutShort", "lev", testsupport::kWorkerPlayed, true, "CRASH (exit status 0)"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
