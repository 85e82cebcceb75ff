/*
 * Runs the level loader through whole loads and checks the model it leaves, the errors it logs and
 * the analytics events it sends. Each test gets a new loader that reads from a folder of fixture
 * levels; some tests write further levels of their own, and the shipped-level tests clear the
 * search folders to read the packed ones. Delayed reports and the test routine only advance when a
 * test steps the engine, so the order and length of the steps are part of what is checked. The
 * model belongs to the loader and is reused from load to load, which is why several tests load
 * twice: to see what is cleared and what is carried over.
 */
#include "LevelTextBuilder.h"

#include "data/level/ConfigReader.h"
#include "data/level/LevelLoader.h"
#include "sdk/analytics/AnalyticsSink.h"
#include "support/ChildProcess.h"
#include "support/EngineFixture.h"

#include "engine/ComponentRegistry.h"
#include "engine/Paths.h"
#include "engine/Resources.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

namespace {
namespace fs = std::filesystem;
using T = Orvantis::GameTargetType;

// The sources and the search folders are static and outlive a test, so whatever a test sets there
// has to be undone in TearDown.
class LevelLoaderTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Resources::AddSearchFolder(fs::path(TEST_FIXTURES_DIR) / "levels");
        // This version appears as the LEVEL_VER_7 prefix of the expected event names.
        LevelLoader::levelVersionSource = [] { return std::string("7"); };
        engine::GameObject* go = engine::GameObject::Create("LevelLoader");
        loader = go->AddComponent<LevelLoader>();
        // One frame passes here, so each test body meets a loader that has already been through
        // its first frame.
        Step();
    }
    void TearDown() override {
        LevelLoader::levelVersionSource = nullptr;
        // Only one test sets this source, but it is reset here so that a failed assertion in that
        // test cannot leave the switch on for the next.
        LevelLoader::useTestScreenSource = nullptr;
        engine::Resources::ClearSearchFolders();
        EngineFixture::TearDown();
    }
    // Returns the names of all events the sink holds, not just the new ones. A test that reports
    // in stages has to compare against an earlier count.
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (auto& e : sdk::AnalyticsSink::ReadAll()) out.push_back(e["event"].get<std::string>());
        return out;
    }
    // Not owned: the component belongs to its GameObject.
    LevelLoader* loader = nullptr;
};

TEST_F(LevelLoaderTest, IsTheSingleHolder) {
    EXPECT_EQ(LevelLoader::Instance.get(), loader);
    // Held in a Ref because the object is about to be destroyed: the Ref then tests false, where a
    // raw pointer would dangle.
    engine::Ref<LevelLoader> second = engine::GameObject::Create("LevelLoader2")->AddComponent<LevelLoader>();
    Step();
    EXPECT_EQ(LevelLoader::Instance.get(), loader);
    EXPECT_FALSE(second) << "a second holder is destroyed";
    EXPECT_TRUE(loader->gameObject()->survivesSceneLoads());
}

TEST_F(LevelLoaderTest, ReadsTheDifficultyTableBeforeTheFirstFrame) {
    // The shipped table is written by the level generator: what the loader holds is every
    // number of its first section.
    auto text = engine::Resources::LoadText("Config/stages_001");
    ASSERT_TRUE(text);
    // The search starts at 1 to step over an opening tag at position 0, so the text is cut at the
    // closing tag of the same name.
    const std::string body = text->substr(0, text->find("[difficult_level]", 1));
    std::vector<int> listed;
    for (size_t i = 0; i < body.size();) {
        // The cast matters: isdigit is undefined for a negative char.
        if (!std::isdigit(static_cast<unsigned char>(body[i]))) {
            ++i;
            continue;
        }
        // Takes a whole run of digits as one number. For "12,7" the first run ends at 2 and gives
        // 12, the comma is skipped, and the next run gives 7.
        size_t end = i;
        while (end < body.size() && std::isdigit(static_cast<unsigned char>(body[end]))) ++end;
        listed.push_back(std::stoi(body.substr(i, end - i)));
        i = end;
    }
    // Without this, two empty lists would compare equal and the test would prove nothing.
    ASSERT_FALSE(listed.empty());
    // Works on a copy, so sorting does not disturb the loader. Both lists are sorted because only
    // their contents have to agree, duplicates included.
    auto list = loader->listDifficultLevel;
    std::sort(list.begin(), list.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(list, listed);
}

// The second argument is false here, which loads without starting the delayed checks. The
// reporting tests below pass true.
TEST_F(LevelLoaderTest, LoadsALevelFromItsResource) {
    ASSERT_TRUE(loader->LoadLevel(401, false));
    EXPECT_EQ(loader->level, 401);
    EXPECT_EQ(loader->moves, 15);
    EXPECT_EQ(loader->magicChargePoint, 150);
    ASSERT_EQ(loader->gameTargetData.size(), 1u);
    EXPECT_EQ(loader->gameTargetData[0]->type, T::Lock);
    EXPECT_EQ(loader->gameTargetData[0]->amount, 3);  // no lock on the chocolate
    EXPECT_EQ(LevelLoader::NodeOrder(2, 3), 11);
}

// The same level number gives 5 moves instead of 15. The switch is set after the loader was
// created, so it has to be asked at load time.
TEST_F(LevelLoaderTest, ReadsTestLevelsWhenTheSwitchIsOn) {
    LevelLoader::useTestScreenSource = [] { return true; };
    ASSERT_TRUE(loader->LoadLevel(401, false));
    EXPECT_EQ(loader->moves, 5);
}

TEST_F(LevelLoaderTest, AFailedLoadLeavesAnEmptyModelAndOneError) {
    // Fills the model first; otherwise the empty layers below could simply be layers that were
    // never filled.
    ASSERT_TRUE(loader->LoadLevel(401, false));
    // Created after the good load, so that only the failing one is counted.
    testsupport::LogCapture log;
    EXPECT_FALSE(loader->LoadLevel(403, false));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("level 403"), std::string::npos) << log.errors()[0];
    EXPECT_NE(log.errors()[0].find("row 2"), std::string::npos) << log.errors()[0];
    // The number of the failed level is kept even though its contents are not.
    EXPECT_EQ(loader->level, 403);
    EXPECT_TRUE(loader->itemLayerData.empty());
    EXPECT_TRUE(loader->tileLayerData.empty());
    EXPECT_TRUE(loader->gameTargetData.empty());
    EXPECT_TRUE(loader->lockLayerData.empty());
    EXPECT_EQ(loader->row * loader->column, 0);
    // What a level keeps for the next one survives the failure.
    EXPECT_EQ(loader->magicChargePoint, 150);
    EXPECT_EQ(loader->iTargetScoreStar1, 1500);

    // A good load after the failure fills the model again, and the layers level 402 does not have
    // stay empty.
    ASSERT_TRUE(loader->LoadLevel(402, false));
    EXPECT_EQ(loader->tileLayerData.size(), 6u);
    EXPECT_TRUE(loader->lockLayerData.empty());
    EXPECT_TRUE(loader->gameTargetData.empty());
    EXPECT_EQ(loader->magicChargePoint, 150);
    EXPECT_EQ(loader->iTargetScoreStar3, 3500);
}

TEST_F(LevelLoaderTest, ALevelFileAboveTheSizeCapIsRefusedUnread) {
    testsupport::TempFolder folder;
    fs::create_directories(folder.path() / "Levels/Screens");
    {
        // The inner block closes the stream, so the whole file is on disk before the load.
        std::ofstream big(folder.path() / "Levels/Screens/level_001_950.txt");
        big << "[screen]";
        // 64 lines of 65,536 digits come to a little over 4 million bytes, about four times the
        // cap of 1,048,576.
        std::string line(64 * 1024, '1');
        for (int i = 0; i < 64; ++i) big << line << "\n";
    }
    engine::Resources::AddSearchFolder(folder.path());
    testsupport::LogCapture log;
    EXPECT_FALSE(loader->LoadLevel(950, false));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("more than the 1048576 any level needs"), std::string::npos) << log.errors()[0];
    EXPECT_TRUE(loader->itemLayerData.empty());
}

// A time bomb whose countdown the piece would not find (rows out of step with the cell order:
// trailing commas) is refused on load, and the level checker names it.
TEST_F(LevelLoaderTest, ATimeBombWithoutItsCountdownIsRefusedAndTheCheckerSaysWhy) {
    testsupport::TempFolder folder;
    fs::create_directories(folder.path() / "Levels/Screens");
    leveltest::LevelText text;
    // Row 2, column 2 is cell 4 counted from 0. Each trailing comma leaves an empty entry after
    // its row, so entry 4 of the flat list is the 0 in front of the 3, hence the countdown "0" in
    // the message.
    text.Screen("timer", "0,0,0,\n0,3,0,\n0,0,0,\n");
    {
        std::ofstream file(folder.path() / "Levels/Screens/level_001_950.txt");
        file << text.Build();
    }
    engine::Resources::AddSearchFolder(folder.path());
    const std::string why = "countdown \"0\" of the time bomb at row 2, column 2";
    testsupport::LogCapture log;
    EXPECT_FALSE(loader->LoadLevel(950, false));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find(why), std::string::npos) << log.errors()[0];

    const std::string tool = std::string(TEST_BINARY_DIR) + "/levelcheck";
    // The loader's own refusal has been checked by now; only the part that needs the separate
    // program is skipped.
    if (!fs::exists(tool)) GTEST_SKIP() << "tools/levelcheck is not built";
    testsupport::ChildProcess check(tool, {"--resources", folder.path().string(), "950"}, {});
    ASSERT_TRUE(check.ok());
    EXPECT_TRUE(check.WaitForLine("0 of 1 levels loaded")) << check.Tail();
    // The checker's exit code is 1 when a level does not load.
    EXPECT_EQ(check.Wait(), 1);
    // Guards the call to front() below, which is undefined on an empty list.
    ASSERT_FALSE(check.output().empty());
    const std::string& line = check.output().front();
    // Asking rfind to look no further than position 0 makes this a "starts with" test.
    EXPECT_EQ(line.rfind("level 950: FAILED: ", 0), 0u) << line;
    EXPECT_NE(line.find(why), std::string::npos) << line;
}

// A missing file ends like a broken one, with false and a single error, but the message names the
// resource that was looked for.
TEST_F(LevelLoaderTest, AMissingLevelFails) {
    testsupport::LogCapture log;
    EXPECT_FALSE(loader->LoadLevel(3999, false));  // past the whole map
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("level_001_3999"), std::string::npos);
}

TEST_F(LevelLoaderTest, HiddenCompanionAndStaleHiddenLocks) {
    ASSERT_TRUE(loader->LoadLevel(404, false));
    EXPECT_EQ(loader->hideConfigItemLayerData[0], ItemType::Cookie1);
    EXPECT_EQ(loader->hideConfigItemLayerData[3], ItemType::None);
    // No hidden lock over the cell's own stone.
    EXPECT_EQ(loader->hideLockLayerData, std::vector<LockType>(9, LockType::None));
    // Level 402 follows 404 on purpose, to show which hidden data a load replaces.
    ASSERT_TRUE(loader->LoadLevel(402, false));
    EXPECT_EQ(loader->hideConfigItemLayerData, std::vector<ItemType>(6, ItemType::None));
    // Level 402 has 6 cells, yet this layer still has the 9 entries of level 404, while the hidden
    // items were reset to 6. The size of the hidden lock layer therefore says nothing about the
    // current level.
    EXPECT_EQ(loader->hideLockLayerData.size(), 9u);
}

TEST_F(LevelLoaderTest, ABrokenLevelPickedOnTheMapIsReportedTwice) {
    EXPECT_FALSE(loader->LoadLevel(403, true));
    // The two steps bracket the delay: nothing has been sent after 1.4 s, and both reports are
    // there by 1.6 s.
    StepSeconds(1.4f);
    EXPECT_TRUE(Events().empty());
    StepSeconds(0.2f);
    // A level that failed to load has no targets either, so both checks report it, the load error
    // first.
    EXPECT_EQ(Events(), (std::vector<std::string>{"LEVEL_VER_7:ERROR_CANNOT_LOAD_LEVEL:Level_403",
                                                  "LEVEL_VER_7:MISSNG_TARGET_ON_LEVEL:Level_403"}));
}

TEST_F(LevelLoaderTest, APanelThatOpensStopsTheErrorCheck) {
    ASSERT_TRUE(loader->LoadLevel(402, true));
    // The pre-level panel, when shown:
    loader->CancelCheckError();
    // Level 402 loads but has no target. Stepping 2 s, well past the delay, shows that the missing
    // target is reported once and not a second time by a check still waiting.
    loader->CheckMissingTargetAndDo();
    StepSeconds(2);
    EXPECT_EQ(Events(), (std::vector<std::string>{"LEVEL_VER_7:MISSNG_TARGET_ON_LEVEL:Level_402"}));
}

TEST_F(LevelLoaderTest, EveryReportedLoadStartsItsOwnChecksAndStoppingByNameStopsThemAll) {
    EXPECT_FALSE(loader->LoadLevel(403, true));
    StepSeconds(0.5f);
    ASSERT_TRUE(loader->LoadLevel(402, true));
    // This brings the clock to 1.7 s. The checks of the first load, due after about 1.5 s, have
    // run; those of the second, started at 0.5 s, are due at about 2 s.
    StepSeconds(1.2f);
    // The first pair went off; each report names the level the model holds at that moment.
    EXPECT_EQ(Events(), (std::vector<std::string>{"LEVEL_VER_7:ERROR_CANNOT_LOAD_LEVEL:Level_402",
                                                  "LEVEL_VER_7:MISSNG_TARGET_ON_LEVEL:Level_402"}));
    StepSeconds(1);
    const size_t before = Events().size();
    // Two events per load, although level 402 loaded well: a reported load starts its error check
    // whether or not it succeeds, and cancelling is what keeps a good level quiet.
    EXPECT_EQ(before, 4u);  // and the second pair, 0.5 s later

    EXPECT_FALSE(loader->LoadLevel(403, true));
    ASSERT_TRUE(loader->LoadLevel(401, true));
    loader->CancelCheckError();
    // The model now holds level 401, so the direct check finds a target and adds no event.
    loader->CheckMissingTargetAndDo();  // level 401 has a target
    StepSeconds(2);
    // Both loads' checks were waiting; stopping by name took every one of each name.
    EXPECT_EQ(Events().size(), before);
}

TEST_F(LevelLoaderTest, AGoodLevelReportsNothing) {
    ASSERT_TRUE(loader->LoadLevel(401, true));
    loader->CancelCheckError();
    loader->CheckMissingTargetAndDo();
    // Level 402 has no target, but a load with false starts no check, so even this goes
    // unreported.
    ASSERT_TRUE(loader->LoadLevel(402, false));
    StepSeconds(2);
    EXPECT_TRUE(Events().empty());
}

// A 3 x 3 test level whose move limit tells it apart.
std::string TestLevel(int moves, const std::string& target = leveltest::Section("target_s0", "10")) {
    leveltest::LevelText t;
    t.moves = moves;
    // The star scores are added after the caller's target, so levels built here carry 1500, 2500
    // and 4000 whatever target is passed.
    t.target = target + leveltest::Section("target_score_star1", "1500") + leveltest::Section("target_score_star2", "2500") +
               leveltest::Section("target_score_star3", "4000");
    return t.Build();
}

TEST_F(LevelLoaderTest, TheTestReaderReadsEverythingForItsLevelButKeepsTheModelsNumber) {
    WriteResource("Levels/Screens/level_001_1001.txt", TestLevel(11));
    // The companion file hides something under the first cell only: its 5 is read as Cookie6,
    // checked below.
    WriteResource("Levels/Screens/level_001_1001.hide.txt", "[screen][symbol]\n5,*,*\n*,*,*\n*,*,*\n[symbol][screen]");
    ASSERT_TRUE(loader->LoadLevel(401, false));
    EXPECT_EQ(loader->iTargetScoreStar1, 1500);  // level 401 keeps its written scores
    testsupport::LogCapture log;
    ASSERT_TRUE(loader->LoadLevelConfig_ForTestLevel(1001));
    EXPECT_TRUE(log.Contains("-------- START LOAD LEVEL = 1001----------"));
    // The contents now come from level 1001 while the number still says 401, so after this reader
    // the number does not tell which level the model holds.
    EXPECT_EQ(loader->level, 401);
    EXPECT_EQ(loader->moves, 11);
    EXPECT_EQ(loader->hideConfigItemLayerData[0], ItemType::Cookie6);
    // Above level 500 too a level's own star scores are kept.
    EXPECT_EQ(loader->iTargetScoreStar1, 1500);

    // A level that cannot be read is logged and leaves the model empty.
    log.Clear();
    // A failed read empties the layers but, unlike a failed LoadLevel(n, flag), leaves the number
    // alone.
    EXPECT_FALSE(loader->LoadLevelConfig_ForTestLevel(3999));  // past the whole map
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("level_001_3999"), std::string::npos) << log.errors()[0];
    EXPECT_TRUE(loader->itemLayerData.empty());
    EXPECT_EQ(loader->level, 401);
}

// Writes down, once per frame after the timed sequences ran, which level the model holds.
class ModelWatcher : public engine::Behaviour {
public:
    struct Seen {
        float time;
        int moves;  // 0: the model is empty
    };
    std::vector<Seen> seen;
    void LateUpdate() override {
        const LevelLoader* l = LevelLoader::Instance.get();
        // 0 stands both for no loader and for an empty model, so the test levels need a move limit
        // other than 0.
        int moves = l && !l->itemLayerData.empty() ? l->moves : 0;
        // Stores changes only. A level visible for a single frame leaves one entry and its removal
        // the next, and the difference of their times is how long it was shown.
        if (seen.empty() || seen.back().moves != moves) seen.push_back({engine::Time::time(), moves});
    }
};

TEST_F(LevelLoaderTest, TheTestRoutineReadsTheTestLevelsOneAfterAnotherUntilOneIsMissing) {
    // Levels 1001 to 1003 get 11, 12 and 13 moves, distinct from each other and from the 15 of
    // level 401.
    for (int n = 1001; n <= 1003; ++n) WriteResource("Levels/Screens/level_001_" + std::to_string(n) + ".txt", TestLevel(n - 990));
    // The map ships a level 1004: one that cannot be read stands in its place and ends the run.
    WriteResource("Levels/Screens/level_001_1004.txt", "[config][moves_total]x[moves_total][config]");
    ASSERT_TRUE(loader->LoadLevel(401, false));
    auto* watcher = engine::GameObject::Create("Watcher")->AddComponent<ModelWatcher>();
    testsupport::LogCapture log;
    const float start = engine::Time::time();
    loader->StartCoroutine(loader->IETest3000Level());
    // Frames of 0.01 s are short enough to make the 0.05 s waits visible; at a coarser step a
    // level could come and go unmeasured.
    StepSeconds(3, 0.01f);

    // After 1 s the model is emptied; each level shows 0.05 s later, for the rest of its frame.
    std::vector<ModelWatcher::Seen> seen = watcher->seen;
    // One entry for level 401, one for the first clearing, then two for each of the three levels:
    // 1 + 1 + 3 * 2 = 8. The assertion also protects the indexing below.
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen[0].moves, 15);  // level 401
    const int expected[] = {0, 11, 0, 12, 0, 13, 0};
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i].moves, expected[i - 1]) << i;
    EXPECT_NEAR(seen[1].time - start, 1.0f, 0.011f);
    // Even entries from 2 on are levels, and the odd entry after each is the model emptied again.
    // That makes i + 1 valid up to i = 6.
    for (size_t i = 2; i < seen.size(); i += 2) {
        // 0.05 s after the model was emptied: at 1 s for the first level, at the end of the
        // previous level's frame for the others.
        const float cleared = i == 2 ? seen[1].time : seen[i - 2].time;
        // A wait can only be seen to end on a frame, so it may run up to one frame of 0.01 s long.
        // The small remainders allow for float rounding.
        EXPECT_GE(seen[i].time - cleared, 0.05f - 1e-4f) << i;
        EXPECT_LE(seen[i].time - cleared, 0.05f + 0.011f) << i;
        // Gone again by the next frame.
        EXPECT_NEAR(seen[i + 1].time - seen[i].time, 0.01f, 1e-4f) << i;
    }
    // Level 1004 cannot be read: it is tried, logged, and ends the routine.
    int starts = 0;
    // Adds 1 for each line that contains the text. The start line is logged before the file is
    // read, so the failing level counts too: 1001 to 1004 make 4.
    for (auto& line : log.all()) starts += line.find("-------- START LOAD LEVEL = ") != std::string::npos;
    EXPECT_EQ(starts, 4);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("level 1004"), std::string::npos) << log.errors()[0];
    EXPECT_EQ(loader->level, 401);
}

TEST_F(LevelLoaderTest, TheOlderReaderReadsTheTileMapOfItsLevel) {
    // In the layers 0 is an empty cell and n stands for tile n - 1. The 1 in tile_layer is thus
    // tile "0", the light tile, and the 2 in item_layer is tile "1", the red piece, which becomes
    // Cookie5.
    WriteResource("Levels/7.json", R"({"width": 2, "height": 1,
        "tilesets": [ { "tiles": { "0": { "image": "../tiles/light_tile.png" }, "1": { "image": "../pieces/red.png" } } } ],
        "layers": [ { "name": "tile_layer", "data": [1, 0] }, { "name": "item_layer", "data": [2, 0] } ] })");
    // The overload without arguments takes its number from the model, so it has to be set first.
    loader->level = 7;
    ASSERT_TRUE(loader->LoadLevel());
    EXPECT_EQ(loader->column, 2);
    EXPECT_EQ(loader->tileLayerData, (std::vector<TileType>{TileType::LightTile, TileType::None}));
    EXPECT_EQ(loader->itemLayerData, (std::vector<ItemType>{ItemType::Cookie5, ItemType::None}));

    testsupport::LogCapture log;
    loader->level = 8;
    // Unlike the numbered loader, this one does not empty the model when it fails, so a caller has
    // to go by the return value.
    EXPECT_FALSE(loader->LoadLevel());
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("Levels/8"), std::string::npos) << log.errors()[0];
    EXPECT_EQ(loader->itemLayerData.size(), 2u);  // the last map read stays
}

// The shipped levels.
std::set<int> ShippedLevels() {
    std::set<int> out;
    // Static, so the pattern is compiled once. The whole file name has to match, which leaves out
    // companions such as level_001_1001.hide.txt.
    static const std::regex name(R"(level_001_(\d+)\.txt)");
    for (auto& entry : fs::directory_iterator(engine::Paths::PackedResourcesFolder() / "Levels/Screens")) {
        std::smatch m;
        // The match results point into this string, so it must stay alive until the number has
        // been taken out.
        std::string file = entry.path().filename().string();
        if (std::regex_match(file, m, name)) out.insert(std::stoi(m[1].str()));
    }
    return out;
}

TEST_F(LevelLoaderTest, ShippedLevelsLoadWhole) {
    // Drops the fixture folder, so that its level 401 cannot stand in for the shipped one.
    engine::Resources::ClearSearchFolders();
    std::set<int> levels = ShippedLevels();
    ASSERT_GE(levels.size(), 30u);
    EXPECT_EQ(*levels.begin(), 1);
    // The numbers are distinct and start at 1, so the highest equals the count only if none is
    // skipped: 1, 2, 4 would give 4 against 3.
    EXPECT_EQ(*levels.rbegin(), static_cast<int>(levels.size())) << "level numbers have gaps";
    // The hand-made levels and a fixed sample of the others (levelcheck --all reads every one).
    std::set<int> sample;
    // Takes levels 1 to 33, each multiple of 97 and the last one, so the sample grows with the map
    // but stays small.
    for (int n : levels)
        if (n <= 33 || n % 97 == 0 || n == *levels.rbegin()) sample.insert(n);
    for (int n : sample) {
        // A new capture for each level, so the errors checked at the end of the round belong to
        // that level alone.
        testsupport::LogCapture log;
        ASSERT_TRUE(loader->LoadLevel(n, false)) << "level " << n << ": " << (log.errors().empty() ? "" : log.errors()[0]);
        const size_t cells = static_cast<size_t>(loader->row * loader->column);
        EXPECT_LE(loader->row, 9);
        EXPECT_LE(loader->column, 9);
        // These layers must have an entry for each cell, even in a level that does not use them.
        EXPECT_EQ(loader->tileLayerData.size(), cells) << n;
        EXPECT_EQ(loader->itemLayerData.size(), cells) << n;
        EXPECT_EQ(loader->itemDetailedInfomation.size(), cells) << n;
        EXPECT_EQ(loader->oilLayerData.size(), cells) << n;
        EXPECT_EQ(loader->hideConfigItemLayerData.size(), cells) << n;
        // These layers are optional: either absent as a whole or complete. A partly filled one
        // would put the cell index out of step.
        for (size_t s : {loader->jellyLayerData.size(), loader->lockLayerData.size(), loader->footclothValue.size(),
                         loader->bearLayerData.size()})
            EXPECT_TRUE(s == 0 || s == cells) << n;
        EXPECT_FALSE(loader->gameTargetData.empty()) << n;
        for (auto& t : loader->gameTargetData) EXPECT_GT(t->amount, 0) << n;
        EXPECT_GT(loader->iTargetScoreStar1, 0) << n;
        // Strictly rising: two equal scores would award two stars at once.
        EXPECT_LT(loader->iTargetScoreStar1, loader->iTargetScoreStar2) << n;
        EXPECT_LT(loader->iTargetScoreStar2, loader->iTargetScoreStar3) << n;
        EXPECT_FALSE(loader->spawnerTileData.empty()) << n;
        EXPECT_TRUE(log.errors().empty()) << n;
    }
}

TEST_F(LevelLoaderTest, ShippedLevelsShowEveryLayerTheReaderKnows) {
    engine::Resources::ClearSearchFolders();
    // Collects features across the levels. A single level showing one is enough, so the levels can
    // share the work.
    std::set<std::string> seen;
    using K = ItemKinds;
    // The hand-made levels introduce them all.
    for (int n : ShippedLevels()) {
        // The set is sorted, so the first number above 33 ends the hand-made levels.
        if (n > 33) break;
        ASSERT_TRUE(loader->LoadLevel(n, false));
        const LevelModel& m = *loader;
        // Takes a plain function pointer, so the ItemKinds predicates can be passed by name.
        auto any = [&](bool (*pred)(ItemType)) { return std::any_of(m.itemLayerData.begin(), m.itemLayerData.end(), pred); };
        auto mark = [&](bool on, const char* what) {
            if (on) seen.insert(what);
        };
        mark(std::count(m.jellyLayerData.begin(), m.jellyLayerData.end(), JellyType::Jelly1) > 0, "jelly1");
        mark(std::count(m.jellyLayerData.begin(), m.jellyLayerData.end(), JellyType::Jelly2) > 0, "jelly2");
        mark(!m.footclothValue.empty(), "carpet");
        mark(!m.bearLayerData.empty(), "bears");
        mark(std::count(m.itemLayerData.begin(), m.itemLayerData.end(), ItemType::Stone1Layer) > 0, "stone1");
        mark(std::count(m.itemLayerData.begin(), m.itemLayerData.end(), ItemType::Stone3Layer) > 0, "stone3");
        mark(any(K::IsHardStone), "hardstone");
        mark(any(K::IsMoveStaticStone), "movingstone");
        mark(any(K::IsCoconut), "coconut");
        mark(any(K::IsChocolate), "chocolate");
        mark(std::any_of(m.lockLayerData.begin(), m.lockLayerData.end(), [](LockType l) { return l != LockType::None; }), "lock");
        mark(std::any_of(m.oilLayerData.begin(), m.oilLayerData.end(), [](OilType o) { return o != OilType::None; }), "oil");
        // Moving oil is not in the oil layer: it hangs on a cell's detail entry, where a null
        // pointer means none.
        mark(std::any_of(m.itemDetailedInfomation.begin(), m.itemDetailedInfomation.end(), [](auto& d) { return d.movableOil != nullptr; }),
             "movingoil");
        mark(!m.roadData.empty(), "road");
        mark(!m.fromToDict.empty(), "portal");
        mark(!m.barData.empty(), "wall");
        // The exits count only together with a cat in the same level.
        mark(!m.mapExitData.empty() && any(K::IsCat), "exitcat");
        mark(any(K::IsTimebomb), "timebomb");
        mark(any(K::IsFactory), "factory");
        mark(any(K::IsFireflyBox), "firefly");
        mark(any(K::IsCake), "cake");
        mark(any(K::IsMonster), "monster");
        mark(any(K::IsButterfly), "butterfly");
        mark(any(K::IsEgg), "egg");
        mark(any(K::IsBreaker), "breaker");
        mark(any(K::IsCookieRainbow), "rainbow");
        mark(!m.ratioDict.empty(), "ratio");
        mark(m.timeMode, "timed");
        mark(!m.magicSelectList.empty(), "preboost");
        // Help found only after level 3 does not count, as the first levels are where it has to
        // appear.
        mark(m.hasHelp && n <= 3, "earlyhelp");
        mark(std::any_of(m.hideConfigItemLayerData.begin(), m.hideConfigItemLayerData.end(), [](ItemType t) { return t != ItemType::None; }),
             "hidden");
    }
    // Each label must match one used in mark() above letter for letter, or it is reported as
    // missing. A new feature needs an entry in both places.
    for (const char* want : {"jelly1", "jelly2", "carpet", "bears", "stone1", "stone3", "hardstone", "movingstone", "coconut", "chocolate",
                             "lock", "oil", "movingoil", "road", "portal", "wall", "exitcat", "timebomb", "factory", "firefly", "cake",
                             "monster", "butterfly", "egg", "breaker", "rainbow", "ratio", "timed", "preboost", "earlyhelp", "hidden"})
        EXPECT_TRUE(seen.count(want)) << want;
}

} // namespace
