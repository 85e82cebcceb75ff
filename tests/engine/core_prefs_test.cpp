// The preferences store: values survive a restart; a torn or corrupt file never loses the game.
#include "engine/AtomicFile.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "support/EngineFixture.h"

#include <fstream>

using namespace engine;
using testsupport::EngineFixture;
namespace fs = std::filesystem;

class PrefsTest : public EngineFixture {
protected:
    fs::path file() const { return dataFolder() / "prefs.json"; }
};

TEST_F(PrefsTest, ValuesSurviveARestartWithTheirTypes) {
    Prefs::SetInt("/CONTINUOUS_LOGIN_DAYS/", 3);
    Prefs::SetFloat("Volume", 0.25f);
    Prefs::SetString("Version", "1.2-12");
    Prefs::SetInt("Whole", 1);
    Step(1);  // a frame that changed something writes the file
    ASSERT_TRUE(fs::exists(file()));
    Restart();
    EXPECT_EQ(Prefs::GetInt("/CONTINUOUS_LOGIN_DAYS/"), 3);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume"), 0.25f);
    EXPECT_EQ(Prefs::GetString("Version"), "1.2-12");
    // A key has one type: asking for another gives the default.
    EXPECT_EQ(Prefs::GetInt("Volume", -1), -1);
    EXPECT_EQ(Prefs::GetString("Whole", "none"), "none");
    EXPECT_TRUE(Prefs::HasKey("Version"));
    Prefs::DeleteKey("Version");
    EXPECT_FALSE(Prefs::HasKey("Version"));
    Prefs::DeleteAll();
    Prefs::Save();
    Restart();
    EXPECT_FALSE(Prefs::HasKey("Volume"));
}

TEST_F(PrefsTest, ACrashBeforeTheRenameLeavesTheLastGoodFile) {
    Prefs::SetInt("FIRST_TIME_OPEN", 0);
    Prefs::Save();
    // What a crash in the middle of the next write leaves behind: a half temp file.
    std::ofstream(dataFolder() / "prefs.json.tmp.99999") << "{\"FIRST_TIME_OPEN\": 1, \"OPEN_GA";
    Restart();
    EXPECT_EQ(Prefs::GetInt("FIRST_TIME_OPEN", 1), 0);
}

TEST_F(PrefsTest, ACorruptFileIsKeptAsideAndTheGameStartsEmpty) {
    testsupport::LogCapture log;
    std::ofstream(file()) << "{\"FIRST_TIME_OPEN\": 0, \"OPEN_GA";
    Restart();
    EXPECT_EQ(Prefs::GetInt("FIRST_TIME_OPEN", 1), 1);
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_TRUE(fs::exists(dataFolder() / "prefs.json.corrupt-1"));
    EXPECT_EQ(*ReadWholeFile(dataFolder() / "prefs.json.corrupt-1"), "{\"FIRST_TIME_OPEN\": 0, \"OPEN_GA");
    Prefs::SetInt("FIRST_TIME_OPEN", 0);
    Prefs::Save();
    Restart();
    EXPECT_EQ(Prefs::GetInt("FIRST_TIME_OPEN", 1), 0);
}

TEST(AtomicFileTest, ReplacesTheWholeFileOrNothing) {
    testsupport::TempFolder dir;
    fs::path f = dir.path() / "a.txt";
    ASSERT_TRUE(WriteFileAtomically(f, "first"));
    ASSERT_TRUE(WriteFileAtomically(f, "second, longer"));
    EXPECT_EQ(*ReadWholeFile(f), "second, longer");
    // A folder where the file should be: the write fails and says so.
    fs::create_directories(dir.path() / "taken");
    testsupport::LogCapture log;
    EXPECT_FALSE(WriteFileAtomically(dir.path() / "taken", "x"));
    EXPECT_FALSE(log.errors().empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);  // no temp left
}

TEST(RandomTest, SeededDrawsRepeatAndIntegerRangesAreHalfOpen) {
    Random::InitState(7);
    std::vector<int> a;
    for (int i = 0; i < 50; ++i) a.push_back(Random::Range(0, 3));
    Random::InitState(7);
    std::vector<int> b;
    for (int i = 0; i < 50; ++i) b.push_back(Random::Range(0, 3));
    EXPECT_EQ(a, b);
    EXPECT_EQ(*std::max_element(a.begin(), a.end()), 2);
    EXPECT_EQ(*std::min_element(a.begin(), a.end()), 0);
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 100; ++i) {
        float v = Random::value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
}
