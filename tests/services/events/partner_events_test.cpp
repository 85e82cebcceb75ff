// The partner event layer: its table, the once-per-installation marks, the login streak and the
// level starts.
#include "support/EngineFixture.h"

#include "data/player/InitScript.h"
#include "engine/Prefs.h"
#include "services/events/AdjustEventName.h"
#include "services/events/PellumEventManager.h"

#include <gtest/gtest.h>

namespace {

// Fixture for the event tests: each one writes a table or uses the packed one, drives the manager,
// and reads what was sent back from the log. The manager is a process-wide instance, so it is
// reset on both sides of a test; otherwise one test's event list would answer for the next.
class PartnerEventsTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PellumEventManager::Reset();
    }
    // The reset comes before the engine is torn down, the reverse of the set-up order.
    void TearDown() override {
        PellumEventManager::Reset();
        EngineFixture::TearDown();
    }
    // Must run before the first Instance() after a Reset(), or be followed by Init(); a layer that
    // has already read its table does not notice a new file.
    void Table(const std::string& text) { WriteResource("Config/AdjustMarkTable.txt", text); }
    // The names of the events sent while `f` ran, in order.
    std::vector<std::string> Sent(const std::function<void()>& f) {
        // This capture may sit inside a test's own one; the broken-table test relies on the outer
        // capture still receiving the errors logged in here.
        testsupport::LogCapture log;
        f();
        std::vector<std::string> out;
        // The prefix is 21 characters long, so the name runs from index 21 to the first comma:
        // "SendAdjustEvent:Name=n_start_2,ID=engyc3" has its comma at 30 and gives the 9
        // characters "n_start_2".
        for (auto& line : log.all())
            if (line.rfind("SendAdjustEvent:Name=", 0) == 0) out.push_back(line.substr(21, line.find(',') - 21));
        return out;
    }
};

TEST_F(PartnerEventsTest, ASingleMarkEventIsSentOncePerInstallation) {
    // The third field is the mark type: 1 sends the event once per installation, 2 sends it at
    // every call.
    Table("n_start_1,kh1t7z,1\nn_start_2,engyc3,2");
    auto* layer = PellumEventManager::Instance();
    EXPECT_EQ(Sent([&] { layer->PellumStartLevel(1); }), (std::vector<std::string>{"n_start_1"}));
    // The mark is keyed by the event's ID, not by its name.
    EXPECT_EQ(engine::Prefs::GetInt("[/!RMPGDDABURHZHKRKA~/][kh1t7z]"), 1);
    EXPECT_TRUE(Sent([&] { layer->PellumStartLevel(1); }).empty());
    // A later run.
    engine::Prefs::Save();
    // The mark is saved before the restart, and the layer is reset after it, so the silence below
    // can come only from the stored preference.
    Restart();
    PellumEventManager::Reset();
    EXPECT_TRUE(Sent([] { PellumEventManager::Instance()->PellumStartLevel(1); }).empty());
}

TEST_F(PartnerEventsTest, ARepeatMarkEventIsLoggedEveryTimeWithItsIdAndKindAndSetsNoMark) {
    Table("n_start_1,kh1t7z,1\nn_start_2,engyc3,2");
    testsupport::LogCapture log;
    for (int i = 0; i < 3; ++i) PellumEventManager::Instance()->PellumStartLevel(2);
    int lines = 0;
    for (auto& l : log.all()) lines += l == "SendAdjustEvent:Name=n_start_2,ID=engyc3,MarkType=Repeat";
    EXPECT_EQ(lines, 3);
    // HasKey rather than GetInt, so even a stored 0 would fail.
    EXPECT_FALSE(engine::Prefs::HasKey(PellumEventManager::MarkKey("engyc3")));
}

TEST_F(PartnerEventsTest, TheTableIsSplitAtLineFeedsOnlySoCarriageReturnsMakeMarksSingle) {
    // The text is trimmed as a whole and then split at line feeds. Row a thus keeps "2\r", which
    // is not "2" and falls back to Single, while the outer spaces around a and d disappear. In row
    // c the fourth field is ignored.
    auto t = PellumEventManager::ParseTable("  a,1,2\r\nb,2,2\r\nc,3,1,extra\r\nd,4,2  \n");
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t["a"].markType, MarkType::Single);  // "2\r"
    EXPECT_EQ(t["b"].markType, MarkType::Single);
    EXPECT_EQ(t["c"].markType, MarkType::Single);
    EXPECT_EQ(t["c"].eventID, "3");
    EXPECT_EQ(t["d"].markType, MarkType::Repeat);  // the last line's end was trimmed
    EXPECT_EQ(PellumEventManager::ParseTable("x,1,3")["x"].markType, MarkType::Single);
}

TEST_F(PartnerEventsTest, ABrokenTableLeavesNoEventsAndIsLoggedOnce) {
    struct Case {
        const char* name;
        const char* text;
        const char* why;
    };
    // Line numbers count from 1, and an empty line counts as one empty field. Every case has a
    // valid first row for n_start_1, so an empty result shows that one bad row discards the whole
    // table.
    const Case cases[] = {
        {"short line", "n_start_1,kh1t7z,1\nn_start_2,engyc3", "line 2 has 2 field(s)"},
        {"empty line", "n_start_1,kh1t7z,1\n\nn_start_2,engyc3,1", "line 2 has 1 field(s)"},
        {"name twice", "n_start_1,kh1t7z,1\nn_start_1,engyc3,1", "line 2 names \"n_start_1\" a second time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset the layer of the previous case would stay in place and the new table
        // would not be read.
        PellumEventManager::Reset();
        Table(c.text);
        testsupport::LogCapture log;
        auto sent = Sent([] {
            // Three calls against one expected error: a failed load is neither repeated nor logged
            // again.
            for (int i = 0; i < 3; ++i) PellumEventManager::Instance()->PellumStartLevel(1);
        });
        EXPECT_TRUE(sent.empty());
        EXPECT_TRUE(PellumEventManager::Instance()->eventList.empty());
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find(c.why), std::string::npos) << log.errors()[0];
    }
}

TEST_F(PartnerEventsTest, AMissingTableIsLoggedOnceAndSendsNothing) {
    // Packed resources without the table.
    setenv("GAME_RESOURCES", resourceFolder().c_str(), 1);
    testsupport::LogCapture log;
    for (int i = 0; i < 3; ++i) PellumEventManager::Instance()->PellumStartLevel(1);
    // Unset before the assertions, since a failing ASSERT returns at once and would leave the
    // variable set for later tests.
    unsetenv("GAME_RESOURCES");
    EXPECT_TRUE(PellumEventManager::Instance()->eventList.empty());
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("the resource is missing"), std::string::npos);
}

TEST_F(PartnerEventsTest, TheLoginStreakSendsItsEventsInOrder) {
    struct Case {
        int days;
        std::vector<std::string> sent;
    };
    // The events add up: a streak of 3 sends the 2-day event again, and n_than_3d comes between
    // the 3-day and 4-day events.
    const Case cases[] = {
        {1, {}},
        {2, {"n_login_continue_2d"}},
        {3, {"n_login_continue_2d", "n_login_continue_3d", "n_than_3d"}},
        {5, {"n_login_continue_2d", "n_login_continue_3d", "n_than_3d", "n_login_continue_4d", "n_login_continue_5d"}},
    };
    // Type 2 in every row matters, as the cases share one installation; with type 1 the 2-day
    // event would be missing from the third case on.
    Table("n_login_continue_2d,a,2\nn_login_continue_3d,b,2\nn_login_continue_4d,c,2\nn_login_continue_5d,d,2\nn_than_3d,e,2");
    for (const Case& c : cases) {
        engine::Prefs::SetInt(InitScript::CONTINUOUS_LOGIN_DAYS, c.days);
        EXPECT_EQ(Sent([] { PellumEventManager::Instance()->PellumContinuousLoginDay(); }), c.sent) << c.days;
    }
}

TEST_F(PartnerEventsTest, WithThePackedTableEachStreakEventIsSentOncePerInstallation) {
    engine::Prefs::SetInt(InitScript::CONTINUOUS_LOGIN_DAYS, 5);
    EXPECT_EQ(Sent([] { PellumEventManager::Instance()->PellumContinuousLoginDay(); }).size(), 5u);
    EXPECT_TRUE(Sent([] { PellumEventManager::Instance()->PellumContinuousLoginDay(); }).empty());
}

TEST_F(PartnerEventsTest, OnlyTheFirstTwentyLevelsHaveStartEvents) {
    EXPECT_EQ(Sent([] { PellumEventManager::Instance()->PellumStartLevel(20); }), (std::vector<std::string>{"n_start_20"}));
    EXPECT_TRUE(Sent([] { PellumEventManager::Instance()->PellumStartLevel(21); }).empty());
    EXPECT_TRUE(Sent([] { PellumEventManager::Instance()->SendEvent("no_such_event"); }).empty());
}

TEST_F(PartnerEventsTest, TheUncalledHooksSendTheirEvents) {
    auto* layer = PellumEventManager::Instance();
    EXPECT_EQ(Sent([&] { layer->PellumEnterPage("shop"); }), (std::vector<std::string>{"n_buycoins_dialog"}));
    EXPECT_TRUE(Sent([&] { layer->PellumEnterPage("map"); }).empty());
    // The part after the second-last dot picks the event, and an unknown product sends nothing.
    EXPECT_EQ(Sent([&] { layer->PellumShopItemButtonClick("q4_vlen736290558.coinspack2.0399"); }),
              (std::vector<std::string>{"n_buydiscount2_click"}));
    EXPECT_EQ(Sent([&] { layer->PellPurchaseVerifySuccess("q4_vlen736290558.adsremove.0099"); }),
              (std::vector<std::string>{"buynoad"}));
    EXPECT_TRUE(Sent([&] { layer->PellPurchaseSuccess("q4_vlen736290558.unknown"); }).empty());
    // The enumerator starts with n_ but the event goes out under a name starting with 2_, after
    // the general video event. The hook also marks the life video as watched.
    EXPECT_EQ(Sent([&] { layer->PellumWatchVideo(AdjustEventName::n_addlife_video_ad_click); }),
              (std::vector<std::string>{"n_video_all", "2_addlife_video_ad_click"}));
    EXPECT_EQ(InitScript::IsWatchedVideo(InitScript::VIDEO_LIFE), 1);
    std::vector<std::vector<std::string>> pays;
    // Index i holds payment i + 1, so pays[13] is the 14th payment and pays[14] the first of the
    // "15more" kind.
    for (int i = 0; i < 16; ++i) pays.push_back(Sent([&] { layer->PellPurchaseTimes(); }));
    EXPECT_EQ(pays[0], (std::vector<std::string>{"money_pay", "money_pay_1"}));
    EXPECT_EQ(pays[13], (std::vector<std::string>{"money_pay", "money_pay_14"}));
    EXPECT_EQ(pays[14], (std::vector<std::string>{"money_pay", "money_pay_15more"}));
    EXPECT_EQ(pays[15], (std::vector<std::string>{"money_pay"}));  // the packed table marks the rest once
}

TEST_F(PartnerEventsTest, InitReadsTheTableAgainIntoAFreshMap) {
    Table("n_start_1,kh1t7z,2");
    auto* layer = PellumEventManager::Instance();
    // n_start_1 stands in both tables, so two entries without an error mean Init dropped the old
    // map; adding to it would meet the name twice.
    Table("n_start_1,kh1t7z,2\nn_start_3,02a0ge,2");
    testsupport::LogCapture log;
    layer->Init();
    EXPECT_TRUE(log.errors().empty());
    EXPECT_EQ(layer->eventList.size(), 2u);
}

} // namespace
