// Level 1's tutorial in the real window (Xvfb in CI): the board darkens, the cells of the shown
// swap stay bright above the darkening, the hand and the help card draw over it. Checked by the
// pixels of the frame; a screenshot is kept in the build folder's "screenshots".
#include "HudWindowFixture.h"

#include "board/controller/Board.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "data/level/LevelLoader.h"
#include "screens/level/UINewbieHelp.h"

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"

#include <functional>

using namespace engine;

namespace {
using testsupport::Rgb;

constexpr Rgb kCream{0xff, 0xf4, 0xe0};

int Brightness(Rgb c) { return c.r + c.g + c.b; }

class HelpWindowTest : public testsupport::LevelWindowFixture {
protected:
    // The last frame's pixel at a world point.
    Rgb AtWorld(Vector3 w) {
        CameraView view = Camera::MainView();
        Vector3 s = view.WorldToScreen(w);
        return At(static_cast<int>(s.x), static_cast<int>(view.screenHeight - s.y));
    }
};

TEST_F(HelpWindowTest, LevelOnesTutorialDarkensTheBoardAndLiftsTheSwap) {
    ASSERT_TRUE(LevelLoader::Instance->LoadLevel(1, false));
    SceneManager::LoadScene("Play");
    Frames(3);
    Board* board = Board::Instance.get();
    ASSERT_NE(board, nullptr);
    auto* help = dynamic_cast<UINewbieHelp*>(board->newbieHelpUI.get());
    ASSERT_NE(help, nullptr);
    LevelLoader* level = LevelLoader::Instance.get();
    const std::vector<CellPos> points = level->helpPointsList;
    ASSERT_GE(points.size(), 2u);
    Node* shownTo = board->GetNode(points[0].x, points[0].y);
    Node* plain = board->GetNode(6, 0);
    // One lifted cell the hand does not pass over, and one cell that is not lifted.
    Node* lifted = board->GetNode(3, 2);
    ASSERT_GT(level->helpScreen[static_cast<size_t>(level->Order(3, 2))], 0);
    ASSERT_EQ(level->helpScreen[static_cast<size_t>(level->Order(6, 0))], 0);

    ASSERT_TRUE(FramesUntil([&] { return engine::Time::time() > 2.4f; }, 4));
    Frames(1);
    const Rgb liftedBefore = AtWorld(lifted->transform()->position());
    const Rgb plainBefore = AtWorld(plain->transform()->position());
    ASSERT_GT(Brightness(plainBefore), 150) << "the piece is drawn before the tutorial";

    ASSERT_TRUE(FramesUntil([&] { return board->inNewbieHelp; }, 2));
    // the darkening has faded in; the hand is on its way from the second point to the first
    Frames(40);
    Save("help_level1.png");
    const Rgb plainDuring = AtWorld(plain->transform()->position());
    const Rgb liftedDuring = AtWorld(lifted->transform()->position());
    EXPECT_LT(Brightness(plainDuring), Brightness(plainBefore) / 3) << "the board is darkened";
    EXPECT_TRUE(testsupport::NearColour(liftedDuring, liftedBefore, 16)) << "the lifted cell stays bright";
    // the hand: white on its palm, down and right of its fingertip
    ASSERT_TRUE(help->helpHand && help->helpHand->activeSelf());
    const Vector3 tip = help->helpHand->transform()->position();
    const Rgb palm = AtWorld(tip + Vector3(0.4f, -0.55f, 0));
    EXPECT_GT(palm.r, 215);
    EXPECT_GT(palm.g, 215);
    EXPECT_GT(palm.b, 215);
    EXPECT_LT(tip.y, board->GetNode(points[1].x, points[1].y)->transform()->position().y);
    EXPECT_GT(tip.y, shownTo->transform()->position().y);
    // the help card over the darkening: cream left of its picture, near its lower edge
    ASSERT_TRUE(help->helpImage);
    const Vector3 card = help->helpImage->transform()->position();
    EXPECT_TRUE(testsupport::NearColour(AtWorld(card + Vector3(-4.2f, -0.6f, 0)), kCream, 24));

    // closed: the board is bright again
    help->Close(true);
    board->inNewbieHelp = false;
    Frames(45);
    EXPECT_FALSE(help->gameObject()->activeSelf());
    EXPECT_TRUE(testsupport::NearColour(AtWorld(plain->transform()->position()), plainBefore, 16));
    EXPECT_TRUE(testsupport::NearColour(AtWorld(lifted->transform()->position()), liftedBefore, 16));
}

} // namespace
