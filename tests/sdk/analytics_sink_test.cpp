// The analytics events file: bounded by a roll-over that keeps one older file, and a folder that
// refuses writes costs one log line and no frame.
#include "sdk/analytics/AnalyticsSink.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using sdk::AnalyticsSink;
namespace fs = std::filesystem;

namespace {

// Writes numbered events through AnalyticsSink into the fixture's data folder and reads them back
// to see which ones survive. Event puts the number at the end of the name and Number takes it out
// again, so a gap or a wrong order shows as plain arithmetic. The size cap is static and shared by
// all tests, so it is remembered per test and put back in TearDown.
class AnalyticsSinkTest : public testsupport::EngineFixture {
protected:
    void TearDown() override {
        AnalyticsSink::maxFileBytes = kDefaultMax;
        EngineFixture::TearDown();
    }
    static bool Event(int n) { return AnalyticsSink::Write("second_analytics", "design", "Event_" + std::to_string(n)); }
    static int Number(const nlohmann::json& e) { return std::stoi(e.value("event", "Event_-1").substr(6)); }
    const size_t kDefaultMax = AnalyticsSink::maxFileBytes;
};

TEST_F(AnalyticsSinkTest, TheFileRollsOverAtItsCapAndKeepsOneOlderFile) {
    AnalyticsSink::maxFileBytes = 2000;
    // 200 events are more than two files of 2000 bytes can hold, so the oldest ones have to be
    // lost.
    for (int n = 1; n <= 200; ++n) ASSERT_TRUE(Event(n));
    EXPECT_LE(fs::file_size(AnalyticsSink::EventsFile()), 2000u);
    EXPECT_LE(fs::file_size(AnalyticsSink::OlderEventsFile()), 2000u);
    EXPECT_GT(fs::file_size(AnalyticsSink::OlderEventsFile()), 1800u) << "each file is filled before it rolls";
    int files = 0;
    for (auto& entry : fs::directory_iterator(dataFolder()))
        files += entry.path().filename().string().rfind("analytics_events", 0) == 0;
    EXPECT_EQ(files, 2);
    // The newest events, in order, up to the last one written.
    auto all = AnalyticsSink::ReadAll();
    ASSERT_GT(all.size(), 20u);
    EXPECT_EQ(Number(all.back()), 200);
    for (size_t i = 1; i < all.size(); ++i) EXPECT_EQ(Number(all[i]), Number(all[i - 1]) + 1);
}

TEST_F(AnalyticsSinkTest, AFileRemovedWhileTheGameRunsIsMadeAgain) {
    ASSERT_TRUE(Event(1));
    fs::remove(AnalyticsSink::EventsFile());
    ASSERT_TRUE(Event(2));
    auto all = AnalyticsSink::ReadAll();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(Number(all[0]), 2);
}

TEST_F(AnalyticsSinkTest, AFolderThatRefusesWritesCostsOneLogLineAndTheEventsOfTheWait) {
    // A folder under the events file's own name makes each write fail, and the entry inside keeps
    // it from being removed as an empty folder.
    fs::create_directories(AnalyticsSink::EventsFile() / "in-the-way");
    testsupport::LogCapture log;
    int written = 0;
    for (int n = 1; n <= 50; ++n) {  // an event every frame
        written += Event(n);
        Step();
    }
    EXPECT_EQ(written, 0);
    EXPECT_EQ(log.errors().size(), 1u) << "one line for the kind of failure, not one per event";
    fs::remove_all(AnalyticsSink::EventsFile());
    EXPECT_FALSE(Event(61)) << "the next try waits 1 s after the failure";
    // The 50 frames above have already used up part of the wait, so this short step is enough to
    // end it.
    StepSeconds(0.25f);
    EXPECT_TRUE(Event(62));
    EXPECT_TRUE(log.Contains("Analytics events written again"));
    EXPECT_TRUE(log.Contains("events were dropped while the file could not be written"));
    auto all = AnalyticsSink::ReadAll();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(Number(all[0]), 62);
    EXPECT_EQ(log.errors().size(), 1u);
}

} // namespace
