// The world map: where it opens, level to world and page, the swipes, the level buttons, the
// return button and back key, the next level after a win, the redraw after a cloud load, the bars
// and the developer level jump.
#include "screens/ScreensFixture.h"

#include "data/level/ConfigReader.h"
#include "data/settings/ConfigureGame.h"
#include "engine/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/ui/BaseUIPanel.h"
#include "foundation/ui/EXButton.h"
#include "screens/map/MapBars.h"
#include "screens/map/UISelectLevel.h"
#include "sdk/analytics/AnalyticsSink.h"
#include "sdk/games/GamesPanel.h"
#include "sdk/games/GamesService.h"

using namespace screenstest;
using engine::GameObject;
using Swipe = UISelectLevel::SwipeResult;

namespace {

// Stands in for the pre-level panel in the tests that give it a template.
class TestLevelInfoPanel : public BaseUIPanel {
public:
    // Static, so it outlives each panel and can be read after one is gone. It also carries over
    // between tests, and a test that counts must set it to 0 first.
    static inline int closes = 0;
    // Counts the call, then lets the base class do the closing; without that call the panel would
    // stay open.
    void OnClose() override {
        ++closes;
        BaseUIPanel::OnClose();
    }
    // The type under which the map opens this panel and the tests look it up.
    UIType GetUIType() const override { return UIType::LevelInfo; }
};
// Registers the class by name, so that a template's "type": "TestLevelInfoPanel" can create it.
ENGINE_REGISTER_COMPONENT(TestLevelInfoPanel)

class MapTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        NotFirstLaunch();
    }
    // Searches the scene at each call, because opening the map again makes a new map object.
    UISelectLevel* Map() { return engine::FindObjectOfType<UISelectLevel>(); }
    // The cards are children in world order, so child k is the card of world k, counted from 0. It
    // finds a card that is hidden as well.
    GameObject* Card(int k) { return Map()->levelGroupContent->GetChild(k)->gameObject(); }
    GameObject* Page(int k) { return Map()->smallLevelGroupContent->GetChild(k)->gameObject(); }
    // The path names no index and leads to the first card, so this enters the first world.
    void OpenWorld() { Press("CanvasUI2/Map/LevelGroup/Viewport/Content/WorldCard(Clone)/ImageGroup"); }
    // Finds a button by its level number, or null. The list is filled when a world is entered, so
    // OpenWorld or a page view has to come first.
    UILevelItem2* Button(int level) {
        for (auto& item : Map()->levelItems)
            if (item && item->level == level) return item.get();
        return nullptr;
    }
    // One marker serves both ends of a strip and is mirrored by its x scale: 1 at the first page
    // or world, -1 at the last.
    bool MarkerShown(float scaleX) {
        GameObject* m = Map()->objMaskLimit.get();
        return m->activeSelf() && m->transform()->localScale().x == scaleX;
    }
    // Puts the marker away after a check, so a later check cannot pass on one left showing.
    void HideMarker() { Map()->objMaskLimit->SetActive(false); }
    float PageStripX() { return Map()->smallLevelGroupContent->anchoredPosition().x; }
};

// With no level played the map opens on the worlds, not on the pages. The expected counts are
// worked out from the levels found, so the test holds when levels are added.
TEST_F(MapTest, ANewPlayerSeesTheWorldViewOfLevelOne) {
    Open("LevelSelect");
    UISelectLevel* map = Map();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(Shown("CanvasUI2/Map/LevelGroup"));
    EXPECT_FALSE(Shown("CanvasUI2/Map/SmallLevelGroup"));
    EXPECT_EQ(map->CurLevelGroupIndex(), 0);
    // The shipped levels make the map: a world of 300 for each 300 of them (ten for the whole map).
    const int shipped = ConfigReader::CountConsecutiveLevels(false, 3000);
    ASSERT_GE(shipped, 600);
    EXPECT_EQ(Data().totalLevelNum, shipped);
    // Rounds up, so a partly filled world still gets a card: 600 levels make 2 worlds and 601 make
    // (601 + 299) / 300 = 3.
    const int worlds = (shipped + 299) / 300;
    EXPECT_EQ(map->bigLevelNum, worlds);
    ASSERT_EQ(map->listBigLevelGameObjects.size(), static_cast<size_t>(worlds));
    static const char* const names[] = {"Cookie Meadow", "Jelly Lake",  "Candy Canyon", "Frosting Peaks", "Caramel Coast",
                                        "Berry Woods",   "Sugar Desert", "Mint Glacier", "Cocoa Caves",    "Rainbow Castle"};
    EXPECT_EQ(TextAt("CanvasUI2/Map/LevelGroup/Viewport/Content/WorldCard(Clone)/Level_Title_Text"), "Cookie Meadow");
    EXPECT_EQ(map->listBigLevelGameObjects.back()->transform()->Find("Level_Title_Text")->GetComponent<engine::Text>()->text,
              names[worlds - 1]);
    EXPECT_TRUE(map->objImgActiveDotlevelGroup->activeSelf());
    // The highlight is moved by making it a child of the current world's dot. The page view
    // instead places its highlight at the dot's position.
    EXPECT_EQ(map->objImgActiveDotlevelGroup->transform()->parent(), map->levelGroupDots[0]->transform());
    EXPECT_EQ(ScreenRecords(), std::vector<std::string>{"AND_LevelSelect"});
    EXPECT_EQ(ads->bannerVisibility, std::vector<bool>{false});  // the banner is hidden
}

TEST_F(MapTest, LevelsMapToWorldsOfThreeHundredAndPagesOfTwentyFive) {
    UseLevelCount(3000);
    Open("LevelSelect");
    UISelectLevel* map = Map();
    struct Case {
        // Both indices count from 0 and start from level - 1. Level 301 gives 300 / 300 = world 1,
        // page 0. Level 2976 gives 2975 / 300 = world 9 with 275 left over, and 275 / 25 = page
        // 11.
        int level, world, page;
    } cases[] = {{1, 0, 0}, {25, 0, 0}, {26, 0, 1}, {300, 0, 11}, {301, 1, 0}, {2976, 9, 11}, {3000, 9, 11}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.level);
        // These two calls do more than return a position: they also set the current world and
        // page, which is why they stand before the index checks.
        engine::Vector3 w = map->GetBigLevelContentPos(c.level);
        engine::Vector3 p = map->GetSmallLevelContentPos(c.level);
        EXPECT_EQ(map->CurLevelGroupIndex(), c.world);
        EXPECT_EQ(map->CurSmallGroupIndex(), c.page);
        EXPECT_FLOAT_EQ(w.x, -530.0f * static_cast<float>(c.world));
        EXPECT_FLOAT_EQ(p.x, -530.0f * static_cast<float>(c.page));
    }
    EXPECT_EQ(map->bigLevelNum, 10);
    // The page index is written to the preferences too; 11 is the page of the last case, level
    // 3000.
    EXPECT_EQ(engine::Prefs::GetInt("CurSmallGroupIndex", -1), 11);
}

TEST_F(MapTest, PageSwipesMoveOnePageAtATimeAndStopAtTheEdges) {
    UseLevelCount(3000);
    Open("LevelSelect");
    OpenWorld();
    UISelectLevel* map = Map();
    ASSERT_TRUE(map->pageViewShown());
    // Entering a world makes the buttons of all its 12 pages at once, 12 x 25 = 300, not just
    // those in view.
    EXPECT_EQ(map->levelItems.size(), 300u);
    EXPECT_EQ(map->CurSmallGroupIndex(), 0);
    float start = PageStripX();

    Drag(Page(0), -9);  // below the threshold
    EXPECT_FALSE(map->inDrag);
    EXPECT_EQ(map->CurSmallGroupIndex(), 0);

    // A positive distance asks for the previous page and a negative one for the next. At page 0
    // there is no previous page, so the edge marker shows and the index stays.
    Drag(Page(0), 12);  // page 0, toward the previous page
    EXPECT_TRUE(MarkerShown(1));
    EXPECT_EQ(map->CurSmallGroupIndex(), 0);
    HideMarker();

    // Only the page in view is drawn; while a swipe moves the strip, the one it leaves as well.
    auto shownPages = [this] {
        std::vector<int> out;
        for (int k = 0; k < Map()->PageCount(); ++k)
            if (Page(k)->activeSelf()) out.push_back(k);
        return out;
    };
    EXPECT_EQ(shownPages(), std::vector<int>{0});
    // The index changes as soon as the swipe is accepted, while the strip is still moving. Both
    // pages have to be drawn until it arrives, or the one left behind would vanish in mid-move.
    Drag(Page(0), -12);
    EXPECT_TRUE(map->inDrag);
    EXPECT_EQ(map->CurSmallGroupIndex(), 1);
    EXPECT_EQ(shownPages(), (std::vector<int>{0, 1}));
    Drag(Page(1), -40);  // during the move: nothing
    EXPECT_EQ(map->CurSmallGroupIndex(), 1);
    // Long enough for the move to end. Then swipes are accepted again and the page left behind is
    // hidden.
    StepSeconds(0.35f);
    EXPECT_FALSE(map->inDrag);
    EXPECT_EQ(shownPages(), std::vector<int>{1});
    // One page is 530 wide, so the next page lies 530 further to the left.
    EXPECT_NEAR(PageStripX(), start - 530, 0.5f);
    // The page marker sits on the second dot.
    EXPECT_EQ(map->objImgActiveDotSmallLevel->UseTransform<engine::RectTransform>()->anchoredPosition(),
              map->smallLevelGroupDots[1]->rectTransform()->anchoredPosition());

    // Swipes that start on a level button move the page too.
    auto* ex = Button(30)->GetComponent<EXButton>();
    // Level 30 is on page 1 (26 to 50), the one in view. A button receives the drag in place of
    // the page beneath it, so it needs a callback that hands the swipe on.
    ASSERT_TRUE(ex->DragCallback);
    engine::PointerEventData d;
    d.delta = {15, 0};
    ex->DragCallback(ex->gameObject(), d);
    EXPECT_EQ(map->CurSmallGroupIndex(), 0);
    StepSeconds(0.35f);

    // Eleven swipes lead from page 0 to page 11. The wait in each round is needed because a swipe
    // during a move is ignored.
    for (int k = 0; k < 11; ++k) {
        Drag(Page(k), -20);
        StepSeconds(0.35f);
    }
    EXPECT_EQ(map->CurSmallGroupIndex(), 11);
    Drag(Page(11), -20);  // page 11 of a full world, toward the next page
    EXPECT_TRUE(MarkerShown(-1));
    EXPECT_EQ(map->CurSmallGroupIndex(), 11);
}

TEST_F(MapTest, TheNextPageIsOfferedWhileItHoldsAtLeastOneLevel) {
    UseLevelCount(3000);
    Open("LevelSelect");
    UISelectLevel* map = Map();
    // The world and page are set directly and the swipe is put to PageSwipeResult, so no strip has
    // to be moved through ten worlds.
    map->SetCurLevelGroupIndex(9);
    map->SetCurSmallGroupIndex(11);
    EXPECT_EQ(map->PageSwipeResult(-12), Swipe::Ignored);  // levels 2976..3000: nothing after
    struct Case {
        int levels;
        // Page 0 ends at level 25. With 25 levels there is no next page, with 26 the next page has
        // one level, and that is already enough.
        Swipe expect;
    } cases[] = {{25, Swipe::Ignored}, {26, Swipe::Moves}, {27, Swipe::Moves}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.levels);
        // Changed with the map open: the answer depends on the level count at the time of the
        // call, not on the one the map was built with.
        Data().totalLevelNum = c.levels;
        map->SetCurLevelGroupIndex(0);
        map->SetCurSmallGroupIndex(0);
        // A page of level 26 alone is a page like any other.
        EXPECT_EQ(map->PageSwipeResult(-12), c.expect);
    }
}

// The lock state has to be right on cards nobody has swiped to yet, including those that are
// hidden, not just on the card in view.
TEST_F(MapTest, EveryWorldCardShowsFromTheStartWhetherItsWorldIsOpen) {
    UseLevelCount(3000);
    Open("LevelSelect");
    // Level 301 is the first of world 1, so worlds 0 and 1 are open, while world 2 would need
    // level 601.
    Data().SetLevelProgress(301);
    Open("LevelSelect");
    ASSERT_EQ(Map()->bigLevelNum, 10);
    auto locked = [this](int k) { return Card(k)->transform()->Find("button_group_lock")->gameObject()->activeSelf(); };
    auto clickable = [this](int k) { return Card(k)->transform()->Find("ImageGroup")->GetComponent<engine::Button>()->interactable(); };
    for (int k : {0, 1}) {
        EXPECT_FALSE(locked(k)) << k;
        EXPECT_TRUE(clickable(k)) << k;
    }
    // The lock picture and the button must agree: a locked card shows the lock and cannot be
    // clicked.
    for (int k = 2; k < 10; ++k) {
        EXPECT_TRUE(locked(k)) << k;
        EXPECT_FALSE(clickable(k)) << k;
    }
}

TEST_F(MapTest, WorldSwipesLockWorldsAboveTheProgressAndStopAtTheEnds) {
    UseLevelCount(3000);
    Open("LevelSelect");
    UISelectLevel* map = Map();
    ASSERT_EQ(map->bigLevelNum, 10);
    Drag(Card(0), 12);
    EXPECT_TRUE(MarkerShown(1));
    HideMarker();
    EXPECT_TRUE(Card(0)->activeSelf());
    EXPECT_FALSE(Card(1)->activeSelf()) << "only the card in view is drawn";
    // A locked world can be looked at, just not entered: the swipe reaches card 1, which then
    // shows its lock and a dead button.
    Drag(Card(0), -12);
    EXPECT_EQ(map->CurLevelGroupIndex(), 1);
    EXPECT_EQ(map->CurSmallGroupIndex(), 0);
    EXPECT_TRUE(Card(0)->activeSelf() && Card(1)->activeSelf()) << "both while the strip moves";
    StepSeconds(0.35f);
    EXPECT_FALSE(Card(0)->activeSelf());
    EXPECT_TRUE(Card(1)->activeSelf());
    EXPECT_TRUE(Card(1)->transform()->Find("button_group_lock")->gameObject()->activeSelf());
    EXPECT_FALSE(Card(1)->transform()->Find("ImageGroup")->GetComponent<engine::Button>()->interactable());
    EXPECT_EQ(map->objImgActiveDotlevelGroup->transform()->parent(), map->levelGroupDots[1]->transform());

    // Progress rises while the map is open. Swiping away and back brings card 1 into view again,
    // and it must show the new state without a new map.
    Data().SetLevelProgress(301);
    Drag(Card(1), 12);
    StepSeconds(0.35f);
    Drag(Card(0), -12);
    StepSeconds(0.35f);
    EXPECT_FALSE(Card(1)->transform()->Find("button_group_lock")->gameObject()->activeSelf());
    EXPECT_TRUE(Card(1)->transform()->Find("ImageGroup")->GetComponent<engine::Button>()->interactable());

    map->SetCurLevelGroupIndex(9);
    // At the last of ten worlds a swipe toward the next one meets the edge. The line after it uses
    // 9, which is below the swipe threshold and so counts as no swipe at all, wherever the map
    // stands.
    EXPECT_EQ(map->WorldSwipeResult(-12), Swipe::Edge);
    EXPECT_EQ(map->WorldSwipeResult(9), Swipe::Ignored);
}

TEST_F(MapTest, LevelButtonsShowLockedCurrentPassedStarsAndDifficultMarks) {
    Open("LevelSelect");
    // The star list starts at level 1, so level 5 has the entry 2. Level 6 is passed but has no
    // entry, and its button must show 0 stars.
    Data().SetLevelStarList({3, 2, 1, 0, 2});
    // Progress 12 splits the buttons into three kinds: 1 to 11 passed, 12 current, 13 and above
    // locked.
    Data().SetLevelProgress(12);
    // Put in place before the world is entered, since the buttons take their marks when they are
    // drawn. Level 5 is a passed one, 12 the current one, and 20 is locked at first.
    LevelLoader::Instance->listDifficultLevel = {5, 12, 20};
    OpenWorld();
    Step(1);
    auto activeStars = [](UILevelItem2* b) {
        int n = 0;
        // A star counts when it and its parents are active. The hidden slots of a locked button
        // would make activeSelf alone misleading.
        for (auto& s : {b->objStarActive1, b->objStarActive2, b->objStarActive3}) n += s->activeInHierarchy();
        return n;
    };
    UILevelItem2* locked = Button(13);
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->isLock);
    EXPECT_TRUE(locked->imageLevelLock->gameObject()->activeSelf());
    // The parent of the stars is hidden, so a locked level shows no empty slots. A passed level
    // with 0 stars keeps them.
    EXPECT_FALSE(locked->objStarActive1->parentObject()->activeSelf());  // no star slots
    EXPECT_FALSE(locked->GetComponent<engine::Button>()->interactable());

    UILevelItem2* current = Button(12);
    EXPECT_FALSE(current->isLock);
    EXPECT_TRUE(current->imageLevelCurOpen->gameObject()->activeSelf());
    EXPECT_TRUE(current->pulsing());
    EXPECT_TRUE(current->objDiffLevel->activeSelf());

    struct Case {
        int level, stars;
    } cases[] = {{1, 3}, {2, 2}, {3, 1}, {4, 0}, {5, 2}, {6, 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.level);
        UILevelItem2* b = Button(c.level);
        EXPECT_FALSE(b->isLock);
        EXPECT_FALSE(b->imageLevelCurOpen->gameObject()->activeSelf());
        EXPECT_TRUE(b->objStarActive1->parentObject()->activeSelf());
        EXPECT_EQ(activeStars(b), c.stars);
        EXPECT_EQ(b->objDiffLevel->activeSelf(), c.level == 5);
    }
    // A redraw opens the levels up to a raised progress and moves the current marker.
    Data().SetLevelProgress(20);
    // There is no reopening and no frame in between: setting the progress is enough to redraw the
    // buttons. The marker must leave level 12 as it appears on level 20.
    EXPECT_FALSE(Button(13)->isLock);
    EXPECT_FALSE(Button(12)->pulsing());
    EXPECT_TRUE(Button(20)->pulsing());
}

TEST_F(MapTest, RedrawsKeepOnePulseAndOneSubscription) {
    Open("LevelSelect");
    Data().SetLevelProgress(4);
    OpenWorld();
    Step(1);
    UILevelItem2* current = Button(4);
    // Both counts are taken after one frame, with the pulse of level 4 already running, so any
    // rise afterwards comes from the redraws.
    int tweens = engine::DOTween::TotalPlayingTweens();
    size_t listeners = Messenger::ListenerCount(MessageEvents::UI_Refresh);
    // Five redraws by message and two by direct call. A pulse started afresh without ending the
    // old one would raise the tween count, and a repeated subscription the listener count.
    for (int i = 0; i < 5; ++i) Messenger::Broadcast(MessageEvents::UI_Refresh);
    Map()->UpdateMapUI();
    Map()->UpdateMapUI();
    EXPECT_EQ(engine::DOTween::TotalPlayingTweens(), tweens);
    EXPECT_EQ(Messenger::ListenerCount(MessageEvents::UI_Refresh), listeners);
    EXPECT_TRUE(current->pulsing());
    // The pulse: 0.5 s wait, up to 1.25 in 0.5 s, 0.35 s hold, back in 0.5 s, 1 s rest.
    engine::Transform* marker = current->imageLevelCurOpen->transform();
    // 1.1 s into the pulse. Growth ends at 0.5 + 0.5 = 1.0 s and the hold lasts until 1.35 s, so
    // the marker is at its full 1.25.
    StepSeconds(0.5f + 0.5f + 0.1f);
    EXPECT_NEAR(marker->localScale().x, 1.25f, 0.01f);
    // Another 1.25 s makes 2.35 s. The marker is back to 1.0 at 1.85 s and rests until 2.85 s, so
    // this falls in the middle of the rest.
    StepSeconds(0.25f + 0.5f + 0.5f);
    EXPECT_NEAR(marker->localScale().x, 1.0f, 0.01f);
}

TEST_F(MapTest, AnOpenLevelButtonLoadsItsLevelAndOpensItsPreLevelPanel) {
    testsupport::LogCapture log;
    Open("LevelSelect");
    Data().SetLevelProgress(12);
    OpenWorld();
    // OnClick is called directly, past the button's own interactable state, so the handler has to
    // refuse a locked level itself.
    Button(13)->OnClick();  // locked
    EXPECT_EQ(Panel(UIType::LevelInfo), nullptr);

    Button(1)->OnClick();
    ASSERT_NE(Panel(UIType::LevelInfo), nullptr);
    Panel(UIType::LevelInfo)->GetComponent<BaseUIPanel>()->OnClose();
    StepSeconds(0.6f);
    Button(5)->OnClick();
    // The click already loads the level and records it as last played, before the player decides
    // in the panel.
    EXPECT_EQ(LevelLoader::Instance->level, 5);
    EXPECT_EQ(Data().bigLevelGroupIndex(), 0);
    EXPECT_EQ(Data().smallLevelGroupIndex(), 0);
    EXPECT_EQ(Data().lastPlayedLevelNumber(), 5);
    EXPECT_EQ(engine::Prefs::GetInt("lastPlayedLevelNumber", 0), 5);
    ASSERT_NE(Panel(UIType::LevelInfo), nullptr);
    EXPECT_EQ(TextAt("CanvasUI2/PanelLevelInfo(Clone)/Content/Text"), "5");
    // No scene change may be under way yet; that waits for the play button. The instance can be
    // null when nothing has been loaded through it, so it is tested first.
    EXPECT_FALSE(LoadingManager::instance && LoadingManager::instance->state() != LoadingManager::State::Idle);
    Step(1);
    Press("CanvasUI2/PanelLevelInfo(Clone)/Content/ButtonPlay");
    // The start event is logged on the press, with the level in its name, before the wait for the
    // Play scene.
    EXPECT_EQ(PartnerEvents(log).back(), "n_start_5");
    StepSeconds(2.0f);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Play");
    // The level opened: the load check does not report it as broken.
    for (auto& e : sdk::AnalyticsSink::ReadAll()) EXPECT_EQ(e.value("event", "").find("ERROR_CANNOT_LOAD_LEVEL"), std::string::npos);
    // Back on the map: the page view of the level played.
    Open("LevelSelect");
    // A player who comes back sees the pages straight away, where a new player sees the worlds.
    EXPECT_TRUE(Map()->pageViewShown());
    EXPECT_EQ(Map()->CurSmallGroupIndex(), 0);
    EXPECT_EQ(Map()->levelItems.size(), 300u);
}

TEST_F(MapTest, WithAPreLevelPanelTheButtonOpensItAndTheBackKeyClosesIt) {
    // Written before the map is opened, so that the manager finds this template when it is asked
    // for the panel.
    WriteResource("Prefabs/UI/PanelLevelInfo.json",
                  R"({ "name": "PanelLevelInfo", "rect": { "stretch": true }, "components": [ { "type": "TestLevelInfoPanel" } ] })");
    TestLevelInfoPanel::closes = 0;
    Open("LevelSelect");
    engine::Input::QueueKey(engine::KeyCode::Escape, true);
    Step(1);
    // The release matters: the later press of the same key must count as a new one.
    engine::Input::QueueKey(engine::KeyCode::Escape, false);
    EXPECT_EQ(TestLevelInfoPanel::closes, 0);  // nothing to close
    OpenWorld();
    Button(1)->OnClick();
    Step(1);
    EXPECT_NE(Panel(UIType::LevelInfo), nullptr);
    EXPECT_FALSE(LoadingManager::instance && LoadingManager::instance->state() != LoadingManager::State::Idle);
    Button(1)->OnClick();  // a second click opens no second panel
    EXPECT_EQ(CountObjectsWith("PanelLevelInfo(Clone)"), 1);
    // The same key as before, but now a panel is open. The count must be 1, so the key closes the
    // panel once although two frames pass.
    engine::Input::QueueKey(engine::KeyCode::Escape, true);
    Step(2);
    EXPECT_EQ(TestLevelInfoPanel::closes, 1);
    EXPECT_EQ(Panel(UIType::LevelInfo), nullptr);
}

// One button, two meanings: in the page view it goes back to the worlds, and in the world view it
// leaves for the Splash scene. The scene change needs frames to take effect, hence the step before
// the last check.
TEST_F(MapTest, TheReturnButtonLeavesThePageViewThenTheMap) {
    Open("LevelSelect");
    OpenWorld();
    ASSERT_TRUE(Map()->pageViewShown());
    Press("CanvasUI2/PanelTop/ButtonReturn");
    EXPECT_FALSE(Map()->pageViewShown());
    EXPECT_TRUE(Shown("CanvasUI2/Map/LevelGroup"));
    Press("CanvasUI2/PanelTop/ButtonReturn");
    Step(2);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Splash");
}

TEST(NextLevelTest, AfterAWinTheMapOffersTheNextLevelUpToTheProgressAndTheLastLevel) {
    struct Case {
        // The next level is won + 1, and 0 stands for none. Replaying level 5 at progress 12
        // offers 6, not 12. Winning 32 of 33 offers 33, while winning 33 of 33 offers nothing,
        // even though the progress stands at 34.
        int won, progress, total, next;
    } cases[] = {
        {299, 300, 3000, 300}, {300, 301, 3000, 301}, {1200, 1201, 3000, 1201},  // past the first world too
        {5, 12, 3000, 6},      {12, 13, 3000, 13},   {2999, 3000, 3000, 3000},
        {3000, 3001, 3000, 0}, {33, 34, 33, 0},      {32, 33, 33, 33},
    };
    for (auto& c : cases)
        EXPECT_EQ(LevelSelectSceneController::NextLevelAfterWin(c.won, c.progress, c.total), c.next) << c.won << " " << c.progress;
}

TEST_F(MapTest, ArrivingAfterAWinOpensTheNextLevel) {
    testsupport::LogCapture log;
    // Starts outside the map and loads level 5 by hand, so that opening the map is an arrival from
    // a level and not a redraw.
    Open("Splash");
    LevelLoader::Instance->LoadLevel(5, false);
    Data().SetLevelProgress(12);
    // The controller's static flag carries the win from one scene to the next. The map clears it
    // on arrival, or every later opening would offer a level again.
    LevelSelectSceneController::win = true;
    Open("LevelSelect");
    EXPECT_FALSE(LevelSelectSceneController::win);
    EXPECT_EQ(LevelLoader::Instance->level, 6);
    ASSERT_NE(Panel(UIType::LevelInfo), nullptr);
    EXPECT_EQ(TextAt("CanvasUI2/PanelLevelInfo(Clone)/Content/Text"), "6");

    // After the last level nothing opens.
    Data().totalLevelNum = 33;
    // Leaves the map first, so the second half is a new arrival with nothing open from the first.
    Open("Splash");
    LevelLoader::Instance->LoadLevel(33, false);
    Data().SetLevelProgress(34);
    // Drops the events of the first half, so the empty list at the end speaks for this arrival
    // alone.
    log.Clear();
    // Has to be set again, because the first arrival used it up.
    LevelSelectSceneController::win = true;
    Open("LevelSelect");
    EXPECT_EQ(LevelLoader::Instance->level, 33);
    EXPECT_EQ(Panel(UIType::LevelInfo), nullptr);
    EXPECT_TRUE(PartnerEvents(log).empty());
}

TEST_F(MapTest, ACloudLoadRedrawsTheMapAtThePagesOfTheNewProgress) {
    UseLevelCount(3000);
    Open("LevelSelect");
    Data().SetLevelProgress(120);
    // The redraw does not happen inside this call. The page view is still missing right after it
    // and is there 0.15 s later, so code that needs the new page must wait.
    Map()->RefreshMap();
    EXPECT_FALSE(Map()->pageViewShown());
    StepSeconds(0.15f);
    EXPECT_TRUE(Map()->pageViewShown());
    EXPECT_EQ(Map()->CurLevelGroupIndex(), 0);
    EXPECT_EQ(Map()->CurSmallGroupIndex(), 4);  // levels 101..125
    // The level last played is moved to the new progress, which is what leads the map to the page
    // of level 120.
    EXPECT_EQ(Data().lastPlayedLevelNumber(), 120);
    // Page 4 lies 4 x 530 = 2120 to the left.
    EXPECT_NEAR(PageStripX(), -4 * 530.0f, 0.5f);
}

TEST_F(MapTest, TheBarsShowTheCoinsAndPlayTheNewestLevel) {
    Open("LevelSelect");
    EXPECT_EQ(TextAt("CanvasUI2/PanelTop/Coin/Text"), std::to_string(Data().CoinCount()));
    // The bar follows the coin count at once, without a frame or a new map.
    Data().SetCoinCount(4321);
    EXPECT_EQ(TextAt("CanvasUI2/PanelTop/Coin/Text"), "4321");
    EXPECT_EQ(TextAt("CanvasUI2/PanelBottom/btnPlayLevelCurrent/Text"), "PLAY lv 1");
    EXPECT_EQ(Find("CanvasUI2/PanelTop")->GetComponent<engine::Canvas>()->sortingOrder, 50);
    // The games-services panel is a canvas of its own in the scene, shown by the bottom bar.
    auto* bottom = Find("CanvasUI2/PanelBottom")->GetComponent<UIBottomLevelSelect>();
    ASSERT_TRUE(bottom->objPanelGoogleServices);
    // The panel belongs to the scene from the start and is just hidden, so the bar holds a
    // reference to it and the button switches it on.
    EXPECT_FALSE(bottom->objPanelGoogleServices->activeSelf());
    Press("CanvasUI2/PanelBottom/ButtonGoogleServices");
    EXPECT_TRUE(bottom->objPanelGoogleServices->activeSelf());
    Press("CanvasUI2/PanelBottom/BtnSetting");
    EXPECT_TRUE(Shown("CanvasUI2/PanelSetting"));

    Data().totalLevelNum = 33;
    // Progress can pass the last level. The button must be held to the level count: 40 with 33
    // levels offers 33, and the press loads that level.
    Data().SetLevelProgress(40);  // past the shipped levels: the last one is offered
    Open("LevelSelect");
    EXPECT_EQ(TextAt("CanvasUI2/PanelBottom/btnPlayLevelCurrent/Text"), "PLAY lv 33");
    Press("CanvasUI2/PanelBottom/btnPlayLevelCurrent");
    EXPECT_EQ(LevelLoader::Instance->level, 33);
    ASSERT_NE(Panel(UIType::LevelInfo), nullptr);
    EXPECT_EQ(TextAt("CanvasUI2/PanelLevelInfo(Clone)/Content/Text"), "33");
}

// Behind the cup, beside the leaderboards: the level ranking opens the level leaderboard.
TEST_F(MapTest, TheGamesServicesPanelOffersTheLevelRankingBesideTheLeaderboards) {
    Open("LevelSelect");
    Press("CanvasUI2/PanelBottom/ButtonGoogleServices");
    ASSERT_NE(Find("PanelGoogleServices/Content/ButtonRank"), nullptr);
    EXPECT_EQ(TextAt("PanelGoogleServices/Content/ButtonRank/Label"), "Level ranking");
    // Makes sure the window was closed beforehand, so finding it open below is the work of the
    // press.
    ASSERT_FALSE(sdk::games::GamesPanel::IsOpen());
    Press("PanelGoogleServices/Content/ButtonRank");
    Step(2);
    EXPECT_TRUE(sdk::games::GamesPanel::IsOpen());
    // Looked up from the root by another name: the leaderboard window is an object of its own, not
    // a child of the panel that opened it.
    engine::GameObject* title = engine::GameObject::Find("GamesServicesPanel/Window/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<engine::Text>()->text, "Leaderboard") << "one leaderboard, the levels'";
    sdk::games::GamesPanel::Close();
    // the press signed the player in (a desktop sign-in always succeeds): no later test inherits it
    sdk::games::GamesService::Shutdown();
}

TEST_F(MapTest, TheDeveloperLevelJumpIsThereOnlyWhereTheSettingsAllowIt) {
    Open("LevelSelect");
    EXPECT_FALSE(Shown("CanvasUI2/Map/CrackLevelUI"));
    // The setting is read when the map is set up, so the map is opened again for the field to
    // appear.
    ConfigureGame::Instance->bEnableDeveloperPanel = true;
    Open("LevelSelect");
    ASSERT_TRUE(Shown("CanvasUI2/Map/CrackLevelUI"));
    auto* field = Find("CanvasUI2/Map/CrackLevelUI")->GetComponent<engine::InputField>();
    // Text that is not a number must start no load, and neither must a number past the last level.
    field->SetText("abc");
    Press("CanvasUI2/Map/CrackLevelUI/Button");
    EXPECT_FALSE(LevelLoader::Instance->loading);
    field->SetText("3001");  // no such level: stays on the map
    Press("CanvasUI2/Map/CrackLevelUI/Button");
    EXPECT_FALSE(LevelLoader::Instance->loading);
    field->SetText("7");
    // The field acts while it is being filled in: entering 7 sets this count before the button is
    // pressed.
    EXPECT_EQ(LevelLoader::Instance->fxBurstCount, 7);
    Press("CanvasUI2/Map/CrackLevelUI/Button");
    // Nothing from the earlier entries is left in the way: after two refused inputs, a valid one
    // loads at once.
    EXPECT_TRUE(LevelLoader::Instance->loading);
    EXPECT_EQ(LevelLoader::Instance->level, 7);
    StepSeconds(0.6f);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Play");
    // The loading flag is checked on its own, 1.4 s after the press in all. It has to fall back to
    // false once the level is in, not stay set after the scene change.
    StepSeconds(0.8f);
    EXPECT_FALSE(LevelLoader::Instance->loading);
}

} // namespace
