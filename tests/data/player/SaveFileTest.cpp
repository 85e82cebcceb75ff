// The save file on disk: broken files are kept and never overwritten, the backup steps in, and a
// save cut short by a kill never leaves a file that does not read.
#include "PlayerTestSupport.h"

#include "data/level/ConfigReader.h"
#include "data/player/IOHelper.h"
#include "data/player/SaveFile.h"
#include "engine/BoundedRead.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "sdk/crypto/Crypto.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <random>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

using namespace playertest;
namespace fs = std::filesystem;

namespace {

// Checks the save file on a real disk: loading with broken, unreadable, oversized or missing
// files, saving with a backup, retrying after failed writes, and surviving a kill in the middle of
// a save. Most tests put raw bytes at the save or backup path, start a manager with
// RestartWithManager, and then compare its record with what lies on disk. File faults come from a
// process-wide hook, which the fixture clears after each test. The kill test works without a
// manager and calls IOHelper and SaveFile directly.
void WriteRaw(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(engine::WriteFileAtomically(file, text));
}

// The marker text makes a missing file fail a comparison visibly instead of passing for an empty
// one.
std::string ReadRaw(const fs::path& file) { return engine::ReadWholeFile(file).value_or("<missing>"); }

// Wraps any text with the right key, so that a broken record passes the Base64 and cipher steps
// and is refused for its JSON alone.
std::string Encrypted(const std::string& json) { return IOHelper::RijndaelEncrypt(json, IOHelper::SaveKey()); }

struct BrokenFile {
    const char* why;
    std::string text;
};

// Builds one file per way of failing, from the outer layer to the inner: no text, Base64, key,
// padding, JSON syntax, type, and range. They can be opened and read, which is what separates them
// from UnreadableFiles, and so they are set aside and replaced.
std::vector<BrokenFile> BrokenFiles() {
    std::string good = IOHelper::EncodeSaveText(KnownRecord());
    std::string cipher = sdk::crypto::Base64Decode(good);
    return {
        {"empty file", ""},
        {"bad Base64", "this is not base64"},
        {"wrong key", IOHelper::EncodeSaveText(KnownRecord(), kTestKey)},
        {"bad padding", sdk::crypto::Base64Encode(cipher.substr(0, cipher.size() - 16))},
        {"bad JSON", Encrypted(R"({"coinCount":)")},
        {"wrong type", Encrypted(R"({"coinCount":"1000"})")},
        {"negative coins", Encrypted(R"({"coinCount":-5})")},
        {"star out of range", Encrypted(R"({"levelStarList":[9]})")},
    };
}

// Adds clearing of the file fault to the player fixture. A test may stop at a failed ASSERT before
// it clears the fault itself, and the base teardown and later tests must not run with it.
class SaveFileFallback : public PlayerFixture {
protected:
    void TearDown() override {
        engine::SetFileFaultForTests({});
        PlayerFixture::TearDown();
    }
};

// What is at the save path when it cannot be read at all, made by `make`.
struct UnreadableFile {
    const char* what;
    std::function<void(const fs::path&)> make;
};

std::vector<UnreadableFile> UnreadableFiles() {
    auto withText = [](const fs::path& f) { WriteRaw(f, IOHelper::EncodeSaveText(KnownRecord())); };
    // Returns a maker for a given errno. The good file is written before the fault is set, and the
    // fault hits reads of that one path; 0 lets other accesses through, so the backup stays
    // readable.
    auto failing = [withText](int error) {
        return [withText, error](const fs::path& f) {
            withText(f);
            engine::SetFileFaultForTests([f, error](const fs::path& p, engine::FileAccess a) {
                return p == f && a == engine::FileAccess::Read ? error : 0;
            });
        };
    };
    return {
        {"an I/O error", failing(EIO)},
        {"no read permission", failing(EACCES)},
        {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }},
        {"a FIFO", [](const fs::path& f) {
             fs::create_directories(f.parent_path());
             // Opening a FIFO for reading normally blocks until a writer appears, so the loader
             // has to see the file type before it waits on it.
             ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0);
         }},
        {"a link to an endless device", [](const fs::path& f) {
             fs::create_directories(f.parent_path());
             // The link target never ends, so a loader that reads until the end of the file would
             // not come back.
             fs::create_symlink("/dev/zero", f);
         }},
    };
}

} // namespace

// An unreadable file may still hold a good record, so the rule differs from that for broken files:
// it is neither moved nor replaced, with or without a backup, and saveFileKept() reports this.
TEST_F(SaveFileFallback, AFileThatCannotBeReadIsLeftAsItIsAndNeverWrittenOver) {
    for (bool withBackup : {true, false}) {
        for (const UnreadableFile& unreadable : UnreadableFiles()) {
            SCOPED_TRACE(std::string(unreadable.what) + (withBackup ? ", with a backup" : ", without a backup"));
            fs::remove_all(SaveFolder());
            GameData backup = KnownRecordAsRead();
            // The value differs from the fixture's 1234 and a new record's 1000, so the coin count
            // tells where the record came from.
            backup.coinCount = 4444;
            if (withBackup) WriteRaw(BackupPath(), IOHelper::EncodeSaveText(backup));
            unreadable.make(SavePath());
            // symlink_status looks at the link itself; following it would report the device and
            // miss a link that had been replaced.
            const fs::file_type type = fs::symlink_status(SavePath()).type();
            // Only regular files are read for comparison, as reading the FIFO or the endless
            // device here would hang the test.
            const std::string text = type == fs::file_type::regular ? ReadRaw(SavePath()) : "";
            testsupport::LogCapture log;

            GameDataManager* m = RestartWithManager();  // a FIFO once blocked here for ever
            ASSERT_TRUE(m);
            EXPECT_TRUE(m->saveFileKept());
            EXPECT_EQ(m->CoinCount(), withBackup ? 4444 : 1000) << "the game plays on";
            // These changes would normally cause a save, so they give the manager a reason to
            // write over the kept file.
            m->SetCoinCount(77);
            m->SetLevelProgress(5);
            Step(3);
            engine::SetFileFaultForTests({});
            EXPECT_EQ(fs::symlink_status(SavePath()).type(), type) << "not replaced";
            if (type == fs::file_type::regular) {
                EXPECT_EQ(ReadRaw(SavePath()), text) << "not written over";
            }
            EXPECT_FALSE(fs::exists(SaveFolder() / "GameData.sav.corrupt-1")) << "not taken for a broken file";
            EXPECT_TRUE(log.Contains("cannot be read"));
            EXPECT_TRUE(log.Contains("never writes over it"));
        }
    }
}

TEST_F(SaveFileFallback, AFileLargerThanAnyRecordIsSetAsideUnread) {
    WriteRaw(SavePath(), IOHelper::EncodeSaveText(KnownRecord()));
    // Growing the file keeps the good text at its start and adds zeros, so the size has to be
    // checked before the content is read.
    fs::resize_file(SavePath(), 1ull << 30);  // sparse: a gigabyte on no disk
    WriteRaw(BackupPath(), IOHelper::EncodeSaveText(KnownRecord()));
    testsupport::LogCapture log;
    GameDataManager* m = RestartWithManager();
    EXPECT_TRUE(m->gameData.SameSavedFields(KnownRecordAsRead()));
    EXPECT_FALSE(m->saveFileKept());
    EXPECT_EQ(fs::file_size(SaveFolder() / "GameData.sav.corrupt-1"), 1ull << 30);
    EXPECT_TRUE(log.Contains("is larger than 1048576 bytes"));
    // The main path holds the backup's record again after the start, so the next load does not
    // depend on the backup.
    EXPECT_TRUE(IOHelper::GetData(SavePath()).SameSavedFields(KnownRecordAsRead()));
}

TEST_F(SaveFileFallback, AStarListLongerThanTheMapIsCutToIt) {
    // 5000 entries for a map of 3000 levels: read and saved again at the map's length. The
    // count is the map's (the setting), not the levels shipped.
    auto json = engine::ReadWholeFile(fs::path(TEST_FIXTURES_DIR) / "hostile" / "record_star_list_5000.json");
    ASSERT_TRUE(json);
    WriteRaw(SavePath(), Encrypted(*json));
    testsupport::LogCapture log;
    // With this setting totalLevelNum becomes the count of shipped levels, but the star list must
    // still follow the map's 3000, or stars beyond the shipped levels would be lost.
    GameDataManager* m = RestartWithManager({{"countShippedLevels", true}});
    EXPECT_EQ(m->totalLevelNum, ConfigReader::CountConsecutiveLevels(false, 3000));
    ASSERT_EQ(m->LevelStarList().size(), 3000u);
    EXPECT_EQ(m->LevelStarList()[0], 3);
    EXPECT_EQ(m->LevelStarList()[2999], 1);
    EXPECT_EQ(m->CoinCount(), 1500);
    EXPECT_TRUE(log.Contains("star list has 5000 entries for a map of 3000 levels"));
    m->SetCoinCount(1600);
    EXPECT_EQ(IOHelper::GetData(SavePath()).levelStarList.size(), 3000u);
    // Here the map itself is set to 100 levels, so the list of 3000 just saved is cut to 100.
    m = RestartWithManager({{"totalLevelNum", 100}});
    EXPECT_EQ(m->LevelStarList().size(), 100u);
}

TEST_F(SaveFileFallback, ASaveTheDiskRefusesIsTriedAgainLaterWithOneLogLine) {
    GameDataManager* m = CreateManager();
    m->SetCoinCount(100);
    int tries = 0;
    int error = EROFS;
    const fs::path file = SavePath();
    // The hook refuses writes to the save file alone and counts them. It holds error by reference,
    // so the test can change the kind of failure later without setting a new hook.
    engine::SetFileFaultForTests([&](const fs::path& p, engine::FileAccess a) {
        if (p != file || a != engine::FileAccess::Write) return 0;
        ++tries;
        return error;
    });
    testsupport::LogCapture log;
    m->SetCoinCount(500);
    EXPECT_EQ(tries, 1);
    EXPECT_TRUE(m->savePending());
    // These 59 changes fall within the first wait: each one updates the record in memory and none
    // may touch the disk.
    for (int coins = 501; coins < 560; ++coins) {
        m->SetCoinCount(coins);  // a setter each frame, as a level's coins fly in
        Step();
    }
    EXPECT_EQ(tries, 1) << "the next try waits";
    EXPECT_EQ(m->CoinCount(), 559) << "the game plays on";
    StepSeconds(0.2f);
    EXPECT_EQ(tries, 2);
    error = ENOSPC;
    // The wait doubles after each failure: 2 s after the second try, then 4 s and 8 s. A little
    // more than 2 s therefore gives exactly one more try.
    StepSeconds(2.1f);
    EXPECT_EQ(tries, 3);
    // Ten seconds cover the 4 s wait but not the 8 s wait after it, so one try happens and not
    // two.
    StepSeconds(10);
    EXPECT_EQ(tries, 4) << "4 s after the third";
    // Four tries failed, two with each error, and a repeated error adds no line.
    ASSERT_EQ(log.errors().size(), 2u) << "one line per kind of failure";
    EXPECT_NE(log.errors()[0].find("The save file: cannot write"), std::string::npos) << log.errors()[0];
    EXPECT_NE(log.errors()[0].find("Read-only file system"), std::string::npos);
    EXPECT_NE(log.errors()[1].find("No space left on device"), std::string::npos);
    // The failed writes left the old file whole; it still has the last value that was saved before
    // the fault.
    EXPECT_EQ(IOHelper::GetData(SavePath()).coinCount, 100);

    error = 0;  // the folder takes writes again: the newest record goes in without another change
    StepSeconds(2);
    EXPECT_EQ(tries, 5) << "8 s after the fourth";
    EXPECT_FALSE(m->savePending());
    EXPECT_EQ(IOHelper::GetData(SavePath()).coinCount, 559);
    EXPECT_TRUE(log.Contains("The save file written again"));
}

TEST_F(SaveFileFallback, BrokenFileIsKeptAsideAndTheBackupIsUsed) {
    GameData backup = KnownRecordAsRead();
    for (const BrokenFile& broken : BrokenFiles()) {
        SCOPED_TRACE(broken.why);
        // An empty folder for each round makes the set-aside name start at corrupt-1 again.
        fs::remove_all(SaveFolder());
        WriteRaw(SavePath(), broken.text);
        WriteRaw(BackupPath(), IOHelper::EncodeSaveText(backup));
        testsupport::LogCapture log;

        GameDataManager* m = RestartWithManager();
        ASSERT_TRUE(m);
        EXPECT_TRUE(m->gameData.SameSavedFields(backup));
        EXPECT_EQ(ReadRaw(SaveFolder() / "GameData.sav.corrupt-1"), broken.text) << "the broken file is kept as it was";
        // The manager writes the file again while loading, without waiting for a change by the
        // player.
        EXPECT_TRUE(IOHelper::GetData(SavePath()).SameSavedFields(backup)) << "the backup is put back in place";
        EXPECT_FALSE(log.errors().empty());
    }
}

TEST_F(SaveFileFallback, WithoutAUsableBackupANewRecordIsMadeAndNothingIsOverwritten) {
    for (const BrokenFile& broken : BrokenFiles()) {
        SCOPED_TRACE(broken.why);
        fs::remove_all(SaveFolder());
        WriteRaw(SavePath(), broken.text);
        // The backup is broken too, so both files must be set aside under their own names before
        // the new record, with 1000 coins and level 1, is written.
        WriteRaw(BackupPath(), "broken backup");
        testsupport::LogCapture log;

        GameDataManager* m = RestartWithManager();
        ASSERT_TRUE(m);
        EXPECT_EQ(m->CoinCount(), 1000);
        EXPECT_EQ(m->LevelProgress(), 1);
        EXPECT_EQ(ReadRaw(SaveFolder() / "GameData.sav.corrupt-1"), broken.text);
        EXPECT_EQ(ReadRaw(SaveFolder() / "GameData.sav.bak.corrupt-1"), "broken backup");
        EXPECT_EQ(IOHelper::GetData(SavePath()).coinCount, 1000);
        EXPECT_TRUE(log.Contains("cannot be read"));
    }
}

TEST_F(SaveFileFallback, BackupAloneIsUsedWhenTheFileIsMissing) {
    WriteRaw(BackupPath(), IOHelper::EncodeSaveText(KnownRecord()));
    GameDataManager* m = RestartWithManager();
    EXPECT_TRUE(m->gameData.SameSavedFields(KnownRecordAsRead()));
}

TEST_F(SaveFileFallback, EachSaveKeepsThePreviousGoodFileAsBackup) {
    GameDataManager* m = CreateManager();
    m->SetCoinCount(111);
    m->SetCoinCount(222);
    EXPECT_EQ(IOHelper::GetData(SavePath()).coinCount, 222);
    EXPECT_EQ(IOHelper::GetData(BackupPath()).coinCount, 111);

    // A file broken behind the game's back never replaces the good backup.
    WriteRaw(SavePath(), "garbage");
    // The save finds garbage at the main path and must not copy it over the backup. The backup
    // therefore stays at 111, while the new record still goes in.
    m->SetCoinCount(333);
    EXPECT_EQ(IOHelper::GetData(SavePath()).coinCount, 333);
    EXPECT_EQ(IOHelper::GetData(BackupPath()).coinCount, 111);
}

// Follows the backup through a chain of saves. Before a save replaces the file, the old file
// becomes the backup if it still reads; otherwise the earlier backup stays. The backup's coins
// therefore go 1234, 2, 2, 4, 4 as the steps below run, and the order of the steps matters.
TEST_F(SaveFileFallback, OnlyAFileThatStillReadsBecomesTheBackup) {
    fs::create_directories(SaveFolder());
    GameData good = KnownRecord();
    ASSERT_TRUE(IOHelper::SetData(SavePath(), good));
    good.coinCount = 2;
    ASSERT_TRUE(IOHelper::SetData(SavePath(), good));
    EXPECT_EQ(IOHelper::GetData(BackupPath()).coinCount, 1234);

    // A record the reader refuses, written all the same, is never taken for the backup.
    GameData bad = good;
    bad.coinCount = -7;
    // SetData writes the record without refusing it and reports success; the reader's limits are
    // applied when the file is considered as a backup.
    ASSERT_TRUE(IOHelper::SetData(SavePath(), bad));
    EXPECT_EQ(IOHelper::GetData(BackupPath()).coinCount, 2);
    good.coinCount = 3;
    ASSERT_TRUE(IOHelper::SetData(SavePath(), good));
    EXPECT_EQ(IOHelper::GetData(BackupPath()).coinCount, 2);

    // Another good record put in place by someone else (the savefile tool) still becomes the
    // backup; a file of the game's own text with one byte changed does not.
    GameData other = good;
    other.coinCount = 4;
    // This write goes past SetData, so what the save code wrote last no longer matches the file
    // and the file itself has to be judged.
    WriteRaw(SavePath(), IOHelper::EncodeSaveText(other));
    good.coinCount = 5;
    ASSERT_TRUE(IOHelper::SetData(SavePath(), good));
    EXPECT_EQ(IOHelper::GetData(BackupPath()).coinCount, 4);
    std::string text = ReadRaw(SavePath());
    // The swap always changes the character and keeps it within the Base64 alphabet, so the damage
    // shows only after decoding and decrypting.
    text[text.size() / 2] = text[text.size() / 2] == 'A' ? 'B' : 'A';
    WriteRaw(SavePath(), text);
    good.coinCount = 6;
    ASSERT_TRUE(IOHelper::SetData(SavePath(), good));
    EXPECT_EQ(IOHelper::GetData(BackupPath()).coinCount, 4);
    EXPECT_EQ(IOHelper::GetData(SavePath()).coinCount, 6);
}

TEST_F(SaveFileFallback, LeftoverTempFilesAreCleared) {
    WriteRaw(SavePath(), IOHelper::EncodeSaveText(KnownRecord()));
    // The names cover two cases: a temporary file of the save with a number at its end, and one of
    // the backup without it.
    WriteRaw(SaveFolder() / "GameData.sav.tmp.4242", "half a save");
    WriteRaw(SaveFolder() / "GameData.sav.bak.tmp", "half a backup");
    GameDataManager* m = RestartWithManager();
    EXPECT_TRUE(m->gameData.SameSavedFields(KnownRecordAsRead()));
    EXPECT_FALSE(fs::exists(SaveFolder() / "GameData.sav.tmp.4242"));
    EXPECT_FALSE(fs::exists(SaveFolder() / "GameData.sav.bak.tmp"));
}

namespace {

// The records the saving child writes: each one is a function of its coin count, so the parent
// can tell whether a file holds exactly one of them.
GameData KillTestRecord(int n) {
    GameData d = GameData::NewRecord(1);
    d.coinCount = n;
    // The values stay within the reader's limits for any n from 0 up: progress 1 to 3000, lives 0
    // to 5, stars 0 to 3. A refused record in the kill test therefore means a damaged file and not
    // a bad value.
    d.levelProgress = 1 + n % 3000;
    d.lifeAmount = n % 6;
    d.levelStarList.assign(3000, 0);
    for (int i = 0; i < 3000; ++i) d.levelStarList[static_cast<size_t>(i)] = (i + n) % 4;
    // Starting at 10 keeps the seconds at two digits: n = 0 gives 10 and n = 49 gives 59.
    d.lastLifeDownTime = "2026-12-26 08:04:" + std::to_string(10 + n % 50);
    return d;
}

void SleepMicroseconds(long us) {
    // Splits the span into seconds and nanoseconds, as the nanosecond part must stay below one
    // second: 15000 us becomes 0 s and 15000000 ns.
    timespec t{us / 1000000, (us % 1000000) * 1000};
    // On a signal nanosleep stores the time left in the same struct, so the loop sleeps the rest
    // and does not start over.
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

} // namespace

TEST(SaveFileKill, KilledWhileSavingTheFileAlwaysHoldsAWrittenRecord) {
    testsupport::TempFolder folder;
    fs::path file = folder.path() / "Save" / "GameData.sav";
    // A first whole record has to exist before any kill, as a child may die before it finishes its
    // own first save.
    ASSERT_TRUE(IOHelper::SetData(file, KillTestRecord(0)));
    engine::Log::SetConsole(false);

    // The fixed seed gives the same delays in every run, though the point a child has reached by
    // then still varies.
    std::mt19937 rng(20261226);
    int next = 1;
    // A count of kills, not a span of time: a busy machine takes longer and checks as much.
    constexpr int kKills = 40;
    for (int kills = 1; kills <= kKills; ++kills) {
        int first = next;
        // The parent cannot know how far a child got, so it leaves a wide gap: the first child
        // starts at 1, the second at 1000001, and 40 such steps still fit in an int.
        next += 1000000;  // every child writes its own range of records
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no end, so the child never returns into the test runner and runs no
            // later tests; the signal is its only way out.
            for (int n = first;; ++n) IOHelper::SetData(file, KillTestRecord(n));
        }
        // A delay of 0 to 15 ms lets the kill fall at different points: before the first write,
        // inside a save, or between two.
        SleepMicroseconds(std::uniform_int_distribution<long>(0, 15000)(rng));
        // SIGKILL cannot be caught, so no cleanup code runs in the child and temporary files may
        // stay behind.
        kill(child, SIGKILL);
        int status = 0;
        // Waiting makes sure the child is gone before the file is read, and also keeps ended
        // children from piling up.
        waitpid(child, &status, 0);

        GameData onDisk;
        ASSERT_NO_THROW(onDisk = IOHelper::GetData(file)) << "after kill " << kills;
        // The coin count on disk is used to build the expected record again, so a file mixed from
        // two saves would differ in stars, lives or time.
        EXPECT_TRUE(onDisk.SameSavedFields(KillTestRecord(onDisk.coinCount))) << "after kill " << kills;
        // There may be no backup yet if the first children were killed before they replaced the
        // file.
        if (fs::exists(SaveFile::BackupPath(file))) {
            GameData backup;
            ASSERT_NO_THROW(backup = IOHelper::GetData(SaveFile::BackupPath(file)));
            EXPECT_TRUE(backup.SameSavedFields(KillTestRecord(backup.coinCount)));
        }
    }
    engine::Log::SetConsole(true);
    // What the kills left behind is cleared at the next start, and the record is there.
    SaveFile::LoadResult loaded = SaveFile::Load(file, 3000);
    ASSERT_TRUE(loaded.data);
    // The main file has to be good enough by itself; loading through the backup would hide a save
    // that was cut short.
    EXPECT_EQ(loaded.source, SaveFile::Source::Main);
    for (auto& entry : fs::directory_iterator(file.parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}
