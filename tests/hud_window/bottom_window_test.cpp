// The bar under the board in the real window (Xvfb in CI): the charge meter drawn partly filled
// and the gift box on its spot, and a level whose swap charges the meter while the cascade runs.
// Screenshots are kept under the build folder's "screenshots".
#include "HudWindowFixture.h"

#include "board/controller/Board.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "data/level/LevelLoader.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "foundation/util/Util.h"
#include "screens/level/ComboActionController.h"
#include "screens/level/GiftBox.h"
#include "screens/level/UIBottom.h"
#include "screens/level/UITipWord.h"
#include "screens/panels/PanelKit.h"

#include <SDL.h>

#include <cmath>
#include <numbers>

using namespace engine;

namespace {
using testsupport::Rgb;

// Colours of the art (tools/make_hud_bottom_art.py, tools/make_board_art.py).
constexpr Rgb kRingFirst{0xd5, 0x5e, 0x00};   // the ring's first sixth, clockwise from the top
constexpr Rgb kRingFifth{0xcc, 0x79, 0xa7};   // its fifth sixth, on the left
constexpr Rgb kGiftRed{0xe6, 0x39, 0x46};
constexpr Rgb kCompleteGreen{0x5c, 0xd6, 0x5c};  // the letters of "word_complete"
constexpr Rgb kGreatOrange{0xe0, 0x50, 0x2a};    // the letters of the praise "great"

bool Near(Rgb a, Rgb b, int tolerance) { return testsupport::NearColour(a, b, tolerance); }

class BottomWindowTest : public testsupport::LevelWindowFixture {
protected:
    void Play(int level) {
        ASSERT_TRUE(LevelLoader::Instance->LoadLevel(level, false));
        SceneManager::LoadScene("Play");
        Frames(3);
        ASSERT_TRUE(Board::Instance);
        board = Board::Instance.get();
        bar = panelkit::FindInScene<UIBottom>();
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->imageMagicToolProgress, nullptr);
    }
    // A window pixel (from the top left) of a screen point (y up).
    Rgb ScreenPixel(Vector3 s) {
        return At(static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(Camera::MainView().screenHeight - s.y)));
    }
    // The meter's centre on the screen (y up) and, in screen pixels, the radius of the ring's
    // outer half (its light line runs along the middle).
    void MeterOnScreen(Vector3& centre, float& radius) {
        GameObject* fill = bar->imageMagicToolProgress->gameObject();
        Canvas* canvas = bar->imageMagicToolProgress->canvas()->rootCanvas();
        centre = canvas->WorldToScreen(Util::GetUIItemPosition(fill));
        radius = 47.0f / 110.0f * bar->imageMagicToolProgress->rectTransform()->rect().width * canvas->scaleFactor();
    }
    // The ring's pixel `degrees` clockwise from the top.
    Rgb RingAt(float degrees) {
        Vector3 c;
        float r = 0;
        MeterOnScreen(c, r);
        const float a = degrees * std::numbers::pi_v<float> / 180;
        return ScreenPixel({c.x + r * std::sin(a), c.y + r * std::cos(a), 0});
    }
    // How many pixels of the square of half-side `half` around a screen point are near `colour`.
    int CountNear(Vector3 centre, int half, Rgb colour, int tolerance) {
        int n = 0;
        const int cx = static_cast<int>(centre.x), cy = static_cast<int>(Camera::MainView().screenHeight - centre.y);
        for (int y = cy - half; y <= cy + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x) n += Near(At(x, y), colour, tolerance);
        return n;
    }

    Board* board = nullptr;
    UIBottom* bar = nullptr;
};

TEST_F(BottomWindowTest, TheBarDrawsTheMeterPartlyFilledAndTheGiftBoxOnItsSpot) {
    Play(2);
    board->CancelInvoke("StartGame");
    bar->magicToolProgressFillAmountAdd = 0.4f;
    board->generatedGiftbox = true;
    board->StartCoroutine(board->GenerateGiftBoxCoroutine(board->transform()->position()));
    ASSERT_TRUE(FramesUntil([&] { return bar->magicToolProgressFillAmountAdd <= 0; }, 2));
    Frames(90);  // the box's flight to its spot
    Save("hud_bottom_bar.png");
    EXPECT_NEAR(bar->imageMagicToolProgress->fillAmount, 0.4f, 1e-4f);
    // Clockwise from the top: filled up to 0.4 of the round, the plate beyond it.
    EXPECT_TRUE(Near(RingAt(30), kRingFirst, 40)) << "the ring's start is drawn";
    EXPECT_FALSE(Near(RingAt(250), kRingFifth, 40)) << "the ring past the fill is not";
    // The fill is drawn, not just the plate: the same place shows the ring when the meter is full.
    bar->imageMagicToolProgress->fillAmount = 0.999f;
    Frames(1);
    EXPECT_TRUE(Near(RingAt(250), kRingFifth, 40));
    bar->imageMagicToolProgress->fillAmount = 0.4f;
    Frames(1);

    // The box stands on the gift box spot at the right, the button usable for it.
    ASSERT_TRUE(bar->giftBox);
    EXPECT_TRUE(bar->btnGiftbox->interactable());
    Canvas* canvas = bar->imageMagicToolProgress->canvas()->rootCanvas();
    const Vector3 spot = canvas->WorldToScreen(Util::GetUIItemPosition(bar->btnGiftbox->gameObject()));
    EXPECT_GT(spot.x, 415);
    EXPECT_GT(CountNear(spot, 40, kGiftRed, 40), 600) << "the red box over its spot";
    EXPECT_EQ(CountNear(spot, 40, kRingFirst, 12), 0);
}

// A swap that makes a run of four charges the meter: the flight of its points lands on the meter
// while the board is still busy, and the ring's start gets drawn.
TEST_F(BottomWindowTest, ASwapInTheWindowChargesTheMeterMidCascade) {
    Random::InitState(11);
    Play(2);
    board->CancelInvoke("StartGame");
    board->MagicChargeNeed = 100;  // a run of four (16 points) fills a sixth of the round
    Node* run[3] = {board->GetNode(4, 1), board->GetNode(4, 2), board->GetNode(4, 3)};
    Node* mover = board->GetNode(5, 4);
    Node* target = board->GetNode(4, 4);
    for (Node* n : run) ASSERT_TRUE(n && n->item());
    ASSERT_TRUE(mover && mover->item() && target && target->item());
    const int c = target->item()->color == 1 ? 2 : 1;
    for (Node* n : run) n->item()->ChangeColor(c);
    mover->item()->ChangeColor(c);
    Frames(3);
    EXPECT_FALSE(Near(RingAt(20), kRingFirst, 40)) << "an empty meter before the swap";

    DragOntoUpperNeighbour(*board, *mover);
    // The points fly for a second, then the meter grows toward them.
    ASSERT_TRUE(FramesUntil([&] { return bar->imageMagicToolProgress->fillAmount > 0.1f; }, 4))
        << "the run's points reached the meter";
    Save("hud_bottom_charge.png");
    EXPECT_TRUE(Near(RingAt(20), kRingFirst, 40)) << "the ring's start is drawn";
    EXPECT_TRUE(bar->effectCenter->activeInHierarchy()) << "the turning glow came with the first charge";
}

// The big word and a praise drawn over the board, each in its own colour, at the middle.
TEST_F(BottomWindowTest, TheWordAndThePraiseAreDrawnOverTheBoard) {
    Play(2);
    board->CancelInvoke("StartGame");
    auto* word = dynamic_cast<UITipWord*>(board->tipWordUI.get());
    auto* praise = dynamic_cast<ComboActionController*>(board->scriptComboAction.get());
    ASSERT_TRUE(word && praise);
    Frames(180);  // the level's target popup has slid away (it draws over the middle)
    const Vector3 middle{270, 480, 0};
    EXPECT_LT(CountNear(middle, 150, kCompleteGreen, 30), 50);
    word->Show("Textures/word/word_complete", 0);
    Frames(60);
    Save("hud_bottom_word.png");
    EXPECT_GT(CountNear(middle, 150, kCompleteGreen, 30), 1500) << "the word's letters";
    Frames(90);
    EXPECT_LT(CountNear(middle, 150, kCompleteGreen, 30), 50) << "gone after its show";

    EXPECT_LT(CountNear({270, 540, 0}, 120, kGreatOrange, 30), 50);
    praise->runComboAction(static_cast<int>(ComboType::COMBO_3));
    Frames(30);
    Save("hud_bottom_praise.png");
    EXPECT_GT(CountNear({270, 540, 0}, 120, kGreatOrange, 30), 1000) << "the praise's letters";
    Frames(90);
    EXPECT_LT(CountNear({270, 540, 0}, 120, kGreatOrange, 30), 50) << "it faded away";
}

} // namespace
