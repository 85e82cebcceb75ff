// The game in windows of other shapes than its own 540x960 (Xvfb in CI): a narrow one (360x900,
// narrower than most phones) and a wide one (960x720, 4:3), each opened at that shape and reached
// by resizing a window of the usual shape. The level's bars, the board with its frame and the
// map's buttons are found by their pixels inside the window, and clicks on what is drawn reach it.
#include "hud_window/HudWindowFixture.h"
#include "layout_window/WindowBox.h"

#include "board/controller/Board.h"
#include "board/pieces/Node.h"
#include "data/level/LevelLoader.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "screens/level/UITop.h"
#include "screens/map/MapBars.h"
#include "screens/panels/UIPause.h"

#include <SDL.h>

#include <string>

using namespace engine;

namespace {
using layouttest::Box;
using layouttest::BoxOf;
using testsupport::Rgb;
using testsupport::hud::Near;

// Colours of the art (tools/make_board_art.py, make_hud_top_art.py, make_level_panels.py).
constexpr Rgb kBoardFrame{0xf4, 0xd5, 0x8d};
constexpr Rgb kPlayBackground{0x1d, 0x2d, 0x44};
constexpr Rgb kPauseOrange{0xe0, 0x50, 0x2a};
constexpr Rgb kDialogCream{0xff, 0xe7, 0xc2};

struct Shape {
    int w, h;
    const char* name;
};

class ShapeWindowTest : public testsupport::LevelWindowFixture, public ::testing::WithParamInterface<Shape> {
protected:
    // The window opens at the shape, or at the usual one for the tests that resize it.
    engine::SdlOptions WindowOptions() const override {
        engine::SdlOptions o;
        if (!resizeLater_) {
            o.width = GetParam().w;
            o.height = GetParam().h;
        }
        return o;
    }
    bool resizeLater_ = false;

    static ::testing::AssertionResult Inside(const Box& b, const char* what) {
        if (b.w > 0 && b.h > 0 && b.x >= 0 && b.y >= 0 && b.x + b.w <= Screen::width() && b.y + b.h <= Screen::height())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << what << " at (" << b.x << ", " << b.y << ") " << b.w << "x" << b.h << " is not inside the "
                                             << Screen::width() << "x" << Screen::height() << " window";
    }
    static bool Overlap(const Box& a, const Box& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
    int CountNear(const Box& b, Rgb colour, int tolerance = 24) {
        int n = 0;
        for (int y = std::max(0, b.y); y < std::min(Screen::height(), b.y + b.h); ++y)
            for (int x = std::max(0, b.x); x < std::min(Screen::width(), b.x + b.w); ++x) n += Near(At(x, y), colour, tolerance);
        return n;
    }
    // Pixels of a box unlike `ground`: what is drawn on it.
    int Ink(const Box& b, Rgb ground) {
        int n = 0;
        for (int y = std::max(0, b.y); y < std::min(Screen::height(), b.y + b.h); ++y)
            for (int x = std::max(0, b.x); x < std::min(Screen::width(), b.x + b.w); ++x)
                n += !testsupport::NearColour(At(x, y), ground, 60);
        return n;
    }
    // The middle of the pixels of one colour in a box, found by looking; false when there are none.
    bool FindColour(const Box& b, Rgb colour, int& x, int& y) {
        long sx = 0, sy = 0, n = 0;
        for (int py = std::max(0, b.y); py < std::min(Screen::height(), b.y + b.h); ++py)
            for (int px = std::max(0, b.x); px < std::min(Screen::width(), b.x + b.w); ++px)
                if (Near(At(px, py), colour, 12)) sx += px, sy += py, ++n;
        if (n < 20) return false;
        x = static_cast<int>(sx / n);
        y = static_cast<int>(sy / n);
        return true;
    }
    void ResizeTo(int w, int h) {
        SDL_SetWindowSize(SDL_GetWindowFromID(1), w, h);
        ASSERT_TRUE(FramesUntil([&] { return Screen::width() == w && Screen::height() == h; }, 3)) << "the window takes its new shape";
        Frames(2);
    }

    Board* StartLevel16() {
        if (!LevelLoader::Instance->LoadLevel(16, false)) return nullptr;
        SceneManager::LoadScene("Play");
        Frames(200);  // the level has started and its target popup has gone
        return Board::Instance.get();
    }

    // The level at this window's shape: the board's nine columns and its frame on both sides, the
    // top bar with its pause button, labels and three star marks, the booster buttons, all drawn
    // inside the window; then a click where the pause button is drawn opens the pause panel,
    // whose dialog is inside the window too.
    void ExpectTheLevelFits(Board& board, const std::string& shot) {
        Save(shot);
        const int W = Screen::width(), H = Screen::height();
        // The board: every column's cell centre on the screen, and the frame's outer edge on
        // both sides, with the background beyond it.
        const CameraView view = Camera::MainView();
        for (int j = 0; j < 9; ++j) {
            Node* n = board.GetNode(4, j);
            ASSERT_NE(n, nullptr);
            const Vector3 s = view.WorldToScreen(n->transform()->position());
            EXPECT_GT(s.x, 0) << "column " << j;
            EXPECT_LT(s.x, W) << "column " << j;
        }
        const int row = static_cast<int>(view.screenHeight - view.WorldToScreen(board.GetNode(4, 0)->transform()->position()).y);
        int left = -1, right = -1;
        for (int x = 0; x < W / 2 && left < 0; ++x)
            if (Near(At(x, row), kBoardFrame)) left = x;
        for (int x = W - 1; x > W / 2 && right < 0; --x)
            if (Near(At(x, row), kBoardFrame)) right = x;
        ASSERT_GT(left, 0) << "the frame's left side";
        ASSERT_GT(right, 0) << "the frame's right side";
        EXPECT_LT(right, W - 1);
        EXPECT_TRUE(Near(At(left - 1, row), kPlayBackground, 30)) << "nothing of the board left of its frame";
        EXPECT_TRUE(Near(At(right + 1, row), kPlayBackground, 30)) << "nothing of the board right of its frame";

        // The top bar.
        auto* top = FindObjectOfType<UITop>();
        ASSERT_TRUE(top && top->textLevel && top->textMoves && top->pSlider_Star3);
        EXPECT_TRUE(Inside(BoxOf(top->textLevel.get()), "the level's name"));
        EXPECT_TRUE(Inside(BoxOf(top->textMoves.get()), "the moves"));
        EXPECT_GT(Ink(BoxOf(top->textLevel.get()), testsupport::hud::kBarBlue), 40) << "the level's name is drawn";
        RectTransform* star3 = top->pSlider_Star3->handleRect.get();
        ASSERT_NE(star3, nullptr);
        EXPECT_TRUE(Inside(BoxOf(star3), "the third star"));
        const Box bar = BoxOf(top->progressBarScore->transform()), star = BoxOf(star3);
        EXPECT_LE(star.x + star.w, bar.x + bar.w) << "the third star lies on the score bar, not past its end";
        EXPECT_GT(Ink(BoxOf(star3), testsupport::hud::kTrack), 40) << "the third star is drawn";
        for (const char* name : {"BoosterSingle", "BoosterBomb", "BoosterSame"}) {
            GameObject* b = GameObject::Find(name);
            ASSERT_NE(b, nullptr) << name;
            EXPECT_TRUE(Inside(BoxOf(b->transform()), name));
        }

        // The pause button, found by its colour in the bar's right part, and pressed there.
        int px = 0, py = 0;
        ASSERT_TRUE(FindColour({W / 2, 0, W / 2, H / 6}, kPauseOrange, px, py)) << "the pause button is drawn";
        auto* pause = dynamic_cast<UIPause*>(board.pauseUI.get());
        ASSERT_NE(pause, nullptr);
        ASSERT_FALSE(pause->isShow);
        Click(px, py);
        ASSERT_TRUE(FramesUntil([&] { return pause->isShow; }, 1)) << "the click where the button is drawn presses it";
        Frames(60);  // the dialog has slid in
        Save("pause_" + shot);
        ASSERT_TRUE(pause->contentGo);
        const Box dialog = BoxOf(pause->contentGo->transform());
        EXPECT_TRUE(Inside(dialog, "the pause panel's dialog"));
        EXPECT_GT(CountNear({dialog.x, dialog.cy() - 10, dialog.w, 20}, kDialogCream, 30), dialog.w / 3) << "the dialog is drawn";
    }
};

} // namespace

TEST_P(ShapeWindowTest, ALevelOpenedAtThisShapeShowsAllOfItsScreen) {
    Board* board = StartLevel16();
    ASSERT_NE(board, nullptr);
    ExpectTheLevelFits(*board, std::string("shape_level16_") + GetParam().name + ".png");
}

class ResizedShapeWindowTest : public ShapeWindowTest {
protected:
    ResizedShapeWindowTest() { resizeLater_ = true; }
};

TEST_P(ResizedShapeWindowTest, ALevelWhoseWindowTakesThisShapeIsLaidOutAndFittedAgain) {
    Board* board = StartLevel16();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(Screen::width(), 540);
    ResizeTo(GetParam().w, GetParam().h);
    if (HasFatalFailure()) return;
    ExpectTheLevelFits(*board, std::string("shape_level16_resized_") + GetParam().name + ".png");
}

// The map's bottom bar: the play button between the gear and the cup, none over another, all in
// the window; a click where the gear is drawn opens the settings.
TEST_P(ShapeWindowTest, TheMapsButtonsStayApartInsideTheWindow) {
    SceneManager::LoadScene("LevelSelect");
    Frames(60);
    Save(std::string("shape_map_") + GetParam().name + ".png");
    GameObject* play = GameObject::Find("btnPlayLevelCurrent");
    GameObject* gear = GameObject::Find("BtnSetting");
    GameObject* cup = GameObject::Find("ButtonGoogleServices");
    ASSERT_TRUE(play && gear && cup);
    const Box p = BoxOf(play->transform()), g = BoxOf(gear->transform()), c = BoxOf(cup->transform());
    EXPECT_TRUE(Inside(p, "\"PLAY lv N\""));
    EXPECT_TRUE(Inside(g, "the gear"));
    EXPECT_TRUE(Inside(c, "the cup"));
    EXPECT_FALSE(Overlap(p, g)) << "the play button covers the gear";
    EXPECT_FALSE(Overlap(p, c)) << "the play button covers the cup";
    auto* bottom = FindObjectOfType<UIBottomLevelSelect>();
    ASSERT_TRUE(bottom && bottom->objPanelSetting);
    ASSERT_FALSE(bottom->objPanelSetting->activeSelf());
    const Rgb bar = At(g.x + g.w + 4, g.cy());
    EXPECT_GT(Ink({g.cx() - 10, g.cy() - 10, 20, 20}, bar), 100) << "the gear is drawn where it stands";
    Click(g.cx(), g.cy());
    EXPECT_TRUE(FramesUntil([&] { return bottom->objPanelSetting->activeSelf(); }, 1)) << "the click on the drawn gear opens the settings";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeWindowTest, ::testing::Values(Shape{360, 900, "narrow"}, Shape{960, 720, "wide"}),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Shapes, ResizedShapeWindowTest, ::testing::Values(Shape{360, 900, "narrow"}, Shape{960, 720, "wide"}),
                         [](const auto& info) { return std::string(info.param.name); });
