// The panel registry and the panel base: panels open by type from their templates under
// "CanvasUI2", at most one per type, redraw on "UI_Refresh" and leave the registry however they go.
#include "foundation/ui/UiTestSupport.h"

#include "engine/ComponentRegistry.h"
#include "engine/Scene.h"
#include "engine/ui/Selectable.h"
#include "foundation/ui/BaseUIPanel.h"
#include "foundation/ui/Popup.h"
#include "foundation/ui/UIManager.h"

using namespace engine;

namespace {

// A panel of any type that counts what the base asks of it.
class CountingPanel : public BaseUIPanel {
public:
    // Read from the template's "uiType", so that this one class can stand for whichever panel type
    // a test needs.
    int type = 0;
    int shows = 0, refreshes = 0, closes = 0;
    void Configure(const nlohmann::json& s) override { type = s.value("uiType", 0); }
    void Show() override { ++shows; }
    void RefreshView() override { ++refreshes; }
    // The override replaces the base's close, so the base must still be called; without that call
    // the counter would rise but the panel's own closing work would be skipped.
    void OnClose() override {
        ++closes;
        BaseUIPanel::OnClose();
    }
    UIType GetUIType() const override { return static_cast<UIType>(type); }
};
// The templates name this class as text in their "type" entry, and the registration lets the scene
// builder find it.
ENGINE_REGISTER_COMPONENT(CountingPanel)

const UIType kWithTemplate[] = {UIType::RaycastMask, UIType::Store,        UIType::WatchVideo,   UIType::BuyBeforeItem,
                                UIType::LevelInfo,   UIType::QuitGame,     UIType::DailyReward,  UIType::Rank,
                                UIType::GiftboxTip,  UIType::GetProps,     UIType::VideoReward,  UIType::Discount0099,
                                UIType::Discount0499, UIType::Discount0999, UIType::Discount1999, UIType::Discount4999,
                                UIType::Discount9999, UIType::RatePage};

// Loads a scene with a UIManager and a "CanvasUI2" canvas, with a small counting template on disk
// for each listed type. The files are written before the scene is loaded, and each test starts
// with no panel open.
class PanelRegistryTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        for (UIType t : kWithTemplate) WritePanel(t);
        WriteJson("Prefabs/UI/FreeCoinByVideo.json",
                  nlohmann::json::parse(R"({ "name": "FreeCoinByVideo", "components": [ { "type": "Popup" } ] })"));
        // The PopupOpener beside the manager names the free-coins popup that showing the store
        // type brings up.
        WriteScene("PanelTest", nlohmann::json::parse(R"([
            { "name": "UIManager",
              "components": [ { "type": "UIManager" },
                              { "type": "PopupOpener", "popupPrefab": "Prefabs/UI/FreeCoinByVideo" } ] },
            { "name": "CanvasUI2",
              "components": [ { "type": "Canvas" }, { "type": "CanvasScaler", "referenceResolution": [540, 960] } ] } ])"));
        LoadScene("PanelTest");
        // A failed assertion returns from SetUp here, so the pointer below is not taken from an
        // empty Instance.
        ASSERT_TRUE(UIManager::Instance);
        ui = UIManager::Instance.get();
    }
    // A template named as its path says, with a close button at "Content/ButtonClose".
    void WritePanel(UIType t) {
        // The path is dereferenced unchecked, so this may only be called for types that have a
        // template.
        std::string path = *UITemplatePath(t);
        // The name is what follows the last slash: "Prefabs/UI/PanelRank" gives "PanelRank". A
        // path without a slash would be kept whole, since npos plus one is zero.
        std::string name = path.substr(path.rfind('/') + 1);
        nlohmann::json desc = nlohmann::json::parse(R"({
            "rect": { "stretch": true },
            "components": [ { "type": "CountingPanel" } ],
            "children": [ { "name": "Content", "children": [
                { "name": "ButtonClose", "rect": { "size": [80, 80] },
                  "components": [ { "type": "Image" }, { "type": "Button" } ] } ] } ] })");
        desc["name"] = name;
        desc["components"][0]["uiType"] = static_cast<int>(t);
        WriteJson(path + ".json", desc);
    }
    // Returns null both for a null object and for one without a CountingPanel.
    static CountingPanel* PanelOf(GameObject* go) { return go ? go->GetComponent<CountingPanel>() : nullptr; }
    static int CountNamed(const std::string& name) {
        int n = 0;
        // Objects already asked to go are left out, because they stay in the engine until a later
        // step and would be counted as open.
        Engine::Current()->ForEachObject([&](GameObject* g) { n += g->name() == name && !g->IsDestroyRequested(); });
        return n;
    }
    UIManager* ui = nullptr;
};

TEST_F(PanelRegistryTest, EveryTypeOpensItsOwnTemplateUnderTheCanvas) {
    GameObject* canvas = GameObject::Find("CanvasUI2");
    // The panels stay open through the loop, so opening one type must not close another, and the
    // registry ends with one entry per listed type.
    for (UIType t : kWithTemplate) {
        SCOPED_TRACE(static_cast<int>(t));
        GameObject* panel = ui->ShowAndGetPanel(t);
        ASSERT_NE(panel, nullptr);
        std::string path = *ui->GetUIPath(t);
        // A copy made from a template carries the template's name with "(Clone)" added, such as
        // "PanelRank(Clone)".
        EXPECT_EQ(panel->name(), path.substr(path.rfind('/') + 1) + "(Clone)");
        EXPECT_EQ(panel->parentObject(), canvas);
        EXPECT_EQ(ui->GetPanel(t), panel);
        EXPECT_EQ(PanelOf(panel)->shows, 1);
    }
    EXPECT_EQ(ui->m_DicPanels.size(), std::size(kWithTemplate));
}

TEST_F(PanelRegistryTest, AnOpenTypeIsNotOpenedTwice) {
    ui->ShowPanel(UIType::LevelInfo);
    ui->ShowPanel(UIType::LevelInfo);
    EXPECT_EQ(CountNamed("PanelLevelInfo(Clone)"), 1);
    EXPECT_EQ(PanelOf(ui->GetPanel(UIType::LevelInfo))->shows, 1);
    // For a type that is already open the result is null, not the open panel; a caller who wants
    // that one has to use GetPanel.
    EXPECT_EQ(ui->ShowAndGetPanel(UIType::LevelInfo), nullptr);
}

TEST_F(PanelRegistryTest, TypesWithoutTemplateAndScenesWithoutCanvasOpenNothing) {
    EXPECT_FALSE(ui->GetUIPath(UIType::None));
    // This type has no template path of its own, unlike the numbered discount types.
    EXPECT_FALSE(ui->GetUIPath(UIType::Discount));
    EXPECT_EQ(ui->ShowAndGetPanel(UIType::None), nullptr);
    EXPECT_EQ(ui->ShowAndGetPanel(UIType::Discount), nullptr);
    Destroy(GameObject::Find("CanvasUI2"));
    // The destroyed canvas is gone after this frame. Rank does have a template, so the missing
    // canvas alone must stop it from opening.
    Step();
    EXPECT_EQ(ui->ShowAndGetPanel(UIType::Rank), nullptr);
    EXPECT_TRUE(ui->m_DicPanels.empty());
}

// Every type ships a template, so the test's own copy stands for a broken one: it is not read.
TEST_F(PanelRegistryTest, AnUnreadableTemplateIsLoggedAndOpensNothing) {
    // This replaces the good template from SetUp before the test opens Rank for the first time.
    WriteResource("Prefabs/UI/PanelRank.json", "{ not a template");
    testsupport::LogCapture log;
    EXPECT_EQ(ui->ShowAndGetPanel(UIType::Rank), nullptr);
    EXPECT_TRUE(log.Contains("Prefabs/UI/PanelRank"));
    EXPECT_EQ(ui->GetPanel(UIType::Rank), nullptr);
    // A failed open must not leave an empty entry behind, or the type would count as open.
    EXPECT_TRUE(ui->m_DicPanels.empty());
}

TEST_F(PanelRegistryTest, TheCloseButtonForgetsTheTypeAndTheNextOpenIsAFreshCopy) {
    GameObject* first = ui->ShowAndGetPanel(UIType::DailyReward);
    Ref<GameObject> firstRef(first);
    // The first frame has to pass before the close button is used; the panel must have found it by
    // then.
    Step();
    auto* panel = PanelOf(first);
    ASSERT_TRUE(panel->btnClose);
    panel->btnClose->Press();
    EXPECT_EQ(panel->closes, 1);
    // The registry forgets the type within the press itself, while the object goes with the
    // following step.
    EXPECT_EQ(ui->GetPanel(UIType::DailyReward), nullptr);
    Step();
    EXPECT_FALSE(firstRef);
    GameObject* second = ui->ShowAndGetPanel(UIType::DailyReward);
    ASSERT_NE(second, nullptr);
    // One show on the second panel means a new copy; an old panel shown again would have counted
    // two.
    EXPECT_EQ(PanelOf(second)->shows, 1);
}

TEST_F(PanelRegistryTest, HideWithoutDestroyLeavesThePanelAndClosingItSparesTheNewerCopy) {
    Ref<GameObject> old(ui->ShowAndGetPanel(UIType::Rank));
    Step();
    // With false the registry drops its entry but the object stays in the scene, so the type can
    // open again beside it.
    ui->HidePanel(UIType::Rank, false);
    EXPECT_EQ(ui->GetPanel(UIType::Rank), nullptr);
    Step();
    ASSERT_TRUE(old);
    Ref<GameObject> newer(ui->ShowAndGetPanel(UIType::Rank));
    ASSERT_TRUE(newer);
    // Both copies exist now, but the registry knows only the newer one.
    EXPECT_EQ(CountNamed("PanelRank(Clone)"), 2);
    Step();
    // the old copy's close button closes the old copy only
    PanelOf(old.get())->btnClose->Press();
    Step();
    EXPECT_FALSE(old);
    ASSERT_TRUE(newer);
    // Closing must compare the registered object with the one that closes. Dropping the entry by
    // type alone would lose the newer panel while it is still on screen.
    EXPECT_EQ(ui->GetPanel(UIType::Rank), newer.get());
}

TEST_F(PanelRegistryTest, PanelsRedrawOnRefreshFromTheirFirstFrameUntilTheyGo) {
    GameObject* go = ui->ShowAndGetPanel(UIType::GetProps);
    auto* panel = PanelOf(go);
    Messenger::Broadcast(MessageEvents::UI_Refresh);
    EXPECT_EQ(panel->refreshes, 0);  // not subscribed before its first frame
    Step();
    Messenger::Broadcast(MessageEvents::UI_Refresh);
    Messenger::Broadcast(MessageEvents::UI_Refresh);
    // The broadcast sent before the first frame is not made up for later, so two are counted and
    // not three.
    EXPECT_EQ(panel->refreshes, 2);
    ui->HidePanel(UIType::GetProps, true);
    Step();
    // A listener left behind would be called on a destroyed panel by the broadcast below.
    EXPECT_EQ(Messenger::ListenerCount(MessageEvents::UI_Refresh), 0u);
    Messenger::Broadcast(MessageEvents::UI_Refresh);  // nothing left to call
}

TEST_F(PanelRegistryTest, APanelDestroyedBeforeItsFirstFrameUnregistersWithoutError) {
    testsupport::LogCapture log;
    GameObject* go = ui->ShowAndGetPanel(UIType::VideoReward);
    bool raised = false;
    PanelOf(go)->onDestroyed.AddListener([&] { raised = true; });
    // The object is destroyed directly, without HidePanel or the close button, so the panel must
    // take itself out of the registry.
    Destroy(go);
    Step();
    EXPECT_TRUE(raised);
    EXPECT_EQ(ui->GetPanel(UIType::VideoReward), nullptr);
    // The panel never subscribed to the refresh message, and leaving without a subscription must
    // not be logged as an error.
    EXPECT_TRUE(log.errors().empty());
    EXPECT_NE(ui->ShowAndGetPanel(UIType::VideoReward), nullptr);
}

TEST_F(PanelRegistryTest, APanelLeftFromAnEarlierSceneDoesNotKeepItsTypeShut) {
    // the input blocker has no panel base: only the registry can forget it
    WriteJson("Prefabs/UI/PanelRaycastMask.json",
              nlohmann::json::parse(R"({ "name": "PanelRaycastMask", "components": [ { "type": "Image" } ] })"));
    // The template file has just been changed, and a cached copy of the earlier one would still
    // carry a CountingPanel.
    SceneBuilder::ClearTemplateCache();
    ASSERT_NE(ui->ShowAndGetPanel(UIType::RaycastMask), nullptr);
    // The manager outlives the scene load, but the old canvas and the panel under it do not.
    LoadScene("PanelTest");
    Step();
    // The entry's object is gone, so the registry must treat the type as closed; otherwise the
    // next open would be refused for good.
    EXPECT_EQ(ui->GetPanel(UIType::RaycastMask), nullptr);
    GameObject* again = ui->ShowAndGetPanel(UIType::RaycastMask);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->parentObject(), GameObject::Find("CanvasUI2"));
}

TEST_F(PanelRegistryTest, TheStoreOpensTheFreeCoinsPopupOnceAndItsOwnPanelOnlyWhenAskedDirectly) {
    // ShowPanel turns the store type into the free-coins popup, which never enters the panel
    // registry, while ShowAndGetPanel below opens the type's own template.
    ui->ShowPanel(UIType::Store);
    EXPECT_EQ(CountNamed("FreeCoinByVideo(Clone)"), 1);
    EXPECT_EQ(ui->GetPanel(UIType::Store), nullptr);
    ui->ShowPanel(UIType::Store);
    // The popup is still open, so asking again must not stack a second one.
    EXPECT_EQ(CountNamed("FreeCoinByVideo(Clone)"), 1);
    GameObject* store = ui->ShowAndGetPanel(UIType::Store);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->name(), "PanelStore(Clone)");
}

TEST_F(PanelRegistryTest, ASecondRegistryDoesNotTakeOverAndTheFirstSurvivesSceneLoads) {
    GameObject::Create("UIManager2")->AddComponent<UIManager>();
    EXPECT_EQ(UIManager::Instance.get(), ui);
    // The scene holds a UIManager of its own, so loading it again brings another rival for
    // Instance, which must still point at the first.
    LoadScene("PanelTest");
    Step();
    EXPECT_EQ(UIManager::Instance.get(), ui);
}

TEST_F(PanelRegistryTest, TheScenesPanelReferencesAreFoundButOpeningStillUsesTheTemplates) {
    GameObject* canvas = GameObject::Find("CanvasUI2");
    ASSERT_NE(canvas, nullptr);
    for (auto [name, type] : {std::pair{"SceneLevelInfo", UIType::LevelInfo}, std::pair{"SceneBuyBefore", UIType::BuyBeforeItem}}) {
        // The extra pair of braces makes "components" an array holding one object; without it
        // nlohmann would read the pairs as the object itself.
        nlohmann::json desc = {{"name", name}, {"components", {{{"type", "CountingPanel"}, {"uiType", static_cast<int>(type)}}}}};
        SceneBuilder::Build(desc, canvas->transform(), "test");
    }
    // Both fields name objects in the scene, so the two panels have to be built before this
    // manager looks for them.
    GameObject* go = SceneBuilder::Build(nlohmann::json::parse(R"({ "name": "SceneRegistry", "components": [ { "type": "UIManager",
        "levelInfoUI": "SceneLevelInfo", "buyGameBeforeItemUI": "SceneBuyBefore" } ] })"), nullptr, "test");
    Step();
    auto* second = go->GetComponent<UIManager>();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->levelInfoUI);
    EXPECT_EQ(second->levelInfoUI->gameObject()->name(), "SceneLevelInfo");
    ASSERT_TRUE(second->buyGameBeforeItemUI);
    EXPECT_EQ(second->buyGameBeforeItemUI->gameObject()->name(), "SceneBuyBefore");

    // The panel is opened through the first manager. The "(Clone)" in the name checked below shows
    // that it came from the template and not from the scene's own panel.
    ui->ShowPanel(UIType::LevelInfo);
    ASSERT_NE(ui->GetPanel(UIType::LevelInfo), nullptr);
    EXPECT_EQ(ui->GetPanel(UIType::LevelInfo)->name(), "PanelLevelInfo(Clone)");
}

} // namespace
