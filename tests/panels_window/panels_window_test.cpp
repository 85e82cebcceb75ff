// The panels around a level in the real window (Xvfb in CI), with clicks delivered through the
// window: map -> pre-level panel -> level -> win panel -> map with the next level's panel, and
// map -> level -> loss -> out-of-moves -> failed -> replay. Screenshots are kept under the build
// folder's "screenshots" and checked where the pictures must be.
#include "support/EngineFixture.h"
#include "support/PixelCheck.h"
#include "support/GameWindowFixture.h"
#include "support/MenuColours.h"

#include "board/controller/Board.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "data/level/LevelLoader.h"
#include "data/player/GameClock.h"
#include "data/player/GameDataManager.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/ui/Text.h"
#include "foundation/events/Messenger.h"
#include "foundation/scenes/GameScenes.h"
#include "foundation/ui/UIManager.h"
#include "screens/panels/PanelKit.h"
#include "screens/panels/UIFailed.h"
#include "screens/panels/UILevelInfo.h"
#include "screens/panels/UIOutOfMove.h"
#include "screens/panels/UIPause.h"
#include "screens/panels/UIWin.h"

#include <SDL.h>

using namespace engine;

namespace {
using testsupport::Rgb;
using testsupport::Unpack;
::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 20) { return testsupport::NearColour(got, want, tolerance); }

using testsupport::menu::kCream2;
using testsupport::menu::kPlayGreen;

class PanelsWindowTest : public testsupport::GameWindowFixture {
protected:
    static GameObject* Panel(UIType type) { return UIManager::Instance ? UIManager::Instance->GetPanel(type) : nullptr; }
    static std::string LevelText() {
        GameObject* p = Panel(UIType::LevelInfo);
        Transform* t = p ? p->transform()->Find("Content/Text") : nullptr;
        return t ? t->GetComponent<Text>()->text : "<no panel>";
    }
    // From the map's world view: the first world, then the button of level 1 or 2 on its page
    // (level 2 has no tutorial to hold the back key).
    void OpenLevelFromMap(int level) {
        SceneManager::LoadScene("LevelSelect");
        Frames(5);
        GameDataManager::Instance->SetLevelProgress(level);
        SceneManager::LoadScene("LevelSelect");
        Frames(10);
        Click(270, 350);  // the world card opens its pages
        Frames(10);
        Click(level == 1 ? 75 : 165, 215);
        Frames(30);
    }
    // The pre-level panel's play button (no video offered: it sits in the middle).
    bool PlayFromPanel() {
        Click(270, 730);
        return FramesUntil([] { return SceneManager::GetActiveSceneName() == "Play" && FindObjectOfType<Board>(); }, 4);
    }
};

TEST_F(PanelsWindowTest, MapPreLevelPanelLevelWinAndBackToTheNextLevel) {
    OpenLevelFromMap(1);
    ASSERT_NE(Panel(UIType::LevelInfo), nullptr) << "the level button opens the pre-level panel";
    EXPECT_EQ(LevelText(), "1");
    Save("pre_level_panel.png");
    EXPECT_TRUE(Near(At(100, 650), kCream2, 24)) << "the dialog";
    EXPECT_TRUE(Near(At(200, 730), kPlayGreen, 24)) << "the play button";
    Rgb corner = At(5, 900);
    EXPECT_LT(corner.r + corner.g + corner.b, 240) << "the map behind is dimmed";

    ASSERT_TRUE(PlayFromPanel());
    Frames(200);  // the level starts
    Board* board = FindObjectOfType<Board>();
    ASSERT_NE(board, nullptr);
    // The targets collected: the board's own result check ends the level in a win.
    for (auto& t : LevelLoader::Instance->gameTargetData) t->amount = 0;
    Board::Instance->SetScore(1700);
    auto* winPanel = panelkit::FindInScene<UIWin>();
    ASSERT_NE(winPanel, nullptr);
    GameObject* win = winPanel->gameObject();
    ASSERT_TRUE(FramesUntil([win] { return win->activeSelf(); }, 12)) << "the win panel opens";
    Frames(160);  // past the star sequence
    Save("win_panel.png");
    EXPECT_TRUE(Near(At(270, 440), kCream2, 30)) << "the dialog";
    EXPECT_EQ(GameDataManager::Instance->LevelProgress(), 2);
    // the bonus phase turned the moves left into specials and added their score
    EXPECT_GE(Prefs::GetInt("BEST_LEVEL_1", 0), 1700);
    EXPECT_EQ(Prefs::GetInt("BEST_LEVEL_1", 0), Board::Instance->score());

    Click(270, 730);  // next (no video offered: it sits in the middle)
    ASSERT_TRUE(FramesUntil([] { return SceneManager::GetActiveSceneName() == "LevelSelect" && Panel(UIType::LevelInfo); }, 4));
    Frames(30);
    EXPECT_EQ(LevelText(), "2") << "the map opens the next level's pre-level panel";
    Save("next_level_panel.png");
}

TEST_F(PanelsWindowTest, MapLevelLossOutOfMovesFailedAndReplay) {
    OpenLevelFromMap(2);
    ASSERT_TRUE(PlayFromPanel());
    Frames(200);
    Board* board = FindObjectOfType<Board>();
    ASSERT_NE(board, nullptr);

    Save("board_before_pause.png");
    // The pause panel over the board, by the back key.
    PushKey(SDLK_ESCAPE, true);
    Frames(2);
    PushKey(SDLK_ESCAPE, false);
    Frames(50);
    auto* pause = panelkit::FindInScene<UIPause>();
    ASSERT_TRUE(pause && pause->isShow);
    Save("pause_panel.png");
    EXPECT_TRUE(Near(At(160, 440), kPlayGreen, 30)) << "resume";
    Click(270, 440);
    Frames(50);
    EXPECT_FALSE(pause->isShow);

    // The last move is played, a swap that lines up three (pieces coloured to make it): the
    // level is lost.
    board->SetMoveLeft(1);
    board->CancelInvoke("StartGame");
    Node* mover = LineUpThreeForAnUpwardSwap(*board);
    ASSERT_NE(mover, nullptr);
    Frames(3);
    DragOntoUpperNeighbour(*board, *mover);
    ASSERT_TRUE(FramesUntil([board] { return board->MoveLeft() == 0; }, 3)) << "the swap took the last move";
    auto* out = panelkit::FindInScene<UIOutOfMove>();
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(FramesUntil([out] { return out->phase() == UIOutOfMove::Phase::Open; }, 30)) << "the out-of-moves panel opens";
    Frames(50);
    Save("out_of_moves_panel.png");
    EXPECT_TRUE(Near(At(130, 563), kPlayGreen, 30)) << "the coin revive";

    Click(482, 180);  // close without a revive
    auto* failed = panelkit::FindInScene<UIFailed>();
    ASSERT_NE(failed, nullptr);
    ASSERT_TRUE(FramesUntil([failed] { return failed->gameObject()->activeSelf(); }, 3)) << "the failed panel opens";
    Frames(120);
    Save("failed_panel.png");
    EXPECT_TRUE(Near(At(160, 700), kPlayGreen, 30)) << "replay";

    Click(162, 700);  // replay: the pre-level panel over the board
    ASSERT_TRUE(FramesUntil([] { return Panel(UIType::LevelInfo) != nullptr; }, 2));
    Frames(30);
    EXPECT_EQ(LevelText(), "2");
    Save("pre_level_over_board.png");
    Ref<Board> old(board);
    Click(270, 730);
    EXPECT_TRUE(FramesUntil([old] { return !old && FindObjectOfType<Board>(); }, 4)) << "a fresh play of the level";
}

} // namespace

extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
