// The preferences store: values survive a restart; a torn or corrupt file never loses the game.
#include "engine/AtomicFile.h"
#include "engine/BoundedRead.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

#include <cerrno>
#include <fstream>
#include <limits>
#include <sys/stat.h>

using namespace engine;
using testsupport::EngineFixture;
namespace fs = std::filesystem;

// Each test here plants or saves prefs.json in the data folder, calls Restart() so that the store
// loads it again, and judges the result through Prefs, the captured log and the files left in the
// folder.
class PrefsTest : public EngineFixture {
protected:
    void TearDown() override {
        // A fault hook may hold references to a test's locals, as the retry test's hook does with
        // its counter and error code. Those are gone once the test body returns, so the hook is
        // dropped before the base teardown.
        SetFileFaultForTests({});
        EngineFixture::TearDown();
    }
    fs::path file() const { return dataFolder() / "prefs.json"; }
    // A missing fixture comes back as a short marker text instead of an empty optional, so a
    // caller has to check the size before it relies on the content.
    static std::string Hostile(const char* name) {
        return ReadWholeFile(fs::path(TEST_FIXTURES_DIR) / "hostile" / name).value_or("<missing fixture>");
    }
};

TEST_F(PrefsTest, ValuesSurviveARestartWithTheirTypes) {
    Prefs::SetInt("/CONTINUOUS_LOGIN_DAYS/", 3);
    Prefs::SetFloat("Volume", 0.25f);
    Prefs::SetString("Version", "1.2-12");
    // A whole number must come back as an int, so asking for it as a string after the restart
    // gives the default.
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
    // No frame is stepped between the deletion and the restart, so the explicit save is what puts
    // the empty store on disk.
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
    // Both the default and the half-written temp file say 1, so a 0 can come only from the file
    // saved before.
    EXPECT_EQ(Prefs::GetInt("FIRST_TIME_OPEN", 1), 0);
}

TEST_F(PrefsTest, ACorruptFileIsKeptAsideAndTheGameStartsEmpty) {
    testsupport::LogCapture log;
    // The stream is a temporary: it is flushed and closed at the end of this statement, before
    // Restart() reads the file.
    std::ofstream(file()) << "{\"FIRST_TIME_OPEN\": 0, \"OPEN_GA";
    Restart();
    // The part of the text before the cut says 0. Getting the default of 1 shows that nothing is
    // salvaged from a file that does not parse.
    EXPECT_EQ(Prefs::GetInt("FIRST_TIME_OPEN", 1), 1);
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_TRUE(fs::exists(dataFolder() / "prefs.json.corrupt-1"));
    EXPECT_EQ(*ReadWholeFile(dataFolder() / "prefs.json.corrupt-1"), "{\"FIRST_TIME_OPEN\": 0, \"OPEN_GA");
    // With the broken file moved away its path is free again, so a new save must work and survive
    // a restart.
    Prefs::SetInt("FIRST_TIME_OPEN", 0);
    Prefs::Save();
    Restart();
    EXPECT_EQ(Prefs::GetInt("FIRST_TIME_OPEN", 1), 0);
}

TEST_F(PrefsTest, AValueTheFileCannotHoldIsRefusedAtTheSetterAndTheOthersSurvive) {
    Prefs::SetFloat("Volume", 0.5f);
    Prefs::SetString("Version", "1.2-12");
    Prefs::Save();
    // JSON has no notation for infinity or NaN, so one such number written out would make the file
    // unreadable and cost the other keys too.
    const float bad[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};
    for (float value : bad) {
        // A new capture for each value makes the expected count of one error apply to that value
        // alone.
        testsupport::LogCapture log;
        Prefs::SetFloat("Volume", value);
        EXPECT_EQ(log.errors().size(), 1u) << value;
        // A refused set leaves the earlier value in place; it neither clears the key nor stores a
        // substitute.
        EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume"), 0.5f) << value;
    }
    {
        testsupport::LogCapture log;
        // In UTF-8 the byte E9 opens a three-byte sequence, and here nothing follows it, so the
        // text is invalid.
        Prefs::SetString("Name", std::string("caf\xe9"));  // Latin-1, not UTF-8
        EXPECT_EQ(log.errors().size(), 1u);
        EXPECT_FALSE(Prefs::HasKey("Name"));
    }
    // The largest finite float is the edge that must still be accepted. It is compared exactly
    // below, so writing and parsing may not round it.
    Prefs::SetFloat("Music", std::numeric_limits<float>::max());
    Prefs::Save();
    Restart();
    testsupport::LogCapture log;
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume"), 0.5f);
    EXPECT_EQ(Prefs::GetFloat("Music"), std::numeric_limits<float>::max());
    EXPECT_EQ(Prefs::GetString("Version"), "1.2-12");
    EXPECT_TRUE(log.errors().empty());
    EXPECT_FALSE(fs::exists(dataFolder() / "prefs.json.corrupt-1"));
}

TEST_F(PrefsTest, AFileWithBadValuesKeepsItsGoodOnes) {
    testsupport::LogCapture log;
    // The bad numbers lie just outside their types: 1e39 is above the float limit of about 3.4e38,
    // 4294967296 is 2^32, and -2147483649 is one below the smallest int. "Max" is the largest int
    // and has to load.
    std::ofstream(file()) << R"({"Volume": 0.25, "Huge": 1e39, "Wide": 4294967296, "Low": -2147483649,)"
                          << R"( "Nothing": null, "List": [1], "Flag": true, "Days": 3, "Max": 2147483647,)"
                          << R"( "Version": "1.2"})";
    Restart();
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume"), 0.25f);
    EXPECT_EQ(Prefs::GetInt("Days"), 3);
    EXPECT_EQ(Prefs::GetInt("Max"), 2147483647);
    EXPECT_EQ(Prefs::GetString("Version"), "1.2");
    for (const char* key : {"Huge", "Wide", "Low", "Nothing", "List", "Flag"}) EXPECT_FALSE(Prefs::HasKey(key)) << key;
    // One error for each of the six dropped keys. The file as a whole parses, so it is not set
    // aside.
    EXPECT_EQ(log.errors().size(), 6u);
    EXPECT_FALSE(fs::exists(dataFolder() / "prefs.json.corrupt-1"));
    // The next write keeps the good values and leaves out the bad ones.
    Prefs::SetInt("Days", 4);
    Prefs::Save();
    Restart();
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume"), 0.25f);
    EXPECT_EQ(Prefs::GetInt("Days"), 4);
    EXPECT_FALSE(Prefs::HasKey("Huge"));
}

TEST_F(PrefsTest, ADeeplyNestedFileIsSetAsideAtStartWithoutACrash) {
    // 20,000 levels of lists under one key: logging the dropped key once recursed per level.
    const std::string deep = Hostile("prefs_nested_20000.json");
    // 20,000 nested lists need at least 40,000 brackets, and the key adds more. A missing or cut
    // fixture stops the test here instead of passing for the wrong reason.
    ASSERT_GT(deep.size(), 40000u);
    std::ofstream(file()) << deep;
    testsupport::LogCapture log;
    Restart();
    EXPECT_EQ(Prefs::GetInt("FIRST_TIME_OPEN", 1), 1) << "the file is read as unreadable, like any broken one";
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("nested deeper than 64 levels"), std::string::npos) << log.errors()[0];
    EXPECT_EQ(ReadWholeFile(dataFolder() / "prefs.json.corrupt-1"), deep);
    // A shallow value of a type the store does not hold costs only its key, in a short line.
    std::ofstream(file()) << "{\"Days\": 3, \"List\": [" << [] {
        std::string items;
        // Builds [0],[1] and so on up to [9999]: about 69,000 characters, but only three levels
        // deep with the outer list and object. The depth limit is not reached, and an error line
        // under 300 characters shows that the dropped value is not logged in full.
        for (int i = 0; i < 10000; ++i) items += (i ? ",[" : "[") + std::to_string(i) + "]";
        return items;
    }() << "]}";
    // Drops the error of the deeply nested file, so the count below covers the second restart
    // alone.
    log.Clear();
    Restart();
    EXPECT_EQ(Prefs::GetInt("Days"), 3);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_LT(log.errors()[0].size(), 300u) << log.errors()[0];
}

TEST_F(PrefsTest, AFileLargerThanTheStoreEverWritesIsSetAside) {
    std::ofstream(file()) << "{\"Days\": 3, \"Pad\": \"";
    // Growing the file to 64 MiB (67,108,864 bytes) fills the rest with zero bytes, without
    // building that text in memory.
    fs::resize_file(file(), 64ull << 20);
    testsupport::LogCapture log;
    Restart();
    EXPECT_FALSE(Prefs::HasKey("Days"));
    EXPECT_TRUE(fs::exists(dataFolder() / "prefs.json.corrupt-1"));
    ASSERT_EQ(log.errors().size(), 1u);
    // The padded text is not valid JSON either, so the message is what shows that the size was the
    // reason.
    EXPECT_NE(log.errors()[0].find("larger than"), std::string::npos) << log.errors()[0];
}

TEST_F(PrefsTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    // What is at the path may still hold the player's values: a read error, a FIFO, a folder.
    struct Case {
        const char* what;
        // Puts the obstacle at the given path; it may also install a file fault, which the loop
        // clears after the save.
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"an I/O error", [](const fs::path& f) {
             std::ofstream(f) << R"({"Days": 3})";
             // The file is written first and the fault set afterwards. It matches reads of this
             // one path, so other files and writes do not fail through it.
             SetFileFaultForTests([f](const fs::path& p, FileAccess a) { return p == f && a == FileAccess::Read ? EIO : 0; });
         }},
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may have left a file or a FIFO here, and the next maker needs a free
        // path.
        fs::remove_all(file());
        c.make(file());
        const fs::file_type before = fs::status(file()).type();
        // Only a regular file has text to compare; for the FIFO and the folder the unchanged type
        // is the check.
        std::string text = before == fs::file_type::regular ? ReadWholeFile(file()).value_or("") : "";
        testsupport::LogCapture log;
        Restart();  // a FIFO without a writer once blocked here for ever
        EXPECT_FALSE(Prefs::HasKey("Days"));
        Prefs::SetInt("Days", 9);
        EXPECT_EQ(Prefs::GetInt("Days"), 9) << "the run keeps its values in memory";
        // Both ways of writing are tried: the one a frame does after a change, and the explicit
        // save.
        Step(3);
        Prefs::Save();
        SetFileFaultForTests({});
        EXPECT_EQ(fs::status(file()).type(), before);
        if (before == fs::file_type::regular) {
            EXPECT_EQ(ReadWholeFile(file()), text);
        }
        EXPECT_FALSE(fs::exists(dataFolder() / "prefs.json.corrupt-1"));
        // One error covers the load, the frames and the save together, so a withheld write must
        // not log again.
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find("left as it is"), std::string::npos) << log.errors()[0];
    }
}

TEST_F(PrefsTest, AFailedWriteIsTriedAgainLaterAndLoggedOncePerKind) {
    int tries = 0;
    int error = EROFS;
    // Counts the write attempts on prefs.json; returning 0 lets an access through. The locals are
    // captured by reference, so changing the error later changes how the next attempt fails.
    SetFileFaultForTests([&](const fs::path& p, FileAccess a) {
        if (p != file() || a != FileAccess::Write) return 0;
        ++tries;
        return error;
    });
    testsupport::LogCapture log;
    Prefs::SetInt("Days", 1);
    Step(60);  // a second of frames, each of which once tried and logged again
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(log.errors().size(), 1u);
    StepSeconds(0.1f);  // the first retry waits 1 s
    EXPECT_EQ(tries, 2);
    StepSeconds(1.8f);  // the next one 2 s
    EXPECT_EQ(tries, 2);
    StepSeconds(0.2f);
    EXPECT_EQ(tries, 3);
    error = ENOSPC;  // another kind of failure is logged once too
    StepSeconds(3.8f);
    EXPECT_EQ(tries, 3);
    StepSeconds(0.3f);
    EXPECT_EQ(tries, 4);
    // The waits double, which puts the tries at about 0, 1, 3, 7, 15 and 31 seconds. This step
    // runs from about 7.2 to 37.2 seconds and so takes in the last two.
    StepSeconds(30);
    EXPECT_EQ(tries, 6) << "8 s, then 16 s";
    // Six failed tries give two messages, one for each error code, because a repeat of the same
    // failure stays quiet.
    ASSERT_EQ(log.errors().size(), 2u);
    EXPECT_NE(log.errors()[0].find("Read-only file system"), std::string::npos) << log.errors()[0];
    EXPECT_NE(log.errors()[1].find("No space left on device"), std::string::npos) << log.errors()[1];
    EXPECT_FALSE(fs::exists(file()));

    error = 0;  // the folder is writable again: the next try writes
    // Long enough for a wait doubled once more to 32 seconds after the sixth try. The count then
    // rises by just one, since a successful write ends the retries.
    StepSeconds(32);
    EXPECT_EQ(tries, 7);
    EXPECT_TRUE(log.Contains("Preferences written again"));
    Restart();
    EXPECT_EQ(Prefs::GetInt("Days"), 1);
}

TEST_F(PrefsTest, TempFilesOfKilledWritesAreRemovedAtStart) {
    Prefs::SetInt("Days", 1);
    Prefs::Save();
    // These leftovers say 2 while the saved file says 1, so the value read below also shows that
    // none of them was taken for the real file.
    for (const char* name : {"prefs.json.tmp.4242", "prefs.json.tmp.77", "prefs.json.tmp"})
        std::ofstream(dataFolder() / name) << "{\"Days\": 2";
    // Shares the beginning "prefs.json.tmp" but has no dot after it. A cleanup that matched the
    // bare prefix would delete a file the store does not own.
    std::ofstream(dataFolder() / "prefs.json.tmpfile-of-someone-else") << "x";
    Restart();
    EXPECT_EQ(Prefs::GetInt("Days"), 1);
    EXPECT_FALSE(fs::exists(dataFolder() / "prefs.json.tmp.4242"));
    EXPECT_FALSE(fs::exists(dataFolder() / "prefs.json.tmp.77"));
    EXPECT_FALSE(fs::exists(dataFolder() / "prefs.json.tmp"));
    EXPECT_TRUE(fs::exists(dataFolder() / "prefs.json.tmpfile-of-someone-else"));
}

TEST(AtomicFileTest, ReplacesTheWholeFileOrNothing) {
    // Scratch runs skip the flush to disk: the file and its failures must be the same.
    for (bool flush : {true, false}) {
        SCOPED_TRACE(flush ? "flushed" : "not flushed");
        // The switch is global to the process, so it is turned on again after the loop for the
        // tests that follow.
        SetFlushWritesToDisk(flush);
        testsupport::TempFolder dir;
        fs::path f = dir.path() / "a.txt";
        ASSERT_TRUE(WriteFileAtomically(f, "first"));
        ASSERT_TRUE(WriteFileAtomically(f, "second, longer"));
        EXPECT_EQ(*ReadWholeFile(f), "second, longer");
        // A folder where the file should be: the write fails and says so.
        fs::create_directories(dir.path() / "taken");
        testsupport::LogCapture log;
        // A file cannot be renamed over a folder, so the failure comes after the new text has been
        // prepared.
        EXPECT_FALSE(WriteFileAtomically(dir.path() / "taken", "x"));
        EXPECT_FALSE(log.errors().empty());
        // The two entries are a.txt and the folder "taken"; a third would be a leftover temp file.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);  // no temp left
    }
    SetFlushWritesToDisk(true);
}

TEST(RandomTest, SeededDrawsRepeatAndIntegerRangesAreHalfOpen) {
    Random::InitState(7);
    std::vector<int> a;
    for (int i = 0; i < 50; ++i) a.push_back(Random::Range(0, 3));
    Random::InitState(7);
    std::vector<int> b;
    for (int i = 0; i < 50; ++i) b.push_back(Random::Range(0, 3));
    EXPECT_EQ(a, b);
    // The upper bound 3 is never drawn while 2 and 0 are. The fixed seed makes the 50 draws the
    // same on each run, so this does not depend on luck.
    EXPECT_EQ(*std::max_element(a.begin(), a.end()), 2);
    EXPECT_EQ(*std::min_element(a.begin(), a.end()), 0);
    // An empty range gives its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 100; ++i) {
        float v = Random::value();
        EXPECT_GE(v, 0.0f);
        // Unlike the integer range, the float draw may reach its upper end.
        EXPECT_LE(v, 1.0f);
    }
}
