// The tutorial overlay on the play scenes of the shipped tutorial levels.
#include "hud_help/HelpFixture.h"

#include "board/controller/Tile.h"

#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Image.h"

#include <cmath>

using namespace helptest;
using engine::Vector3;

namespace {
bool OnTile(const engine::Component* r) {
    const engine::GameObject* g = r->gameObject();
    return g->GetComponent<Tile>() || (g->parentObject() && g->parentObject()->GetComponent<Tile>());
}
void ExpectAt(const engine::GameObject* g, Vector3 p, float tol = 0.02f) {
    ASSERT_NE(g, nullptr);
    const Vector3 q = g->transform()->position();
    EXPECT_NEAR(q.x, p.x, tol);
    EXPECT_NEAR(q.y, p.y, tol);
}
} // namespace

// Lifted cells: their pieces and overlays go above the darkening, the tiles stay behind; closing
// puts back exactly what was raised, pieces included.
TEST_F(HelpTest, LiftedCellsAreRaisedWhileShownAndPutBackAfter) {
    Open(1);
    StepSeconds(2.4f);
    const std::vector<Node*> cells = LiftedCells();
    ASSERT_EQ(cells.size(), 4u);
    Node* other = board->GetNode(0, 0);
    std::vector<std::map<const engine::Renderer*, Sort>> before;
    for (Node* c : cells) before.push_back(SortsOf(c));
    const auto otherBefore = SortsOf(other);
    const int defaultLayer = cells[0]->gameObject()->layer();

    StepToTutorial();
    Step();
    int raisedPieces = 0;
    for (size_t k = 0; k < cells.size(); ++k) {
        EXPECT_EQ(cells[k]->gameObject()->layer(), engine::LayerMask::NameToLayer("UI"));
        for (auto& [r, s] : before[k]) {
            if (OnTile(r)) {
                EXPECT_EQ((Sort{r->sortingLayerName, r->sortingOrder}), s) << r->gameObject()->name();
            } else if (r->enabled() && r->gameObject()->activeInHierarchy()) {
                EXPECT_EQ(r->sortingLayerName, "UI") << r->gameObject()->name();
                EXPECT_EQ(r->sortingOrder, s.order + UINewbieHelp::kLift) << r->gameObject()->name();
                raisedPieces += r->gameObject()->GetComponentInParent<Item>() != nullptr;
            }
        }
    }
    EXPECT_GE(raisedPieces, 4);
    EXPECT_EQ(SortsOf(other), otherBefore);

    help->Close(true);
    for (size_t k = 0; k < cells.size(); ++k) {
        EXPECT_EQ(SortsOf(cells[k]), before[k]);
        EXPECT_EQ(cells[k]->gameObject()->layer(), defaultLayer);
    }
    EXPECT_EQ(help->LiftedRendererCount(), 0u);
    EXPECT_TRUE(level->helpPointsList.empty());
    StepSeconds(0.5f);
    EXPECT_TRUE(help->gameObject()->activeSelf());
    // the fade's end: inactive, and the board's hint check runs
    StepSeconds(0.1f);
    EXPECT_FALSE(help->gameObject()->activeSelf());
    EXPECT_EQ(board->hintCallCount(), 1);
}

// A cell listed again (the overlay shown twice) is raised once, and put back once.
TEST_F(HelpTest, ACellShownTwiceIsRaisedOnce) {
    Open(1);
    StepSeconds(2.4f);
    Node* cell = LiftedCells().front();
    Item* piece = cell->item();
    ASSERT_NE(piece, nullptr);
    auto* view = piece->gameObject()->GetComponentInChildren<engine::SpriteRenderer>();
    ASSERT_NE(view, nullptr);
    const int order = view->sortingOrder;
    StepToTutorial();
    engine::Ref<engine::GameObject> firstPicture = help->helpImage;
    help->Show();
    Step();
    EXPECT_EQ(view->sortingOrder, order + UINewbieHelp::kLift);
    EXPECT_FALSE(firstPicture) << "one picture at a time";
    EXPECT_TRUE(help->helpImage);
    help->Close(true);
    EXPECT_EQ(view->sortingOrder, order);
    EXPECT_EQ(view->sortingLayerName, "Default");
}

// The darkening sorts among the world's sprites: above the board's pieces, below lifted ones.
TEST_F(HelpTest, TheDarkeningSortsBetweenThePiecesAndTheLiftedCells) {
    Open(1);
    StepToTutorial();
    StepSeconds(0.55f);
    ASSERT_TRUE(help->mask);
    EXPECT_NEAR(help->mask->color.a, UINewbieHelp::kMaskAlpha, 1e-3f);
    const int ui = engine::SortingLayer::ValueOf("UI");
    EXPECT_GT(ui, engine::SortingLayer::ValueOf("Default"));
    bool found = false;
    for (const auto& e : engine::Canvas::CollectGraphics())
        if (e.graphic == help->mask.get()) {
            found = true;
            EXPECT_FALSE(e.overlay);
            EXPECT_EQ(e.sortLayer, ui);
            EXPECT_EQ(e.sortOrder, 30);
        }
    EXPECT_TRUE(found);
    auto* lifted = LiftedCells().front()->item()->gameObject()->GetComponentInChildren<engine::SpriteRenderer>();
    auto* plain = board->GetNode(6, 6)->item()->gameObject()->GetComponentInChildren<engine::SpriteRenderer>();
    EXPECT_EQ(engine::SortingLayer::ValueOf(lifted->sortingLayerName), ui);
    EXPECT_GT(lifted->sortingOrder, 30);
    EXPECT_LT(engine::SortingLayer::ValueOf(plain->sortingLayerName), ui);
}

// Two help points: the hand moves from the second point onto the first in 1 s, and again.
TEST_F(HelpTest, TwoPointsLoopTheHandFromTheSecondPointToTheFirst) {
    Open(1);
    level->helpPointsList = {{3, 4}, {2, 4}};
    StepToTutorial();
    engine::GameObject* hand = help->helpHand.get();
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_FALSE(help->helpHandSpineClick->activeSelf());
    const Vector3 a = board->GetNode(3, 4)->transform()->position(), b = board->GetNode(2, 4)->transform()->position();
    ExpectAt(hand, b, 0.1f);
    StepSeconds(0.5f);
    const Vector3 mid = hand->transform()->position();
    EXPECT_LT(mid.y, b.y - 0.05f);
    EXPECT_GT(mid.y, a.y + 0.05f);
    StepSeconds(0.47f);
    ExpectAt(hand, a, 0.15f);
    StepSeconds(0.1f);
    // restarted from the second point
    EXPECT_GT(hand->transform()->position().y, a.y + 0.3f);
    StepSeconds(2.0f);
    EXPECT_TRUE(hand->activeSelf());
}

// One help point: the touching hand on that cell, the moving hand hidden.
TEST_F(HelpTest, OnePointShowsTheTouchingHandOnItsCell) {
    Open(1);
    level->helpPointsList = {{3, 3}};
    StepToTutorial();
    ASSERT_TRUE(help->helpHandSpineClick);
    EXPECT_TRUE(help->helpHandSpineClick->activeSelf());
    EXPECT_FALSE(help->helpHand->activeSelf());
    ExpectAt(help->helpHandSpineClick.get(), board->GetNode(3, 3)->transform()->position());
    help->Close(true);
    EXPECT_FALSE(help->helpHandSpineClick->activeSelf());
}

// The picture lands 5 units above the highest lifted cell, at x 0, scaled by 2.4.
TEST_F(HelpTest, ThePictureSitsFiveAboveTheHighestLiftedCell) {
    Open(1);
    StepToTutorial();
    ASSERT_TRUE(help->helpImage);
    float top = -1e9f;
    for (Node* c : LiftedCells()) top = std::max(top, c->transform()->position().y);
    // it comes down from 7 above (the first frame of its move has run)
    ExpectAt(help->helpImage.get(), {0, top + 7, 0}, 0.25f);
    StepSeconds(0.55f);
    ExpectAt(help->helpImage.get(), {0, top + 5, 0});
    EXPECT_EQ(help->helpImage->name(), "help_01(Clone)");
    EXPECT_NEAR(help->helpImage->transform()->localScale().x, UINewbieHelp::kPictureScale, 1e-4f);
    EXPECT_EQ(help->helpImage->layer(), engine::LayerMask::NameToLayer("UI2"));
    auto* card = help->helpImage->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(card, nullptr);
    EXPECT_NEAR(card->color.a, 1, 1e-3f);
    // closing moves it up by 2 and fades it; the fade's end removes it
    help->Close(true);
    StepSeconds(0.52f);
    ASSERT_TRUE(help->helpImage);
    ExpectAt(help->helpImage.get(), {0, top + 7, 0});
    EXPECT_NEAR(card->color.a, 0, 1e-3f);
    StepSeconds(0.1f);
    EXPECT_FALSE(help->helpImage);
}

// With no cell to lift the picture goes just above the board's top edge, not to the lowest float.
TEST_F(HelpTest, WithNoLiftedCellThePictureSitsAboveTheTopRow) {
    Open(1);
    std::fill(level->helpScreen.begin(), level->helpScreen.end(), 0);
    StepToTutorial();
    StepSeconds(0.55f);
    ASSERT_TRUE(help->helpImage);
    EXPECT_NEAR(PictureBottom() - BoardTop(), UINewbieHelp::kPictureAboveBoard, 0.02f);
    EXPECT_EQ(help->LiftedRendererCount(), 0u);
}

// Level 3 lifts cells of its middle rows: 5 above them the picture would lie over the board's top
// row, so it rests just above the board instead; its second step (no cell lifted) too.
TEST_F(HelpTest, LevelThreesPicturesLeaveTheBoardsTopRowInView) {
    Open(3);
    StepToTutorial();
    StepSeconds(0.55f);
    ASSERT_TRUE(help->helpImage);
    EXPECT_GE(PictureBottom(), BoardTop() + UINewbieHelp::kPictureAboveBoard - 0.02f) << "the first picture";
    help->Close(false);
    help->setNextStep2();
    StepSeconds(1.6f);
    ASSERT_TRUE(help->helpImage);
    ASSERT_EQ(help->helpImage->name(), "help_03b(Clone)");
    EXPECT_GE(PictureBottom(), BoardTop() + UINewbieHelp::kPictureAboveBoard - 0.02f) << "the second picture";
}

// A two-step tutorial: the second picture shows 1 s after the first step closed, at step 2,
// with the second step's cells; the overlay stays active in between.
TEST_F(HelpTest, TheSecondStepShowsOneSecondAfterTheFirstClosed) {
    Open(3);
    ASSERT_TRUE(help->CheckMultiStep());
    StepToTutorial();
    engine::Ref<engine::GameObject> first = help->helpImage;
    ASSERT_TRUE(first);
    help->Close(false);
    help->setNextStep2();
    const float closed = engine::Time::time();
    StepSeconds(0.45f);
    EXPECT_EQ(help->iStepIndex, 1);
    StepSeconds(0.15f);
    EXPECT_FALSE(first);
    EXPECT_TRUE(help->gameObject()->activeSelf());
    EXPECT_EQ(help->iStepIndex, 2);
    EXPECT_FALSE(help->helpImage);
    while (!help->helpImage && engine::Time::time() - closed < 2) Step();
    ASSERT_TRUE(help->helpImage);
    EXPECT_NEAR(engine::Time::time() - closed, 1.0f, 0.05f);
    EXPECT_EQ(help->helpImage->name(), "help_03b(Clone)");
    EXPECT_EQ(help->iStepIndex, 2);
    EXPECT_EQ(level->helpPointsList, level->helpPointsList2);
    StepSeconds(0.55f);
    EXPECT_NEAR(help->mask->color.a, UINewbieHelp::kMaskAlpha, 1e-3f);
}

TEST_F(HelpTest, CheckMultiStepNeedsASecondPicture) {
    Open(1);
    struct Case {
        std::optional<std::string> image2;
        bool multi;
    };
    for (const Case& c : {Case{std::nullopt, false}, Case{std::string(), false}, Case{std::string("help_03b.png"), true}}) {
        level->helpImage2 = c.image2;
        EXPECT_EQ(help->CheckMultiStep(), c.multi) << (c.image2 ? *c.image2 : "(none)");
    }
}

// A booster tutorial gives one booster of its kind when the player has none, saved at once; with
// one or more owned it gives nothing.
TEST_F(HelpTest, ABoosterTutorialGivesOneBoosterOnlyWhenNoneIsOwned) {
    struct Case {
        int owned, after;
    };
    for (const Case& c : {Case{0, 1}, Case{2, 2}}) {
        Restart();
        DefineGameLayers();
        RegisterGameScenes(engine());
        Open(9);
        AddBoosterBar();
        GameDataManager::Instance->SetSingleBoosterCount(c.owned);
        StepToTutorial();
        EXPECT_EQ(GameDataManager::Instance->SingleBoosterCount(), c.after);
        EXPECT_TRUE(bar->inHelp);
        EXPECT_GT(buttons["BoosterSingle"]->refreshed, 0);
        Restart();
        engine::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
        EXPECT_EQ(GameDataManager::Instance->SingleBoosterCount(), c.after) << "saved";
    }
}

// The booster button is lifted to canvas order 31 with its particles, and put back when the
// booster is chosen; the tutorial's cell is lifted next, with the hand on it.
TEST_F(HelpTest, ABoosterTutorialLiftsItsButtonThenItsCell) {
    Open(9);
    AddBoosterBar();
    FakeBoosterItem* hammer = buttons["BoosterSingle"];
    auto* count = hammer->transform()->Find("Count")->gameObject()->GetComponent<engine::Canvas>();
    StepToTutorial();
    EXPECT_EQ(help->magicSortOrderAdd, 11);
    EXPECT_EQ(hammer->GetComponent<engine::Canvas>()->sortingOrder, 31);
    EXPECT_EQ(count->sortingOrder, 33);
    EXPECT_EQ(sparks["BoosterSingle"]->sortingOrder, 16);
    EXPECT_FALSE(hammer->effect->activeSelf());
    EXPECT_EQ(buttons["BoosterBomb"]->GetComponent<engine::Canvas>()->sortingOrder, 20);
    ASSERT_TRUE(help->helpImage);
    engine::Ref<engine::GameObject> picture = help->helpImage;
    // the hand pulses
    auto* handSprite = help->helpHand->GetComponentInChildren<engine::SpriteRenderer>(true);
    StepSeconds(0.4f);
    EXPECT_LT(handSprite->color.a, 0.9f);

    // the player presses the hammer: the bar moves the tutorial on
    bar->OnBoosterClick(hammer);
    EXPECT_FALSE(bar->inHelp);
    EXPECT_TRUE(help->clickedMagic);
    EXPECT_EQ(hammer->GetComponent<engine::Canvas>()->sortingOrder, 20);
    EXPECT_EQ(count->sortingOrder, 22);
    EXPECT_EQ(sparks["BoosterSingle"]->sortingOrder, 5);
    Node* cell = board->GetNode(level->helpMagicPoint.x, level->helpMagicPoint.y);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(help->hightlightGoList.size(), 1u);
    EXPECT_EQ(help->hightlightGoList.front().get(), cell->gameObject());
    auto* piece = cell->item()->gameObject()->GetComponentInChildren<engine::SpriteRenderer>();
    EXPECT_EQ(piece->sortingLayerName, "UI");
    ExpectAt(help->helpHand.get(), cell->transform()->position());
    StepSeconds(0.55f);
    EXPECT_FALSE(picture);
}

// The shipped tutorials' hands show a swap the board takes and that lines pieces up: dragging the
// piece under the hand's start onto its end spends the move, scores and ends the step.
class ShippedHands : public HelpTest, public ::testing::WithParamInterface<int> {
protected:
    void Drag(Node* from, Node* to) {
        const engine::CameraView view = engine::Camera::MainView();
        const Vector3 a = from->transform()->position(), b = to->transform()->position();
        const Vector3 sa = view.WorldToScreen(a), sb = view.WorldToScreen(a + (b - a) * 0.6f);
        engine::Input::QueueMouseMove({sa.x, sa.y});
        engine::Input::QueueMouseButton(0, true, {sa.x, sa.y});
        Step(1);
        engine::Input::QueueMouseMove({sb.x, sb.y});
        Step(2);
        engine::Input::QueueMouseButton(0, false, {sb.x, sb.y});
        Step(1);
    }
};

TEST_P(ShippedHands, TheHandsSwapMatches) {
    Open(GetParam());
    StepToTutorial();
    Step();
    const std::vector<CellPos> points = level->helpPointsList;
    ASSERT_GE(points.size(), 2u);
    Node* a = board->GetNode(points[0].x, points[0].y);
    Node* b = board->GetNode(points[1].x, points[1].y);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::abs(a->i - b->i) + std::abs(a->j - b->j), 1) << "the hand's two cells are neighbours";
    const int moves = board->MoveLeft();
    Drag(b, a);
    StepSeconds(1.5f);
    EXPECT_EQ(board->MoveLeft(), moves - 1) << "the swap was taken";
    EXPECT_GT(board->score(), 0) << "the swap lined pieces up";
    EXPECT_FALSE(help->helpHand->activeSelf());
    if (help->CheckMultiStep()) {
        StepSeconds(1.0f);
        EXPECT_EQ(help->iStepIndex, 2);
        EXPECT_TRUE(board->inNewbieHelp);
    } else {
        EXPECT_FALSE(board->inNewbieHelp);
        EXPECT_FALSE(help->gameObject()->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Tutorials, ShippedHands, ::testing::Values(1, 3));

// A piece still in the air when the level is won or lost lands: the board comes to rest. (A
// tutorial that steered the play could end a level with the last refill still falling.)
TEST_F(HelpTest, APieceFallingWhenTheLevelEndsStillLands) {
    for (GameState end : {GameState::GameWin, GameState::GameFailed}) {
        Open(2);
        StepSeconds(4);
        ASSERT_TRUE(board->IsBoardStill());
        Node* cell = board->GetNode(0, 3);
        Item* piece = cell->item();
        ASSERT_NE(piece, nullptr);
        const Vector3 home = cell->transform()->position();
        piece->transform()->SetPosition(home + Vector3(0, 2, 0));
        piece->SetTargetPosition(home);
        piece->dropping = true;
        board->DroppingItemList.emplace_back(piece);
        board->state = end;
        StepSeconds(2);
        EXPECT_FALSE(piece->dropping) << static_cast<int>(end);
        ExpectAt(piece->gameObject(), home);
        // the landing's scan comes due after the end and clears nothing
        StepSeconds(1);
        EXPECT_TRUE(board->IsBoardStill());
    }
}

// Level 9's booster tutorial played through: the hammer chosen, then a touch on the tutorial's
// cell closes the overlay and spends the hammer there; the cell goes back below the darkening.
TEST_F(HelpTest, TheHammerTutorialEndsWithTheHammerOnItsCell) {
    Open(9);
    AddBoosterBar();
    GameDataManager::Instance->SetSingleBoosterCount(0);
    StepToTutorial();
    ASSERT_EQ(GameDataManager::Instance->SingleBoosterCount(), 1);
    bar->OnBoosterClick(buttons["BoosterSingle"]);
    ASSERT_EQ(bar->boosterType, BoosterType::SingleDestroy);
    Node* cell = board->GetNode(level->helpMagicPoint.x, level->helpMagicPoint.y);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->item(), nullptr);
    engine::Ref<engine::SpriteRenderer> view(cell->item()->gameObject()->GetComponentInChildren<engine::SpriteRenderer>());
    ASSERT_TRUE(view);
    ASSERT_EQ(view->sortingLayerName, "UI");
    const int raisedOrder = view->sortingOrder;
    StepSeconds(0.6f);
    const Vector3 s = engine::Camera::MainView().WorldToScreen(cell->transform()->position());
    engine::Input::QueueMouseMove({s.x, s.y});
    engine::Input::QueueMouseButton(0, true, {s.x, s.y});
    Step(1);
    EXPECT_FALSE(board->inNewbieHelp);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->sortingOrder, raisedOrder - UINewbieHelp::kLift);
    engine::Input::QueueMouseButton(0, false, {s.x, s.y});
    Step(1);
    StepSeconds(3);
    EXPECT_EQ(GameDataManager::Instance->SingleBoosterCount(), 0) << "the hammer was spent";
    EXPECT_EQ(bar->boosterType, BoosterType::None);
    EXPECT_FALSE(help->gameObject()->activeSelf());
}
