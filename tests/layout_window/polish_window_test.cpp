// Details of the screens that once looked wrong, checked by their pixels in the real window (Xvfb
// in CI): the pre-level panel's title reads as one centred line in one size, and the map's
// current level keeps its whole pulsing ring.
#include "hud_window/HudWindowFixture.h"
#include "layout_window/WindowBox.h"

#include "data/level/LevelLoader.h"
#include "data/player/GameDataManager.h"
#include "engine/Scene.h"
#include "screens/map/UILevelItem2.h"
#include "screens/panels/UILevelInfo.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {
using layouttest::Box;
using layouttest::BoxOf;
using testsupport::Rgb;

// The ring of the current level (tools/make_menu_art.py).
constexpr Rgb kRingGold{0xff, 0xd2, 0x3f};

class PolishWindowTest : public testsupport::LevelWindowFixture {
protected:
    static bool White(Rgb p) { return p.r > 225 && p.g > 225 && p.b > 225; }
};

} // namespace

// "Level" and the number: one line centred on the ribbon, the digits as tall as the word's capital,
// for a number of one digit and of two.
TEST_F(PolishWindowTest, ThePreLevelTitleIsOneCentredLineInOneSize) {
    engine::Prefs::SetInt("FIRST_TIME_OPEN", 0);
    SceneManager::LoadScene("LevelSelect");
    Frames(30);
    ASSERT_TRUE(GameDataManager::Instance);
    GameDataManager::Instance->SetLevelProgress(12);
    for (int level : {1, 12}) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(LevelLoader::Instance->LoadLevel(level, false));
        UILevelInfo::Open();
        Frames(60);  // the panel has popped up
        auto* panel = FindObjectOfType<UILevelInfo>();
        ASSERT_TRUE(panel && panel->textLevelNum);
        Save("polish_level_info_" + std::to_string(level) + ".png");
        Transform* ribbon = panel->transform()->Find("Content/Ribbon");
        ASSERT_NE(ribbon, nullptr);
        // the ribbon without its folded ends (the close button overlaps the right one)
        Box r = BoxOf(ribbon);
        r.x += 40, r.w -= 80;
        // the title's white ink over the ribbon, column by column: its highest and lowest pixel
        int left = -1, right = -1;
        std::vector<int> top(static_cast<size_t>(r.w), -1), bottom(static_cast<size_t>(r.w), -1);
        for (int x = r.x; x < r.x + r.w; ++x)
            for (int y = r.y; y < r.y + r.h * 3 / 4; ++y)
                if (White(At(x, y))) {
                    if (left < 0) left = x;
                    right = x;
                    const auto k = static_cast<size_t>(x - r.x);
                    if (top[k] < 0) top[k] = y;
                    bottom[k] = y;
                }
        ASSERT_GT(right - left, 60) << "the title is drawn";
        EXPECT_NEAR((left + right) / 2.0, r.x + r.w / 2.0, 4) << "centred on the ribbon";
        // the word "Level" and the number, apart by the widest run of columns without ink
        int gapFrom = -1, gapLen = 0;
        for (int x = left, run = 0; x <= right; ++x) {
            run = top[static_cast<size_t>(x - r.x)] < 0 ? run + 1 : 0;
            if (run > gapLen) gapLen = run, gapFrom = x - run + 1;
        }
        ASSERT_GT(gapLen, 4) << "a space between the word and the number";
        int wordTop = 1 << 20, wordBottom = -1, numberTop = 1 << 20, numberBottom = -1;
        for (int x = left; x <= right; ++x) {
            const auto k = static_cast<size_t>(x - r.x);
            if (top[k] < 0) continue;
            int& t = x < gapFrom ? wordTop : numberTop;
            int& b = x < gapFrom ? wordBottom : numberBottom;
            t = std::min(t, top[k]);
            b = std::max(b, bottom[k]);
        }
        EXPECT_NEAR(numberBottom - numberTop, wordBottom - wordTop, 2) << "the digits stand as tall as the word's capital";
        EXPECT_NEAR(numberBottom, wordBottom, 2) << "on one line";
        panel->ClosePanel();
        Frames(60);
    }
}

// The current level's ring grows while it pulses: at its largest it is still round at the top,
// not cut flat by the page's clip.
TEST_F(PolishWindowTest, TheCurrentLevelsRingIsWholeAtItsLargest) {
    engine::Prefs::SetInt("FIRST_TIME_OPEN", 0);
    SceneManager::LoadScene("LevelSelect");
    Frames(30);
    Click(270, 400);  // the world's card opens its pages
    Frames(30);
    UILevelItem2* first = nullptr;
    for (auto* item : FindObjectsOfType<UILevelItem2>())
        if (item->level == 1 && item->gameObject()->activeInHierarchy()) first = item;
    ASSERT_TRUE(first && first->imageLevelCurOpen);
    Transform* ring = first->imageLevelCurOpen->transform();
    ASSERT_TRUE(FramesUntil([&] { return ring->localScale().x > UILevelItem2::kPulseScale - 0.01f; }, 4)) << "the ring pulses";
    Frames(1);
    Save("polish_map_ring.png");
    const Box box = BoxOf(ring);
    const int cx = box.x + box.w / 2;
    // the ring's rectangle, grown with the pulse: the drawn ring reaches up to its top
    const int wantTop = box.y;
    int topGold = -1;
    for (int y = std::max(0, wantTop - 8); y < box.y + box.h / 2 && topGold < 0; ++y)
        if (testsupport::NearColour(At(cx, y), kRingGold, 40)) topGold = y;
    ASSERT_GE(topGold, 0) << "the ring is drawn above its button";
    EXPECT_LE(topGold, wantTop + 6) << "the ring's top is there, not cut off lower down";
}
