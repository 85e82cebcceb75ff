// The hint's shake on the pieces' animator, the ways out of it (a swap, a swap that goes back, a
// fall, a destruction, the hint pushed back) and the tutorial's camera.
#include "board/BoardFixture.h"

#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace boardtest {
namespace {

using K = ItemType;

// A 7 x 7 board of the colours 3..6 with no move but one: the 1s at (3,1), (3,2) and (4,3); the
// hint names (4,3), (3,2), (3,1).
std::vector<std::string> OneHint() {
    // Colours follow (i + j) mod 4, so row 3 starts as 6345634 and row 4 as 3456345. With the 1s
    // written in they read 6115634 and 3451345, and lifting the 1 at (4,3) to (3,3) lines up
    // columns 1 to 3.
    std::vector<std::string> rows;
    for (int i = 0; i < 7; ++i) {
        std::string r;
        for (int j = 0; j < 7; ++j) r += static_cast<char>('3' + (i + j) % 4);
        rows.push_back(r);
    }
    rows[3][1] = rows[3][2] = rows[4][3] = '1';
    return rows;
}

// Reads the picture child's own scale, so the piece needs such a child. The piece's scale is
// checked apart from it.
float PictureScale(const Item* p) { return p->ChildSpriteGameObject()->transform()->localScale().x; }

// A piece without an animator gives "(none)", so a comparison with a state name fails readably and
// no null is followed.
std::string StateOf(const Item* p) { return p->m_Animator ? p->m_Animator->GetCurrentAnimatorStateInfo().name : "(none)"; }

class HintShakeTest : public BoardTest {
protected:
    // A fatal failure here keeps the test body from running, so the tests may use the board
    // without checking it again.
    void SetUp() override {
        BoardTest::SetUp();
        ASSERT_TRUE(BuildGrid(OneHint(), "", "", 6));
        NoRefill(board);
    }
    // Steps until every hint piece shakes.
    bool Shaking() {
        return StepUntil(
            [&] {
                // The emptiness check matters: all_of is true for an empty list, so without it the
                // wait would end before there is a hint.
                return !board->hintItems.empty() &&
                       std::all_of(board->hintItems.begin(), board->hintItems.end(), [](auto& p) { return p && p->InHintShake(); });
            },
            12);
    }
    // Looks through the cell, so the answer changes once pieces move. Tests that swap or drop a
    // piece take its pointer first.
    Item* At(int i, int j) const { return Cell(i, j)->item(); }
    // A copy in the hint's order. It keeps naming the same pieces after the board changes its own
    // list, but the raw pointers do not keep them alive.
    std::vector<Item*> Hinted() const {
        std::vector<Item*> out;
        for (auto& p : board->hintItems) out.push_back(p.get());
        return out;
    }
};

TEST(HintShakeController, ThePiecesControllerHasARestingStateAndAShakeThatEndsAtRest) {
    auto c = engine::AnimatorController::Load(Item::kAnimatorController);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->defaultState, "Idle");
    ASSERT_TRUE(c->states.count("Idle"));
    ASSERT_TRUE(c->states.count("HintShake"));
    EXPECT_TRUE(c->states.at("Idle")->tracks.empty()) << "at rest the animator leaves the picture to the tweens";
    const auto& shake = *c->states.at("HintShake");
    ASSERT_FALSE(shake.tracks.empty());
    for (const auto& tr : shake.tracks) {
        EXPECT_EQ(tr.property, "scale");
        EXPECT_FALSE(tr.path.empty()) << "the shake moves a picture child, not the piece";
        // The first and last keys are both 1, so the shake enters and leaves at the resting scale
        // without a jump.
        EXPECT_FLOAT_EQ(tr.keys.front().value[0], 1);
        EXPECT_FLOAT_EQ(tr.keys.back().value[0], 1);
    }
}

TEST_F(HintShakeTest, TheHintGivesEachHintPieceTheControllerAndShakesItsPictureOnly) {
    ASSERT_TRUE(Shaking());
    ASSERT_EQ(Hinted(), (std::vector<Item*>{At(4, 3), At(3, 2), At(3, 1)}));
    const auto controller = engine::AnimatorController::Load(Item::kAnimatorController);
    for (Item* p : Hinted()) {
        ASSERT_TRUE(p->m_Animator);
        EXPECT_EQ(p->m_Animator.get(), p->GetComponent<engine::Animator>());
        // The comparison relies on Load giving equal handles for the same path, so pieces share
        // one controller.
        EXPECT_EQ(p->m_Animator->runtimeAnimatorController, controller);
    }
    EXPECT_FALSE(At(0, 0)->m_Animator) << "a piece the hint does not name gets no animator";
    // Sent again every frame, the shake still runs: the picture's scale moves, the piece's does not.
    Item* p = At(4, 3);
    // Both extremes start at the resting scale, so the two limits below hold only if some frame
    // really grew past 1.05 and some frame shrank under 0.95.
    float lo = 1, hi = 1;
    for (int k = 0; k < 60; ++k) {
        Step(1);
        lo = std::min(lo, PictureScale(p));
        hi = std::max(hi, PictureScale(p));
        EXPECT_FLOAT_EQ(p->transform()->localScale().x, 1);
    }
    EXPECT_GT(hi, 1.05f);
    EXPECT_LT(lo, 0.95f);
    EXPECT_EQ(StateOf(p), "HintShake");
}

TEST_F(HintShakeTest, ARainbowsAnimationShakesLikeAPicture) {
    // The colour move of the board is still there, so the check of the front piece also shows that
    // the rainbow's hint goes ahead of a colour hint.
    Item* rainbow = Place(0, 0, K::CookieRainbow);
    ASSERT_TRUE(rainbow->ChildSpriteGameObject());
    ASSERT_TRUE(Shaking());
    ASSERT_EQ(board->hintItems.front().get(), rainbow) << "the rainbow's hint comes first";
    float hi = 1;
    for (int k = 0; k < 40; ++k) {
        Step(1);
        hi = std::max(hi, PictureScale(rainbow));
    }
    EXPECT_GT(hi, 1.05f);
}

TEST_F(HintShakeTest, AHintPushedBackEndsTheShakeWithThePictureAtItsOwnScale) {
    ASSERT_TRUE(Shaking());
    Step(7);  // mid-shake
    const auto hinted = Hinted();
    // Guards the test itself: if the picture happened to be at scale 1 on this frame, finding 1
    // later would prove nothing.
    ASSERT_NE(PictureScale(hinted[0]), 1.0f);
    board->SetNextHintTime();
    // The long wait also shows that no later frame sends the shake again once the hint is pushed
    // back.
    StepSeconds(1);
    for (Item* p : hinted) {
        EXPECT_EQ(StateOf(p), "Idle");
        EXPECT_FLOAT_EQ(PictureScale(p), 1);
        EXPECT_FLOAT_EQ(p->transform()->localScale().y, 1);
    }
}

TEST_F(HintShakeTest, ASwapSendsBothPiecesToIdleAndLeavesThePicturesAtTheirScale) {
    ASSERT_TRUE(Shaking());
    Step(5);
    Item* mover = At(4, 3);
    Item* partner = At(3, 3);
    // The hint does not name (3,3), so its piece has no animator yet. Without this call
    // StateOf(partner) would give "(none)" and the check for Idle would fail.
    partner->EnsureAnimator();
    ASSERT_NE(PictureScale(mover), 1.0f);
    board->SetNextHintTime();  // as the press that starts the drag does
    // The swap is prepared by hand: swapItem and neighborNode must name the same place, the
    // partner and the cell it lies on, before Swap runs.
    mover->swapItem = partner;
    mover->neighborNode = Cell(3, 3);
    mover->Swap();
    // No frame is stepped between Swap and these checks, so Swap itself must stop the shake and
    // put the scale back.
    EXPECT_EQ(StateOf(mover), "Idle");
    EXPECT_EQ(StateOf(partner), "Idle");
    EXPECT_FLOAT_EQ(PictureScale(mover), 1);
    for (Item* p : Hinted()) EXPECT_FALSE(p->InHintShake()) << "the swap puts the whole hint away";
    Step(4);
    EXPECT_FLOAT_EQ(PictureScale(mover), 1) << "nothing shakes it during the swap";
}

TEST_F(HintShakeTest, ASwapThatGoesBackStopsBothAnimatorsAndTheHintShakesAgainLater) {
    ASSERT_TRUE(Shaking());
    Step(5);
    // Two pieces of one colour: nothing lines up, the swap goes back.
    Item* a = At(3, 1);
    Item* b = At(3, 2);
    board->SetNextHintTime();
    a->swapItem = b;
    a->neighborNode = Cell(3, 2);
    a->Swap();
    ASSERT_TRUE(StepUntil([&] { return !a->swapping && !b->swapping && a->swapTweenDone; }, 2));
    EXPECT_EQ(Cell(3, 1)->item(), a) << "the swap went back";
    for (Item* p : {a, b}) {
        ASSERT_TRUE(p->m_Animator);
        // Here the animator is switched off, while the swap above that makes a line is checked for
        // the Idle state. The component stays on the piece, so a later hint can switch it on
        // again.
        EXPECT_FALSE(p->m_Animator->enabled());
        EXPECT_FLOAT_EQ(PictureScale(p), 1);
    }
    // Stopped is not gone: the next hint shakes them again.
    ASSERT_TRUE(StepUntil([&] { return a->InHintShake(); }, 12));
    EXPECT_TRUE(a->m_Animator->enabled());
}

TEST_F(HintShakeTest, AFallSendsTheShakingPieceToIdle) {
    ASSERT_TRUE(Shaking());
    Step(5);
    Item* p = At(3, 1);
    // Clearing the cell right below gives the piece somewhere to fall. FillDown is then checked
    // without a step, so the change to Idle belongs to the start of the fall.
    Empty(4, 1);
    p->FillDown();
    EXPECT_EQ(StateOf(p), "Idle");
    EXPECT_FLOAT_EQ(PictureScale(p), 1);
    EXPECT_TRUE(p->dropping);
}

TEST_F(HintShakeTest, APieceDestroyedMidShakeShrinksAsItWould) {
    ASSERT_TRUE(Shaking());
    Step(5);
    Item* p = At(4, 3);
    // Taken before the destruction starts, because the picture is followed through the shrink. The
    // Ref can be tested later to see whether the object still exists.
    engine::Ref<engine::GameObject> picture(p->ChildSpriteGameObject());
    p->DestroyByCombine(p->transform()->position(), false);
    EXPECT_FALSE(p->InHintShake());
    EXPECT_FLOAT_EQ(picture->transform()->localScale().x, 1) << "the shrink starts from the picture's own scale";
    Step(2);
    EXPECT_FALSE(p->InHintShake()) << "the hint, sent again, leaves a piece on its way out alone";
    // The shrink of the picture is not overwritten by the shake.
    StepSeconds(p->destroyTime * 0.8f);
    ASSERT_TRUE(picture);
    EXPECT_LT(picture->transform()->localScale().x, 0.35f);
}

TEST_F(HintShakeTest, TheLayerStepGivesTheNewPieceTheController) {
    Node* cell = Cell(0, 0);
    Empty(0, 0);
    cell->InstantiateItem(K::Chocolate, 0, 1);
    Item* p = cell->item();
    ASSERT_TRUE(p);
    // No hint has named this piece, so the animator must come from InstantiateItem. An ordinary
    // piece of the grid has none until it is hinted.
    ASSERT_TRUE(p->m_Animator);
    EXPECT_EQ(p->m_Animator->runtimeAnimatorController, engine::AnimatorController::Load(Item::kAnimatorController));
    Step(1);
    EXPECT_EQ(StateOf(p), "Idle");
    EXPECT_FLOAT_EQ(p->transform()->localScale().x, 1);
}

// --- the tutorial's camera ---

class UICameraTest : public BoardTest {
protected:
    // A second camera looking one cell pitch to the right of the main one, so that one screen point
    // lies over different pieces through the two.
    engine::Camera* ShiftedCamera() {
        engine::Camera* main = engine::Camera::main();
        auto* go = engine::GameObject::Create("TutorialCamera");
        auto* cam = go->AddComponent<engine::Camera>();
        // The cell size is in the board's local units. The board's world scale turns it into the
        // distance between neighbouring cells in the world.
        const float pitch = board->nodeSize * board->transform()->lossyScale().x;
        if (main) {
            // Both cameras need the same zoom, or the shift would not be one cell everywhere on
            // the screen. A point over (2,2) in the main view then lies over (2,3) in this one.
            cam->orthographicSize = main->orthographicSize;
            go->transform()->SetPosition(main->transform()->position() + engine::Vector3(pitch, 0, 0));
        } else {
            go->transform()->SetPosition({pitch, 0, -10});
        }
        cam->SetEnabled(false);  // not the one the frame is drawn with
        return cam;
    }
    void PressAt(engine::Vector3 screen) {
        // The move is queued ahead of the button, so the press lands at the new place. The button
        // is not released, which leaves a drag that has begun in progress.
        engine::Input::QueueMouseMove({screen.x, screen.y});
        engine::Input::QueueMouseButton(0, true, {screen.x, screen.y});
        Step(1);
    }
};

TEST_F(UICameraTest, TheBoardTakesTheMainCameraWhenTheSceneSetsNone) {
    ASSERT_TRUE(BuildGrid(kLatinRows, "", "", 6));
    EXPECT_EQ(board->uiCamera.get(), engine::Camera::main());
}

TEST_F(UICameraTest, TheTutorialPicksThroughTheBoardsUICamera) {
    ASSERT_TRUE(BuildGrid(kLatinRows, "", "", 6));
    NoRefill(board);
    engine::Camera* cam = ShiftedCamera();
    board->uiCamera = cam;
    level()->hasHelp = true;
    board->inNewbieHelp = true;
    help->iStepIndex = 1;
    // The step allows only (2,3), the cell seen through the shifted camera. Picking through the
    // main camera would find (2,2) and start no drag on the expected piece.
    level()->helpPointsList = {{2, 3}};
    // The screen point of (2,2) through the main camera is (2,3) through the shifted one.
    const engine::Vector3 screen = engine::Camera::MainView().WorldToScreen(Cell(2, 2)->transform()->position());
    PressAt(screen);
    EXPECT_EQ(board->PickItemThroughUICamera(), Cell(2, 3)->item());
    EXPECT_TRUE(Cell(2, 3)->item()->drag) << "the tutorial's drag starts on the piece under its camera";
    EXPECT_EQ(board->PickAt(screen), Cell(2, 2)->item()->gameObject()) << "the rest of the frame picks through the main camera";
}

} // namespace
} // namespace boardtest
