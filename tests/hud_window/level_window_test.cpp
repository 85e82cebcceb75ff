// A level with its whole interface in the real window (Xvfb in CI): level 16 once its target popup
// has gone, every bar checked by pixels where it stands, then one swap through the window and the
// bars following the board. Screenshots are kept under the build folder's "screenshots".
#include "HudWindowFixture.h"

#include "board/controller/Board.h"
#include "board/controller/Booster.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "data/level/LevelLoader.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/level/UIBoosterItem.h"
#include "screens/level/UIBottom.h"
#include "screens/level/UITarget.h"
#include "screens/level/UITop.h"

#include <string>
#include <vector>

using namespace engine;

namespace {
using testsupport::Rgb;
using testsupport::hud::Near;

// Colours of the art (tools/make_hud_top_art.py, make_hud_target_art.py, make_hud_boost_art.py).
using testsupport::hud::kBarBlue;
using testsupport::hud::kTrack;
constexpr Rgb kTargetPlate{0xff, 0xf4, 0xe0};
constexpr Rgb kSlot{0x4f, 0xa3, 0xdc};

class LevelWindowTest : public testsupport::LevelWindowFixture {
protected:
    // The window rectangle of an interface object: left, top (from the window's top), size.
    struct Box {
        int x = 0, y = 0, w = 0, h = 0;
    };
    static Box BoxOf(const Component* c) {
        auto* rt = dynamic_cast<const RectTransform*>(c->transform());
        if (!rt) return {};
        const Rect r = ScreenRectOf(rt, nullptr);
        return {static_cast<int>(r.x), static_cast<int>(960 - r.y - r.height), static_cast<int>(r.width), static_cast<int>(r.height)};
    }
    std::vector<Rgb> PixelsIn(const Box& b) {
        std::vector<Rgb> out;
        for (int y = b.y; y < b.y + b.h; ++y)
            for (int x = b.x; x < b.x + b.w; ++x) out.push_back(At(x, y));
        return out;
    }
    // Pixels of a box far from `ground`: the ink of what is drawn on it.
    int Ink(const Box& b, Rgb ground) {
        int n = 0;
        for (Rgb p : PixelsIn(b)) n += !testsupport::NearColour(p, ground, 60);
        return n;
    }
    static int Changed(const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
        int n = 0;
        for (size_t k = 0; k < a.size() && k < b.size(); ++k) n += !testsupport::NearColour(a[k], b[k], 30);
        return n;
    }
};

} // namespace

TEST_F(LevelWindowTest, LevelSixteensInterfaceIsDrawnAndFollowsASwapMadeInTheWindow) {
    Random::InitState(11);
    ASSERT_TRUE(LevelLoader::Instance->LoadLevel(16, false));
    SceneManager::LoadScene("Play");
    Frames(200);  // the level has started and its target popup has gone
    ASSERT_TRUE(Board::Instance);
    Board* board = Board::Instance.get();
    Save("level16_interface.png");

    // The top bar: its background, the level's name and the moves, the empty score bar.
    auto* top = FindObjectOfType<UITop>();
    ASSERT_TRUE(top && top->textLevel && top->textMoves && top->progressBarScore);
    EXPECT_TRUE(Near(At(4, 60), kBarBlue)) << "the bar's background";
    EXPECT_EQ(top->textLevel->text, "Level 16");
    EXPECT_EQ(top->textMoves->text, std::to_string(LevelLoader::Instance->moves));
    const Box level = BoxOf(top->textLevel.get()), moves = BoxOf(top->textMoves.get());
    EXPECT_GT(Ink(level, kBarBlue), 40) << "the level's name is drawn";
    EXPECT_GT(Ink(moves, kBarBlue), 20) << "the moves are drawn";
    EXPECT_LT(level.y + level.h, 160);
    EXPECT_TRUE(Near(At(240, 128), kTrack)) << "the empty score bar";

    // The target list: one row per target, each on its plate in the top strip.
    auto* targets = dynamic_cast<UITarget*>(board->targetUI.get());
    ASSERT_NE(targets, nullptr);
    const size_t rows = LevelLoader::Instance->gameTargetData.size();
    ASSERT_GT(rows, 0u);
    ASSERT_EQ(targets->targetItems.size(), rows);
    for (size_t r = 0; r < rows; ++r) {
        SCOPED_TRACE(r);
        ASSERT_TRUE(targets->targetItems[r]);
        const Box row = BoxOf(targets->targetItems[r]->transform());
        EXPECT_LT(row.y + row.h, 160) << "in the top strip";
        int plate = 0;
        for (Rgb p : PixelsIn(row)) plate += Near(p, kTargetPlate, 16);
        EXPECT_GT(plate, 30) << "the row's plate";
    }

    // The bottom bar: the charge meter and the gift box spot drawn below the board.
    auto* bottom = FindObjectOfType<UIBottom>();
    ASSERT_TRUE(bottom && bottom->imageMagicToolProgress && bottom->btnGiftbox);
    const Box meter = BoxOf(bottom->imageMagicToolProgress.get());
    const Box spot = BoxOf(bottom->btnGiftbox.get());
    for (const Box& b : {meter, spot}) {
        EXPECT_GT(b.y, 790 - 170) << "below the board";
        EXPECT_LT(b.y + b.h, 960 - 50 + 1) << "above the banner strip";
        EXPECT_GT(Ink(b, Rgb{0, 0, 0}), b.w * b.h / 4) << "drawn";
    }
    EXPECT_GT(spot.x, meter.x + meter.w / 2) << "the spot right of the meter";

    // The three booster buttons: all usable on level 16.
    ASSERT_TRUE(board->boosterUI);
    for (const char* name : {"BoosterSingle", "BoosterBomb", "BoosterSame"}) {
        SCOPED_TRACE(name);
        Transform* child = board->boosterUI->transform()->Find(name);
        ASSERT_NE(child, nullptr);
        auto* item = child->gameObject()->GetComponent<UIBoosterItem>();
        ASSERT_TRUE(item && item->btnBoost);
        const Box face = BoxOf(item->btnBoost.get());
        EXPECT_TRUE(Near(At(face.x + face.w / 2 - 34, face.y + face.h / 2 + 11), kSlot)) << "an unlocked slot";
        EXPECT_LT(face.y + face.h, 960 - 50 + 1);
    }

    // One swap, dragged in the window: three of a colour lined up in row 4.
    Node* mover = LineUpThreeForAnUpwardSwap(*board);
    ASSERT_NE(mover, nullptr);
    Frames(3);
    const int movesBefore = board->MoveLeft();
    const std::vector<Rgb> movesPixels = PixelsIn(moves);
    // The score's text where the bar has one, and the score bar.
    std::vector<Box> score{BoxOf(top->progressBarScore.get())};
    if (top->textScore) score.push_back(BoxOf(top->textScore.get()));
    std::vector<std::vector<Rgb>> scoreBefore;
    for (const Box& s : score) scoreBefore.push_back(PixelsIn(s));
    DragOntoUpperNeighbour(*board, *mover);
    // The move is counted once the swap has made its run, while the run is still being cleared.
    ASSERT_TRUE(FramesUntil([&] { return board->MoveLeft() == movesBefore - 1; }, 1)) << "the swap took a move";
    Frames(2);
    Save("level16_mid_cascade.png");
    EXPECT_FALSE(board->IsBoardStill()) << "the board is moving";
    EXPECT_EQ(top->textMoves->text, std::to_string(movesBefore - 1));
    EXPECT_GT(Changed(movesPixels, PixelsIn(moves)), 10) << "the moves count drawn anew";

    ASSERT_TRUE(FramesUntil([board] { return board->IsBoardStill(); }, 20));
    // the score bar's fill follows in its own time
    ASSERT_TRUE(FramesUntil([top] { return top->progressBarScore->fillAmount > 0; }, 3));
    Frames(10);
    Save("level16_after_swap.png");
    EXPECT_GT(board->score(), 0);
    int changed = 0;
    for (size_t k = 0; k < score.size(); ++k) changed += Changed(scoreBefore[k], PixelsIn(score[k]));
    EXPECT_GT(changed, 10) << "the score drawn anew in the top bar";
}
