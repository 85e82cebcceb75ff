// The level's target list in the real window (Xvfb in CI): the rows of a shipped level drawn in
// the strip at the top, checked by pixels, and their counts after the board has collected pieces
// (a finished target shows its check mark). Screenshots are kept under the build folder's
// "screenshots".
#include "HudWindowFixture.h"

#include "board/controller/Board.h"
#include "board/pieces/Item.h"
#include "data/level/LevelLoader.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "screens/level/UITarget.h"

#include <functional>
#include <vector>

using namespace engine;

namespace {
using testsupport::Rgb;
using testsupport::hud::Near;

// Colours of the art (tools/make_board_art.py, tools/make_hud_target_art.py).
constexpr Rgb kBlueCentre{0x4f, 0xa3, 0xdc};   // the light middle of a colour-2 piece
constexpr Rgb kGreenCentre{0x4c, 0xc9, 0xa2};  // the light middle of a colour-3 piece
constexpr Rgb kPlate{0xff, 0xf4, 0xe0};
constexpr Rgb kCheck{0x5c, 0xd6, 0x5c};

// Level 2 has two targets (colours 2 and 3, 12 each): their rows lie 64 pixels apart about the
// middle of the list's strip (x 320), 58 pixels from the top; icons 14 above the row's middle,
// counters 27 below it.
constexpr int kRowX[2] = {288, 352};
constexpr int kRowY = 58;

class TargetWindowTest : public testsupport::HudWindowFixture {
protected:
    // `frames` 200: the level has started and the target popup has gone.
    void PlayLevel(int n, int frames = 200) {
        SceneManager::LoadScene("Splash");
        Frames(5);
        ASSERT_TRUE(LevelLoader::Instance);
        ASSERT_TRUE(LevelLoader::Instance->LoadLevel(n, false));
        // Level 2's counts as made by hand (12 of each); the shipped amounts are tuned to the bot.
        if (n == 2)
            for (auto& t : LevelLoader::Instance->gameTargetData) t->amount = 12;
        SceneManager::LoadScene("Play");
        Frames(frames);
        ASSERT_TRUE(Board::Instance);
        board = Board::Instance.get();
        list = dynamic_cast<UITarget*>(board->targetUI.get());
        ASSERT_NE(list, nullptr);
    }
    std::vector<Item*> PiecesOf(int color) {
        std::vector<Item*> out;
        for (Item* p : board->GetListItem())
            if (p && p->IsCookie() && p->color == color && !p->destroying) out.push_back(p);
        return out;
    }
    std::string Counter(size_t row) {
        auto* t = list->targetItems[row]->GetComponentInChildren<Text>(true);
        return t ? t->text : "<none>";
    }
    // Whether the counter of a row is drawn: dark text pixels in its box.
    int DarkPixelsInCounter(int row) {
        int dark = 0;
        for (int x = kRowX[row] - 14; x <= kRowX[row] + 14; ++x)
            for (int y = kRowY + 17; y <= kRowY + 37; ++y) {
                Rgb c = At(x, y);
                dark += c.r + c.g + c.b < 330;
            }
        return dark;
    }
    Board* board = nullptr;
    UITarget* list = nullptr;
};

TEST_F(TargetWindowTest, ALevelsTargetsAreDrawnInTheTopStripAndTheirCountsFollowACollection) {
    PlayLevel(2);
    const auto& targets = LevelLoader::Instance->gameTargetData;
    ASSERT_EQ(targets.size(), 2u);
    ASSERT_EQ(targets[0]->color, 2);
    ASSERT_EQ(targets[1]->color, 3);
    Frames(2);
    Save("target_list.png");
    EXPECT_TRUE(Near(At(kRowX[0], kRowY - 14), kBlueCentre)) << "the first row's icon";
    EXPECT_TRUE(Near(At(kRowX[1], kRowY - 12), kGreenCentre)) << "the second row's icon";
    for (int r = 0; r < 2; ++r) {
        EXPECT_TRUE(Near(At(kRowX[r] - 18, kRowY + 14), kPlate, 16)) << "the plate of row " << r;
        EXPECT_EQ(Counter(static_cast<size_t>(r)), "12");
        EXPECT_GT(DarkPixelsInCounter(r), 20) << "the count of row " << r << " is drawn";
    }

    // Two pieces of the first colour and every piece of the second that the target asks for.
    std::vector<Item*> blue = PiecesOf(2), green = PiecesOf(3);
    ASSERT_GE(blue.size(), 2u);
    for (Item* p : board->GetListItem())  // a few more of the second colour
        if (green.size() < 12 && p && p->IsCookie() && (p->color == 1 || p->color == 4) && !p->destroying) {
            p->ChangeColor(3);
            green.push_back(p);
        }
    ASSERT_EQ(green.size(), 12u);
    for (int k = 0; k < 2; ++k) board->CollectItem(blue[static_cast<size_t>(k)]);
    for (int k = 0; k < 12; ++k) board->CollectItem(green[static_cast<size_t>(k)]);
    EXPECT_EQ(targets[1]->amount, 0);
    EXPECT_EQ(Counter(1), "12") << "nothing has landed yet";
    ASSERT_TRUE(FramesUntil([this] { return board->listFlyingCollectableItem.empty(); }, 5)) << "the markers land";
    Frames(40);  // past the rows' punch and the check mark's pop
    Save("target_list_collected.png");
    EXPECT_EQ(Counter(0), "10");
    EXPECT_GT(DarkPixelsInCounter(0), 20);
    EXPECT_TRUE(Near(At(kRowX[0], kRowY - 14), kBlueCentre)) << "the row is back in its place";
    EXPECT_TRUE(Near(At(kRowX[1] + 6, kRowY + 27 + 7), kCheck)) << "the finished row's check mark";
    EXPECT_FALSE(list->targetItems[1]->GetComponentInChildren<Text>(true)->gameObject()->activeSelf()) << "its counter is gone";
}

// 1.5 s after the start the popup stands in the middle of the screen over the board, its rows
// (70 wide, 24 apart) about x 270, 450 pixels from the top.
TEST_F(TargetWindowTest, AsTheLevelStartsThePopupShowsTheTargetsInTheMiddle) {
    PlayLevel(2, 90);
    Save("target_popup.png");
    EXPECT_TRUE(Near(At(270 - 47, 450), kBlueCentre)) << "the first target";
    EXPECT_TRUE(Near(At(270 + 47, 452), kGreenCentre)) << "the second target";
    Frames(120);
    EXPECT_FALSE(Near(At(270 - 47, 450), kBlueCentre)) << "the popup has gone";
}

} // namespace
