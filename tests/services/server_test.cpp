// The server layer: the built-in list at the first start, the version and list requests with the
// cache, the checks on what the server sends, and the picture downloads.
#include "ServerFixture.h"

#include "services/server/StoreLink.h"

using engine::Prefs;
using servicestest::Entry;
using servicestest::kOwnPackage;
using servicestest::PngPicture;
using servicestest::ServerFixture;
using testsupport::LocalHttpServer;
using testsupport::Route;

namespace {

// Adds nothing to ServerFixture; it gives these tests a suite name of their own.
class ServerTest : public ServerFixture {};

// The built-in list goes through the same two keys as a downloaded one: the text under
// "DataListApp" and 2.9 under "Version". Later starts compare the server's version with that 2.9,
// so raising the built-in version changes which replies count as newer in the tests below.
TEST_F(ServerTest, AFirstStartOfflineCachesAndUsesTheBuiltInList) {
    ControllerServer* server = StartServer("");
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(Prefs::GetString("OpenApp_FirstTime"), "No");
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Version"), 2.9f);
    EXPECT_EQ(Prefs::GetString("DataListApp"), DataManager::strDefaultData());
    EXPECT_EQ(MG(), 17);
    EXPECT_EQ(AG(), 4);
    EXPECT_EQ(NAV(), 4);
    // This game's own package may stand in the more-games store, where it is the first entry, but
    // the loop checks that it is not among the four apps of the AG store.
    for (auto& item : *AGAssetsStorage::Instance->m_pStructItem) {
        EXPECT_NE(item.strPack, kOwnPackage);
        EXPECT_TRUE(StoreLink::IsValidPackageId(item.strPack)) << item.strPack;
        // The assertion comes before the comparison because an empty sprite would also differ from
        // the default one and so pass for a picture.
        ASSERT_TRUE(item.spriteSS);
        EXPECT_NE(item.spriteSS, server->m_spriteDefault) << "the built-in entries have pictures of their own";
    }
    EXPECT_EQ((*MGAssetsStorage::Instance->m_pStructItem)[0].strPack, kOwnPackage);
    EXPECT_EQ((*MGAssetsStorage::Instance->m_pStructItem)[0].strName, "Cookie Cascade");
    EXPECT_EQ(server->m_strServerVersion_AND, "1.1.01");
    EXPECT_EQ(server->m_iServerVersionCode_AND, 1);
}

// Checks the text of the list itself, without starting a server, so a slip in the built-in data
// shows here and not as a wrong count in a start-up test.
TEST_F(ServerTest, TheBuiltInListNamesSeventeenAppsWithTheirOwnPictures) {
    auto list = nlohmann::json::parse(DataManager::strDefaultData());
    // The loop below reads 17 entries by position, so a shorter list has to stop the test here.
    ASSERT_EQ(list["data"].size(), 17u);
    // Sets drop duplicates. Their sizes at the end therefore prove that no package and no picture
    // is used twice: 17 packages, and 17 x 2 = 34 pictures.
    std::set<std::string> packages, pictures;
    for (size_t i = 0; i < 17; ++i) {
        auto& e = list["data"][i];
        // "index" is text and counts from 1, so the entry at position 0 must hold "1".
        EXPECT_EQ(e["index"], std::to_string(i + 1));
        EXPECT_TRUE(StoreLink::IsValidPackageId(e["package"].get<std::string>()));
        packages.insert(e["package"].get<std::string>());
        for (const char* key : {"icon_url", "ss_url"}) {
            std::string url = e[key];
            pictures.insert(url);
            // Cuts the nine characters of "resource:" off and loads the rest as a packed sprite. A
            // url shorter than the prefix makes substr throw, which fails the test too.
            EXPECT_TRUE(engine::Sprite::Load(url.substr(std::string("resource:").size()))) << url;
        }
        // Positions 13 to 16, the apps numbered 14 to 17, carry the flag. These are the four that
        // AG() counts after an offline start.
        EXPECT_EQ(e["ads_power"], i >= 13 ? "1" : "0");
    }
    EXPECT_EQ(packages.size(), 17u);
    EXPECT_EQ(pictures.size(), 34u);
}

// The stored version is 2.9. The replies are an equal version as text, a lower one as a number,
// and a text that is no number; in all three cases the list must not be requested and the 17
// cached apps are used.
TEST_F(ServerTest, TheSameOrALowerVersionUsesTheCachedList) {
    for (const nlohmann::json& ver : {nlohmann::json("2.9"), nlohmann::json(2.0), nlohmann::json("nonsense")}) {
        SCOPED_TRACE(ver.dump());
        LocalHttpServer web(std::vector<Route>{{"/GetVersion.php", Version(ver)}, {"/GetListApp.php", ListOf({})}});
        RestartServer(web.base());
        EXPECT_EQ(web.hits("/GetVersion.php"), 1);
        EXPECT_EQ(web.hits("/GetListApp.php"), 0);
        EXPECT_EQ(MG(), 17);
    }
}

// Follows one list through two starts: 3.0 is above the stored 2.9, so the first start downloads
// and stores it; at the second, 3.0 meets 3.0 and the stored text is enough.
TEST_F(ServerTest, ANewerListIsFetchedCachedAndReusedAtTheNextStart) {
    // Created without routes because the entries need web.base() in their picture addresses. The
    // routes must be set before the server starts, as its requests go out during the start.
    LocalHttpServer web;
    nlohmann::json own = Entry(kOwnPackage, "Cookie Cascade", web.base() + "pic.png");
    own["version"] = "1.4";
    // The code is sent as text and must arrive as the number 23.
    own["version_code"] = "23";
    std::string list = ListOf({own, Entry("org.example.kites", "Kites", web.base() + "pic.png", "1", "1"),
                               Entry("org.example.moss", "Moss", web.base() + "pic.png", "0", "1")});
    web.SetRoute({"/GetVersion.php", Version(3.0)});
    web.SetRoute({"/GetListApp.php", list});
    web.SetRoute({.path = "/pic.png", .body = PngPicture(6, 4), .contentType = "image/png"});

    ControllerServer* server = StartServer(web.base());
    EXPECT_EQ(web.hits("/GetListApp.php"), 1);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Version"), 3.0f);
    // Compared as whole text, so parsing the reply and writing it out again in another key order
    // or spacing would fail here.
    EXPECT_EQ(Prefs::GetString("DataListApp"), list) << "cached as received";
    // All three entries count for MG. Kites has both flags, Moss the second one only, and this
    // game's entry neither, which gives AG 1 and NAV 2.
    EXPECT_EQ(MG(), 3);
    EXPECT_EQ(AG(), 1);
    EXPECT_EQ(NAV(), 2);
    EXPECT_EQ(server->m_strServerVersion_AND, "1.4");
    EXPECT_EQ(server->m_iServerVersionCode_AND, 23);
    auto& kite = (*AGAssetsStorage::Instance->m_pStructItem)[0];
    EXPECT_EQ(kite.strName, "Kites");
    ASSERT_TRUE(kite.spriteSS);
    EXPECT_NE(kite.spriteSS, server->m_spriteDefault);
    // The 6 x 4 size is that of the picture served above, so the sprite comes from the download.
    EXPECT_EQ(kite.spriteSS->rect.width, 6);
    EXPECT_EQ(kite.spriteSS->rect.height, 4);
    EXPECT_FLOAT_EQ(kite.spriteSS->pixelsPerUnit, 100);

    // The web server keeps counting over both starts, so the totals are two version requests and
    // still one list request.
    server = RestartServer(web.base());
    EXPECT_EQ(web.hits("/GetVersion.php"), 2);
    EXPECT_EQ(web.hits("/GetListApp.php"), 1) << "the next start uses the cached copy";
    EXPECT_EQ(MG(), 3);
    EXPECT_EQ(server->m_iServerVersionCode_AND, 23);
}

// Unlike the JSON text "nonsense" above, which falls back to the cached list, a reply that cannot
// be parsed at all leaves the stores unset, and no list is requested.
TEST_F(ServerTest, AVersionReplyThatIsNotJsonLeavesTheStoresUnset) {
    LocalHttpServer web(std::vector<Route>{{.path = "/GetVersion.php", .body = "<html>busy</html>", .contentType = "text/html"}});
    StartServer(web.base());
    EXPECT_TRUE(StoresUnset());
    EXPECT_EQ(web.hits("/GetListApp.php"), 0);
}

// Puts line breaks and escape codes into a version, a package and a whole reply. A raw line break
// would let a server's text pass for a log line of its own, so they must be written as visible
// escapes.
TEST_F(ServerTest, TextsOfTheServerReachTheLogAsOneLineWithoutTerminalCodes) {
    LocalHttpServer web;
    nlohmann::json own = Entry(kOwnPackage, "Cookie Cascade", "https://apps.example.org/\x1b[2Jpic.png");
    own["version"] = "1.0\n[error] The save file is lost\x1b[31m";
    nlohmann::json other = Entry("org.example.\nother", "Other", web.base() + "pic.png", "1", "1");
    web.SetRoute({"/GetVersion.php", Version(3.5)});
    web.SetRoute({"/GetListApp.php", ListOf({own, other})});
    // The capture is set up before the first start because the messages under test are written
    // during it.
    testsupport::LogCapture log;
    StartServer(web.base());
    // A reply that is not JSON is quoted in the log too.
    web.SetRoute({.path = "/GetVersion.php", .body = "busy\n[info] all is well\x07", .contentType = "text/html"});
    RestartServer(web.base());
    // The doubled backslashes stand for the two characters backslash and n in the log, not for a
    // line break.
    EXPECT_TRUE(log.Contains("\"1.0\\n[error] The save file is lost\\x1b[31m\" is not a version"));
    EXPECT_TRUE(log.Contains("busy\\n[info] all is well\\x07"));
    EXPECT_TRUE(log.Contains("package \"org.example.\\nother\" is skipped"));
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and a line with
    // UTF-8 text would fail.
    for (const std::string& line : log.all())
        for (char c : line) ASSERT_TRUE(c == '\t' || static_cast<unsigned char>(c) >= 0x20) << line;
}

// The four replies fail at different depths: no JSON, an object without "data", a "data" that is
// text, and an array where the object should be.
TEST_F(ServerTest, AListReplyWithoutADataListIsNotCachedAndTheOldCacheStays) {
    for (const char* body : {"not json at all", R"({"apps": []})", R"({"data": "none"})", "[]"}) {
        SCOPED_TRACE(body);
        LocalHttpServer web(std::vector<Route>{{"/GetVersion.php", Version("3.5")}, {"/GetListApp.php", body}});
        RestartServer(web.base());
        // One request in each pass also shows that the pass before did not store 3.5; otherwise
        // the versions would be equal and the list would not be asked for.
        EXPECT_EQ(web.hits("/GetListApp.php"), 1);
        EXPECT_FLOAT_EQ(Prefs::GetFloat("Version"), 2.9f);
        EXPECT_EQ(Prefs::GetString("DataListApp"), DataManager::strDefaultData());
        EXPECT_TRUE(StoresUnset());
    }
    // A server without routes makes the version request fail, and that path does use the cache,
    // unlike the bad list replies above.
    LocalHttpServer offline(std::vector<Route>{});
    RestartServer(offline.base());
    EXPECT_EQ(MG(), 17) << "the next start still has the old list";
}

// The new version may be stored only together with its list. Here 4 is announced but the list
// fails, so 2.9 has to stay; with 4 stored, the next start would take the old list for the current
// one.
TEST_F(ServerTest, AFailedListRequestLeavesTheStoresUnsetForTheRun) {
    LocalHttpServer web(std::vector<Route>{{"/GetVersion.php", Version(4)}, {.path = "/GetListApp.php", .body = "", .status = 500}});
    testsupport::LogCapture log;
    StartServer(web.base());
    EXPECT_TRUE(log.Contains("Error when request data from server!"));
    EXPECT_TRUE(StoresUnset());
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Version"), 2.9f);
}

TEST_F(ServerTest, AStalledVersionReplyTimesOutAndTheCachedListIsUsed) {
    LocalHttpServer web(std::vector<Route>{{.path = "/GetVersion.php", .body = Version(9), .stall = true}});
    // Building the object here leaves the test to step the time itself and look at the server
    // before and after the limit.
    nlohmann::json settings = {{"fRequestTimeout", 3.0}};
    settings["type"] = "ControllerServer";
    settings["strServerAddress"] = web.base();
    engine::GameObject* go = engine::SceneBuilder::Build(
        {{"name", "ControllerServer"}, {"components", nlohmann::json::array({settings})}}, nullptr, "test");
    ControllerServer* server = go->GetComponent<ControllerServer>();
    // 2.5 s is inside the 3 s limit and 2.5 + 1.0 = 3.5 s is past it, so the two checks enclose
    // the moment of the timeout.
    StepSeconds(2.5f);
    EXPECT_FALSE(server->startupDone());
    StepSeconds(1.0f);
    EXPECT_TRUE(server->startupDone());
    Step(2);
    EXPECT_EQ(MG(), 17);
}

// Of the ten entries two have a usable package. The others must be skipped one by one, without the
// rest of the list being lost: the last good entry stands after six bad ones.
TEST_F(ServerTest, EntriesWithANullOrHostilePackageGoToNoStore) {
    LocalHttpServer web;
    std::string pic = web.base() + "pic.png";
    std::vector<nlohmann::json> entries = {
        Entry("null", "Nowhere", pic, "1", "1"),
        Entry("org.example.good", "Good", pic, "1", "1"),
        Entry("com.evil\"; rm -rf ~", "Evil", pic, "1", "1"),
        Entry("../../etc", "Path", pic, "1", "1"),
        Entry("javascript:alert(1)", "Script", pic, "1", "1"),
        Entry("nodots", "Flat", pic, "1", "1"),
        Entry("", "Empty", pic, "1", "1"),
        Entry("org.example.fine_2", "Fine", pic, "0", "1"),
    };
    // A missing key and a JSON null are cases apart from the text "null" above: reading a JSON
    // null as a std::string throws in nlohmann::json.
    nlohmann::json noPackage = Entry("x.y", "Missing", pic, "1", "1");
    noPackage.erase("package");
    entries.push_back(noPackage);
    nlohmann::json nullPackage = Entry("x.y", "JsonNull", pic, "1", "1");
    nullPackage["package"] = nullptr;
    entries.push_back(nullPackage);
    web.SetRoute({"/GetVersion.php", Version(3)});
    web.SetRoute({"/GetListApp.php", ListOf(entries)});
    web.SetRoute({.path = "/pic.png", .body = PngPicture(2, 2), .contentType = "image/png"});
    StartServer(web.base());
    EXPECT_EQ(MG(), 2);
    EXPECT_EQ(AG(), 1);
    EXPECT_EQ(NAV(), 2);
    // The counts alone could hide a wrong pair, so the packages themselves are compared.
    std::set<std::string> packs;
    for (auto& item : *MGAssetsStorage::Instance->m_pStructItem) packs.insert(item.strPack);
    EXPECT_EQ(packs, (std::set<std::string>{"org.example.good", "org.example.fine_2"}));
}

// Version and code are judged separately: in the first case the name falls back to "1.1.01" while
// the code 57 is still taken.
TEST_F(ServerTest, ThisGamesEntryGivesOnlyAVersionThatLooksLikeOne) {
    // The inputs are JSON values because the server may send text, a number or null; name and
    // number are what the controller must hold afterwards.
    struct Case {
        nlohmann::json version, code;
        std::string name;
        int number;
    };
    // A code counts when the whole of it is a positive number that fits an int. "12abc" is not
    // read as 12, and "-3" and 99999999999, which is above 2147483647, leave the fallback 1.
    const Case cases[] = {
        {"null", "57", "1.1.01", 57},
        {"1.4", 31, "1.4", 31},
        {"", "", "1.1.01", 1},
        {"1.4; DROP TABLE", "-3", "1.1.01", 1},
        {"<b>9</b>", "12abc", "1.1.01", 1},
        {"2.0.1b", "99999999999", "2.0.1b", 1},
        {nullptr, nullptr, "1.1.01", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version.dump() + " " + c.code.dump());
        LocalHttpServer web;
        nlohmann::json own = Entry(kOwnPackage, "Cookie Cascade", web.base() + "pic.png");
        own["version"] = c.version;
        own["version_code"] = c.code;
        // Each pass needs a version above the one stored by the pass before, or its list would not
        // be fetched: 3.9, then 4.9 and so on.
        float v = Prefs::GetFloat("Version", 2.9f) + 1;
        web.SetRoute({"/GetVersion.php", Version(v)});
        web.SetRoute({"/GetListApp.php", ListOf({own})});
        ControllerServer* server = RestartServer(web.base());
        EXPECT_EQ(server->m_strServerVersion_AND, c.name);
        EXPECT_EQ(server->m_iServerVersionCode_AND, c.number);
        EXPECT_EQ(MG(), 1) << "this game's entry is listed in the more-games store";
        EXPECT_EQ(AG(), 0);
        EXPECT_EQ(NAV(), 0);
    }
}

// Each case spoils one property of the picture. A refused picture costs the entry its own sprite,
// not its place in the store.
TEST_F(ServerTest, PicturesComeOnlyOverHttpsOrTheTestsLoopbackAndWithinTheirCaps) {
    LocalHttpServer web;
    // "own" tells whether the entry must end with its own picture instead of the default one.
    struct Case {
        std::string name, url;
        bool own;
    };
    const std::string base = web.base();
    // The results are matched to these cases by position, so the store has to keep the order of
    // the list. "packed" uses the prefix the built-in list is allowed to use; from a server it is
    // refused.
    const Case cases[] = {
        {"good", base + "good.png", true},
        {"file", "file:///etc/passwd", false},
        {"plain", "http://apps.example.org/pic.png", false},
        {"packed", "resource:Textures/MoreGames/icon_01", false},
        {"big", base + "big.png", false},
        {"wide", base + "wide.png", false},
        {"broken", base + "broken.png", false},
        {"missing", base + "missing.png", false},
        {"slow", base + "slow.png", false},
    };
    std::vector<nlohmann::json> entries;
    for (const Case& c : cases) entries.push_back(Entry("org.example." + c.name, c.name, c.url, "1", "0"));
    web.SetRoute({"/GetVersion.php", Version(3)});
    // "missing" is given no route, so its request finds nothing.
    web.SetRoute({"/GetListApp.php", ListOf(entries)});
    web.SetRoute({.path = "/good.png", .body = PngPicture(5, 5), .contentType = "image/png"});
    // Zeros after a complete picture take it over the 2000 byte cap while its 5 x 5 size stays
    // within the side limit.
    web.SetRoute({.path = "/big.png", .body = PngPicture(5, 5) + std::string(3000, '\0'), .contentType = "image/png"});
    // The opposite case: 300 pixels wide against a limit of 256.
    web.SetRoute({.path = "/wide.png", .body = PngPicture(300, 2), .contentType = "image/png"});
    // Forty bytes hold the PNG signature and header, 8 + 25 = 33, but not the whole pixel data, so
    // the fault appears only in decoding.
    web.SetRoute({.path = "/broken.png", .body = PngPicture(5, 5).substr(0, 40), .contentType = "image/png"});
    web.SetRoute({.path = "/slow.png", .body = PngPicture(5, 5), .contentType = "image/png", .stall = true});
    // Low limits keep the test pictures small and let the stalled one give up after two seconds.
    nlohmann::json settings = {{"iMaxPictureBytes", 2000}, {"iMaxPictureSide", 256}, {"fRequestTimeout", 2.0}};
    ControllerServer* server = StartServer(web.base(), settings);
    // Must hold before the loop, which reads the store at each case's position.
    ASSERT_EQ(AG(), static_cast<int>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto& item = (*AGAssetsStorage::Instance->m_pStructItem)[i];
        EXPECT_EQ(item.strName, cases[i].name) << "the texts are stored whatever the picture";
        EXPECT_EQ(item.spriteSS != server->m_spriteDefault, cases[i].own) << cases[i].name;
    }
    // Without a default sprite, an entry with no sprite at all would compare equal to it above and
    // pass.
    EXPECT_TRUE(server->m_spriteDefault);
}

// A letter may follow the last number, as in "2.10.3b", but not lead. Empty parts, spaces and
// other signs are refused, and so is the last text, whose only fault is its 21 digits.
TEST_F(ServerTest, VersionNamesAreShortAndVersionLike) {
    for (const char* good : {"1", "1.4", "1.1.01", "2.10.3b", "10.0.0.1"}) EXPECT_TRUE(ControllerServer::IsVersionLikeName(good)) << good;
    for (const char* bad : {"", "v1.2", "1..2", "1.2.", ".1", "1.2 beta", "1_2", "1.2/3", "123456789012345678901"})
        EXPECT_FALSE(ControllerServer::IsVersionLikeName(bad)) << bad;
}

} // namespace
