// The exit dialog, the native panel and the more-games panel over the stores, and the update
// prompt's version check, with the game's own templates.
#include "ServerFixture.h"

#include "data/settings/ConfigureGame.h"
#include "engine/Application.h"
#include "engine/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "services/server/PromotionPanels.h"
#include "services/server/StoreLink.h"
#include "services/server/UpdateGameController.h"

using engine::GameObject;
using servicestest::ServerFixture;

namespace {

// Fixture for the panels that lead to a store page. Its URL opener writes addresses into `opened`
// instead of leaving the game, and tests build a panel from its template, press buttons by path
// and compare the texts and recorded addresses.
class PromotionTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // The opener is global and captures this fixture, so TearDown must clear it before the
        // object is destroyed.
        engine::Application::SetURLOpener([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override {
        engine::Application::SetURLOpener({});
        ServerFixture::TearDown();
    }
    // The step gives the new object's scripts their first frame before a test looks at them. A
    // failed build is reported with EXPECT, because ASSERT cannot be used in a function that
    // returns a value.
    GameObject* Make(const std::string& templatePath) {
        GameObject* go = engine::SceneBuilder::InstantiateTemplate(templatePath);
        EXPECT_NE(go, nullptr) << templatePath;
        Step();
        return go;
    }
    // A wrong path ends this helper alone; the calling test goes on, so the message names the
    // path.
    static void Press(GameObject* root, const std::string& path) {
        engine::Transform* t = root->transform()->Find(path);
        ASSERT_NE(t, nullptr) << path;
        t->gameObject()->GetComponent<engine::Button>()->Press();
    }
    // The path must exist and hold a Text, as nothing is checked on the way.
    static std::string TextAt(GameObject* root, const std::string& path) {
        return root->transform()->Find(path)->gameObject()->GetComponent<engine::Text>()->text;
    }
    std::vector<std::string> opened;
};

TEST_F(PromotionTest, TheExitDialogBeforeTheListIsProcessedOpensNothing) {
    GameObject* dialog = Make("Prefabs/UI/AdsGame");
    auto* ads = AdsGameController::Instance.get();
    ASSERT_NE(ads, nullptr);
    auto picture = ads->m_ImgSS->sprite;
    // No server was started, so there is no app to offer. The dialog still opens, since it must be
    // able to ask about leaving.
    ads->EnableAdsGame();
    EXPECT_TRUE(dialog->transform()->Find("Content")->gameObject()->activeSelf());
    EXPECT_EQ(ads->m_ImgSS->sprite, picture) << "the scene's picture stays";
    EXPECT_EQ(ads->m_strPackName, "");
    Press(dialog, "Content/Window/ButtonYes");
    EXPECT_TRUE(opened.empty()) << "an empty package id opens nothing";
}

TEST_F(PromotionTest, TheExitDialogOffersAnotherAppAndItsButtonsDoWhatTheySay) {
    StartServer("");
    GameObject* dialog = Make("Prefabs/UI/AdsGame");
    auto* ads = AdsGameController::Instance.get();
    std::set<std::string> offered;
    // The offer is drawn at random on every call. If the four apps are equally likely, 40 draws
    // miss one of them about once in 25,000 runs. The exact set also shows that this game never
    // offers itself.
    for (int i = 0; i < 40; ++i) {
        ads->EnableAdsGame();
        offered.insert(ads->m_strPackName);
    }
    EXPECT_EQ(offered, (std::set<std::string>{"org.example.foxandfern", "org.example.starlightsolitaire",
                                              "org.example.bubblebrook", "org.example.clockworkcats"}));
    EXPECT_NE(ads->m_ImgSS->sprite, ControllerServer::Instance->m_spriteDefault);
    Press(dialog, "Content/Window/ButtonYes");
    ASSERT_EQ(opened.size(), 1u);
    // The address must follow the last of the 40 draws, the one the dialog is showing.
    EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=" + ads->m_strPackName);
    EXPECT_TRUE(dialog->transform()->Find("Content")->gameObject()->activeSelf()) << "yes leaves the dialog open";
    Press(dialog, "Content/Window/ButtonClose");
    EXPECT_FALSE(dialog->transform()->Find("Content")->gameObject()->activeSelf());
    EXPECT_FALSE(engine().quitting());
    // The close button hid the dialog, so it has to be enabled again before No can be pressed.
    // Close keeps the game running, No quits it.
    ads->EnableAdsGame();
    Press(dialog, "Content/Window/ButtonNo");
    EXPECT_TRUE(engine().quitting());
}

TEST_F(PromotionTest, TheNativePanelPicksEachTimeItIsShown) {
    StartServer("");
    GameObject* panel = Make("Prefabs/UI/AdsNativeGame");
    auto* native = AdsNativeGameController::Instance.get();
    ASSERT_NE(native, nullptr);
    EXPECT_FALSE(native->m_strPackName.empty());
    std::set<std::string> offered;
    for (int i = 0; i < 40; ++i) {
        // The pick is made on becoming active, so hiding and showing the panel draws again.
        panel->SetActive(false);
        panel->SetActive(true);
        offered.insert(native->m_strPackName);
    }
    EXPECT_EQ(offered.size(), 4u);
    EXPECT_EQ(offered.count(servicestest::kOwnPackage), 0u);
    Press(panel, "ButtonYes");
    EXPECT_EQ(opened.size(), 1u);
    GameObject* second = Make("Prefabs/UI/AdsNativeGame");
    EXPECT_TRUE(second->activeSelf()) << "a later native panel stays";
    // The second panel stays visible, but Instance goes on pointing to the first.
    EXPECT_EQ(AdsNativeGameController::Instance.get(), native);
}

TEST_F(PromotionTest, TheMoreGamesPanelBuildsItsRowsAfreshAtEachOpening) {
    StartServer("");
    GameObject* panel = Make("Prefabs/UI/MoreGame");
    auto* more = MoreGameController::Instance.get();
    ASSERT_NE(more, nullptr);
    EXPECT_FALSE(panel->transform()->Find("Panel")->gameObject()->activeSelf()) << "hidden before its first frame";
    more->EnableMoreGame();
    ASSERT_EQ(more->RowCount(), 17);
    // Read without a step in between: the names must be there as soon as the panel opens.
    GameObject* firstRow = more->m_pRectContent->gameObject()->children()[0].get();
    EXPECT_EQ(TextAt(firstRow, "Name"), "Cookie Cascade") << "rows made while the panel was hidden are filled";
    // The second opening replaces the rows, so the count stays at 17 instead of growing to 34.
    more->EnableMoreGame();
    EXPECT_EQ(more->RowCount(), 17);
    EXPECT_FLOAT_EQ(more->m_pRectContent->sizeDelta().y, 3000);
    EXPECT_EQ(more->m_txVersion->text, "Version 2.9");
    EXPECT_TRUE(panel->transform()->Find("Panel")->gameObject()->activeSelf());
    // RowCount() is right at once, while the object's own children are counted after a frame, when
    // the rows of the first opening must be gone.
    Step();
    ASSERT_EQ(more->m_pRectContent->gameObject()->children().size(), 17u);
    // Fetched again because firstRow belonged to the rows that the second opening replaced.
    GameObject* first = more->m_pRectContent->gameObject()->children()[0].get();
    EXPECT_EQ(TextAt(first, "Name"), "Cookie Cascade") << "this game's own entry is listed here";
    first->GetComponent<engine::Button>()->Press();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=org.cookiecascade.game");
    Press(panel, "Panel/Window/ButtonClose");
    EXPECT_FALSE(panel->transform()->Find("Panel")->gameObject()->activeSelf());
}

TEST_F(PromotionTest, ARowWhosePictureHasNotLoadedSaysSo) {
    GameObject* row = Make("Prefabs/UI/MGItem");
    auto* item = row->GetComponent<MGItemManager>();
    auto picture = item->m_ImgIcon->sprite;
    // No picture and empty strings stand for an entry that is still loading: the name becomes a
    // placeholder, the icon keeps its sprite, and the empty package id makes the click do nothing.
    item->SetItemInfo(0, nullptr, "", "", "");
    EXPECT_EQ(item->m_txName->text, "App Name Loading...");
    EXPECT_EQ(item->m_ImgIcon->sprite, picture);
    item->OnClickItem();
    EXPECT_TRUE(opened.empty());
}

TEST(StoreLinks, OnlyWellFormedPackageIdsGetAStorePage) {
    EXPECT_EQ(StoreLink::StorePageUrl("org.example.kites_2"), "https://play.google.com/store/apps/details?id=org.example.kites_2");
    // An id needs at least two parts joined by single dots, each starting with a letter. The id is
    // appended to the address unescaped, so characters such as ?, /, % or a line feed, which would
    // change the address, are refused as well.
    for (const char* bad : {"", "kites", ".org.example", "org..example", "org.example.", "org.1example", "org.example/x",
                            "org.example?id=x", "org.example kites", "org.exa%6dple", "org.example\nhttps://x"})
        EXPECT_FALSE(StoreLink::StorePageUrl(bad)) << bad;
}

TEST(UpdatePrompt, TheVersionTable) {
    struct Case {
        const char* build;
        const char* serverName;
        int serverCode;
        bool newer;
        const char* buttonCur;
        const char* buttonLast;
        const char* number;
        const char* popupCur;
        const char* popupLast;
        const char* mark;
    };
    // The codes alone decide: 1.4 with code 19 or 20 is not newer than build 20, yet 1.1.01 with
    // code 9 is newer than 1.3 with code 7. The number is the difference, 23 - 20 = 3, and the
    // largest int minus 0 still fits. The button shows the build text as written, while the popup
    // evens out the spaces, so "1.3-20" becomes "1.3 - 20". The mark joins server name and code,
    // as in "1.4_23". When nothing is newer, all the texts stay empty.
    const Case cases[] = {
        {"1.3 - 20", "1.4", 20, false, "", "", "", "", "", ""},
        {"1.3 - 20", "1.4", 19, false, "", "", "", "", "", ""},
        {"1.3 - 20", "1.4", 23, true, "1.3 - 20", "1.4 - 23", "3", "1.3 - 20", "1.4 - 23", "1.4_23"},
        {"1.3-20", "1.4", 23, true, "1.3-20", "1.4 - 23", "3", "1.3 - 20", "1.4 - 23", "1.4_23"},
        {"1.3 -  7 - beta", "1.1.01", 9, true, "1.3 -  7 - beta", "1.1.01 - 9", "2", "1.3 - 7 - beta", "1.1.01 - 9", "1.1.01_9"},
        {"1.0-0", "2.0", 2147483647, true, "1.0-0", "2.0 - 2147483647", "2147483647", "1.0 - 0", "2.0 - 2147483647", "2.0_2147483647"},
        {"1.3 - 20", "1.1.01", 1, false, "", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.build);
        auto o = UpdateGameController::Check(c.build, c.serverName, c.serverCode);
        // Must be an ASSERT, since the lines below dereference the result.
        ASSERT_TRUE(o);
        EXPECT_EQ(o->newer, c.newer);
        EXPECT_EQ(o->curVersion, c.buttonCur);
        EXPECT_EQ(o->lastVersion, c.buttonLast);
        EXPECT_EQ(o->numberUpdate, c.number);
        EXPECT_EQ(o->popupCur, c.popupCur);
        EXPECT_EQ(o->popupLast, c.popupLast);
        EXPECT_EQ(o->markKey, c.mark);
    }
    // Without a whole number as its second part a build text gives no result at all, which differs
    // from "not newer". 99999999999 fails too, being larger than an int can hold.
    for (const char* noCode : {"1.3", "1.3 -", "1.3 - x", "1.3 - 20x", "1.3 - 99999999999", ""})
        EXPECT_FALSE(UpdateGameController::Check(noCode, "1.4", 23)) << noCode;
    // A result still comes back here; it just carries no key, so such a name never becomes a
    // preference key.
    EXPECT_TRUE(UpdateGameController::Check("1.3 - 20", "1.4; DROP", 23)->markKey.empty()) << "no key from a name that is no version";
}

class UpdatePromptTest : public PromotionTest {
protected:
    // Builds the prompt for a given build text and server version. The server fields are set after
    // StartServer and before Make, so the prompt finds these values in its first frame.
    GameObject* Prompt(const std::string& appVersion, const std::string& name, int code) {
        GameObject* settings = GameObject::Create("ConfigureGame");
        settings->AddComponent<ConfigureGame>()->strAppVersion_AND = appVersion;
        StartServer("");
        ControllerServer::Instance->m_strServerVersion_AND = name;
        ControllerServer::Instance->m_iServerVersionCode_AND = code;
        return Make("Prefabs/UI/UpdateGame");
    }
    static bool Shown(GameObject* root, const std::string& path) { return root->transform()->Find(path)->gameObject()->activeSelf(); }
};

TEST_F(UpdatePromptTest, ANewerBuildShowsTheButtonAndThePopupAndLeadsToTheStore) {
    GameObject* prompt = Prompt("1.3 - 20", "1.4", 23);
    EXPECT_TRUE(Shown(prompt, "ButtonUpdate"));
    EXPECT_TRUE(Shown(prompt, "Popup"));
    EXPECT_EQ(TextAt(prompt, "ButtonUpdate/CurVersion"), "1.3 - 20");
    EXPECT_EQ(TextAt(prompt, "ButtonUpdate/LastVersion"), "1.4 - 23");
    EXPECT_EQ(TextAt(prompt, "ButtonUpdate/Number"), "3");
    EXPECT_EQ(TextAt(prompt, "Popup/Content/LastVersion"), "1.4 - 23");
    // The mark is stored as soon as the popup has been shown, before any button is pressed.
    EXPECT_EQ(engine::Prefs::GetInt("1.4_23"), 1);
    Press(prompt, "Popup/Content/ButtonNoThanks");
    EXPECT_FALSE(Shown(prompt, "Popup"));
    EXPECT_TRUE(Shown(prompt, "ButtonUpdate")) << "the update button stays";
    Press(prompt, "ButtonUpdate");
    EXPECT_EQ(opened, std::vector<std::string>{"https://play.google.com/store/apps/details?id=org.cookiecascade.game"});
}

TEST_F(UpdatePromptTest, TheSameCodeOrTheListsDefaultHidesTheButton) {
    GameObject* prompt = Prompt("1.3 - 20", "1.4", 20);
    EXPECT_FALSE(Shown(prompt, "ButtonUpdate"));
    EXPECT_FALSE(Shown(prompt, "Popup"));
    // No popup, no mark: equal codes must leave nothing under the name-and-code key.
    EXPECT_FALSE(engine::Prefs::HasKey("1.4_20"));
}

} // namespace
