// The local-notification stand-in keeps its channels, scheduled and cancelled notifications in
// the user data folder.
#include "sdk/notifications/LocalNotifications.h"
#include "support/EngineFixture.h"

#include "engine/AtomicFile.h"

#include <filesystem>

using sdk::LocalNotifications;

namespace {

// Builds fire times on one fixed day, so the stored text can be compared exactly. Hours past 23
// run into the next day: At(30) is 06:04:03 on the day after. The tests go through static calls
// that share one store file in the user data folder.
class NotificationsTest : public testsupport::EngineFixture {
protected:
    static std::chrono::local_seconds At(int h) {
        using namespace std::chrono;
        return local_days{year{2026} / December / 26} + hours{h} + minutes{4} + seconds{3};
    }
};

TEST_F(NotificationsTest, ScheduledNotificationsAreKeptUntilCancelledAndIdsAreNeverReused) {
    LocalNotifications::RegisterChannel({"c", "Channel", "About it", sdk::NotificationImportance::High});
    // Registering an id again must not add a second channel.
    LocalNotifications::RegisterChannel({"c", "Channel", "About it", sdk::NotificationImportance::High});  // the same channel
    EXPECT_EQ(LocalNotifications::Channels().size(), 1u);
    int a = LocalNotifications::SendNotification({"Title", "Text", At(8)}, "c");
    int b = LocalNotifications::SendNotification({"Second", "More", At(30)}, "c");
    EXPECT_GT(a, 0);
    EXPECT_GT(b, a);
    auto scheduled = LocalNotifications::Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].fireTime, "2026-12-26 08:04:03");
    EXPECT_EQ(scheduled[1].fireTime, "2026-12-27 06:04:03");
    LocalNotifications::CancelNotification(a);
    // An unknown id must leave the list alone: one of the two notifications remains.
    LocalNotifications::CancelNotification(999);  // unknown: ignored
    ASSERT_EQ(LocalNotifications::Scheduled().size(), 1u);
    EXPECT_EQ(LocalNotifications::Cancelled().at(0).title, "Title");
    // A restart reads the same store; the next id follows the last one given.
    Restart();
    EXPECT_EQ(LocalNotifications::Scheduled().at(0).id, b);
    // The restart cleared the memory, so an id above b shows that numbering goes on from the store
    // and can't hit one already given out.
    EXPECT_GT(LocalNotifications::SendNotification({"Third", "", At(9)}, "c"), b);
}

TEST_F(NotificationsTest, AnUnknownChannelOrABrokenStoreIsLoggedAndTheGameGoesOn) {
    testsupport::LogCapture log;
    // 0 stands for "not scheduled"; real ids are above it.
    EXPECT_EQ(LocalNotifications::SendNotification({"T", "", At(1)}, "nowhere"), 0);
    EXPECT_EQ(log.errors().size(), 1u);
    ASSERT_TRUE(engine::WriteFileAtomically(LocalNotifications::StoreFile(), "{ not json"));
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
    // The broken store adds one error to the one above and reads as empty.
    EXPECT_EQ(log.errors().size(), 2u);
    // Registering after the failed read starts a working store again, so the same call that
    // returned 0 now gets an id.
    LocalNotifications::RegisterChannel({"c", "C", "", sdk::NotificationImportance::Default});
    EXPECT_GT(LocalNotifications::SendNotification({"T", "", At(1)}, "c"), 0);
    bool keptAside = false;
    // The whole folder is searched because only the start of the kept file's name is known here;
    // find() == 0 means "begins with".
    for (auto& f : std::filesystem::directory_iterator(dataFolder()))
        keptAside = keptAside || f.path().filename().string().find("notifications.json.corrupt") == 0;
    EXPECT_TRUE(keptAside);
}

} // namespace
