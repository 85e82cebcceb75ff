// The play scene holds the board, which builds the loaded level when the scene starts.
#include "board/BoardFixture.h"
#include "board/controller/Booster.h"
#include "board/controller/PlayLauncher.h"
#include "data/player/GameDataManager.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/camera/GameCamera.h"
#include "foundation/camera/WaterWaveEffect.h"
#include "foundation/resources/ParticleManager.h"
#include "foundation/resources/ResMgr.h"
#include "foundation/resources/SpineManager.h"
#include "foundation/ui/UIManager.h"

#include "engine/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"


using namespace boardtest;

TEST_F(BoardTest, PlaySceneBuildsTheLoadedLevel) {
    engine::DontDestroyOnLoad(level()->gameObject());
    ASSERT_TRUE(LoadLevel(18));
    LoadScene("Play");
    Step(1);
    ASSERT_TRUE(Board::Instance);
    EXPECT_EQ(Board::Instance->gameObject()->name(), "Board");
    EXPECT_EQ(Board::Instance->nodes.size(), 81u);
    EXPECT_EQ(Board::Instance->MoveLeft(), level()->moves);
    EXPECT_NE(engine::GameObject::Find("CanvasUI2"), nullptr);
}

TEST_F(BoardTest, OpeningALevelForChecksLoadsItAndSwitchesToPlay) {
    engine::DontDestroyOnLoad(level()->gameObject());
    engine().RegisterScene("Play");
    ASSERT_TRUE(OpenPlayLevel(4));
    Step(1);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Play");
    ASSERT_TRUE(Board::Instance);
    EXPECT_EQ(level()->level, 4);
    EXPECT_FALSE(Board::Instance->nodes.empty());
}

TEST_F(BoardTest, OpeningALevelThatCannotBeReadStaysPut) {
    testsupport::LogCapture log;
    engine().RegisterScene("Play");
    EXPECT_FALSE(OpenPlayLevel(3777));
    Step(1);
    EXPECT_NE(engine::SceneManager::GetActiveSceneName(), "Play");
    EXPECT_TRUE(log.Contains("Level 3777 cannot be opened"));
}

// The play scene runs as the game does: its camera fits the board, and the sound player, the
// resource cache and the effect pools live in it, so a turn plays its sounds and takes its effects
// and special looks from the pools.
TEST_F(BoardTest, APlaySceneTurnUsesTheScenesSoundPlayerAndPools) {
    engine::DontDestroyOnLoad(level()->gameObject());
    ASSERT_TRUE(LoadLevel(2));
    LoadScene("Play");
    Step(1);
    ASSERT_TRUE(Board::Instance);
    Board* b = Board::Instance.get();
    ASSERT_NE(AudioManager::Instance, nullptr);
    ASSERT_NE(ResMgr::GetInstance(), nullptr);
    ASSERT_NE(SpriteSpineManager::Instance, nullptr);
    EXPECT_NE(engine::Camera::main()->GetComponent<GameCamera>(), nullptr);
    ASSERT_TRUE(AudioManager::Instance->audioSourceBGM);
    StepSeconds(0.5f);
    ASSERT_TRUE(AudioManager::Instance->audioSourceBGM->clip) << "the level's music plays";
    board = b;
    // A row breaker placed and clicked: its blast destroys pieces whose effects come from the pool.
    Item* breaker = Place(4, 4, ItemType::Cookie1RowBreaker);
    ASSERT_NE(breaker, nullptr);
    ASSERT_NE(breaker->goSpineSprite, nullptr);
    EXPECT_NE(breaker->goSpineSprite->GetComponent<SpinePoolObject>(), nullptr);
    breaker->OnClick();
    ASSERT_TRUE(SettleBoard(30));
    EXPECT_TRUE(AudioManager::Instance->dictAudioRuntimeDatas.count("Sound/sound_tool_line"));
    ParticleManager* pm = ParticleManager::Instance();
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(pm->gameObject()->name(), "ParticleManager");
    StepSeconds(1.5f);
    size_t parked = 0;
    for (auto& [path, pool] : pm->goPools) parked += pool.size();
    EXPECT_GT(parked, 0u) << "played effects park in their pools";
}

// A special piece that went off parks its look in the pool, under the pool's object at the middle
// of the board; parked, it must not be drawn there, under the pieces, for the rest of the run.
class PlaySceneTest : public BoardTest {
protected:
    // The play scene started on level `n` and its first turn played out.
    bool StartPlayScene(int n) {
        engine::DontDestroyOnLoad(level()->gameObject());
        if (!LoadLevel(n)) return false;
        LoadScene("Play");
        Step(1);
        board = Board::Instance.get();
        return board && SettleBoard(10);
    }
};

TEST_F(PlaySceneTest, ASpentSpecialsParkedLookIsNeverDrawn) {
    ASSERT_TRUE(StartPlayScene(2));
    Item* breaker = Place(4, 4, ItemType::Cookie1RowBreaker);
    ASSERT_NE(breaker, nullptr);
    ASSERT_NE(breaker->goSpineSprite, nullptr);
    const uint64_t look = breaker->goSpineSprite->GetInstanceID();
    auto drawn = [&] {
        engine::RenderFrame f;
        engine::RenderSystem::BuildFrame(f);
        for (auto& c : f.commands)
            if (c.objectId == look) return true;
        return false;
    };
    ASSERT_TRUE(drawn()) << "a live special shows its look";
    breaker->OnClick();
    ASSERT_TRUE(SettleBoard(30));
    SpriteSpineManager* pool = SpriteSpineManager::Instance;
    ASSERT_NE(pool, nullptr);
    bool parked = false;
    for (auto& [path, skins] : pool->pools)
        for (auto& [skin, queue] : skins)
            for (auto& obj : queue) parked = parked || (obj && obj->GetInstanceID() == look);
    ASSERT_TRUE(parked) << "the spent breaker's look is back in the pool";
    StepSeconds(1);
    EXPECT_FALSE(drawn());
    // handed out again for a new special, it shows once more
    Item* again = Place(2, 2, ItemType::Cookie1RowBreaker);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->goSpineSprite, nullptr);
    EXPECT_EQ(again->goSpineSprite->GetInstanceID(), look);
    EXPECT_TRUE(drawn());
}

// The screen ripple lives on the play scene's camera, off until the board's wave starts it there.
TEST_F(PlaySceneTest, TheBoardsWaveStartsTheRippleOnThePlayCamera) {
    ASSERT_TRUE(StartPlayScene(2));
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    auto* ripple = cam->GetComponent<WaterWaveEffect>();
    ASSERT_NE(ripple, nullptr);
    EXPECT_FALSE(ripple->enabled());
    engine::RenderFrame f;
    engine::RenderSystem::BuildFrame(f);
    EXPECT_TRUE(f.imageEffects.empty());
    board->StartWaveEffect(board->GetNode(4, 4)->transform()->position());
    Step(2);
    EXPECT_TRUE(ripple->enabled());
    EXPECT_TRUE(ripple->enableEffect);
    engine::RenderSystem::BuildFrame(f);
    EXPECT_EQ(f.imageEffects.size(), 1u) << "the frame is drawn through the ripple";
    board->StopWaveEffect();
    EXPECT_FALSE(ripple->enabled());
}

// The play scene's booster bar is the board's: from level 7 on, the key 1 arms the hammer once the
// first turn has let go of the swap lock, and a press on a piece uses it behind the scene's input
// mask. On an earlier level, whose hammer button shows the lock, the key arms nothing.
TEST_F(BoardTest, InThePlaySceneTheKeyOneArmsTheHammerAndAPressUsesItBehindTheMask) {
    for (int n : {2, 7}) {
        SCOPED_TRACE(n);
        engine::DontDestroyOnLoad(level()->gameObject());
        ASSERT_TRUE(LoadLevel(n));
        LoadScene("Play");
        Step(1);
        ASSERT_TRUE(Board::Instance);
        board = Board::Instance.get();
        ASSERT_TRUE(board->boosterUI) << "the scene's object \"Booster\"";
        ASSERT_TRUE(GameDataManager::Instance && UIManager::Instance);
        GameDataManager::Instance->SetSingleBoosterCount(1);
        ASSERT_TRUE(SettleBoard(10)) << "the level's first turn";
        engine::Input::QueueKey(engine::KeyCode::Alpha1, true);
        Step(1);
        engine::Input::QueueKey(engine::KeyCode::Alpha1, false);
        Step(1);
        if (n < 7) {
            EXPECT_EQ(board->boosterUI->boosterType, BoosterType::None) << "the hammer is locked here";
            PressCell(4, 4);
            StepSeconds(1.2f);
            EXPECT_EQ(GameDataManager::Instance->SingleBoosterCount(), 1);
            continue;
        }
        ASSERT_EQ(board->boosterUI->boosterType, BoosterType::SingleDestroy);
        PressCell(4, 4);
        EXPECT_NE(UIManager::Instance->GetPanel(UIType::RaycastMask), nullptr);
        StepSeconds(1.2f);
        EXPECT_EQ(UIManager::Instance->GetPanel(UIType::RaycastMask), nullptr);
        EXPECT_EQ(GameDataManager::Instance->SingleBoosterCount(), 0);
        EXPECT_EQ(board->boosterUI->boosterType, BoosterType::None);
        ASSERT_TRUE(SettleBoard(10));
    }
}

// Every cell of a board of any size the reader takes is on the screen and clear of the bars, so a
// press on any piece reaches it: a tall board's top and bottom rows once lay under the bars, and
// the press went to the booster buttons. A nine-by-nine board keeps the scene's own camera.
TEST_F(PlaySceneTest, EveryCellOfABoardOfAnySizeIsOnTheScreenAndClearOfTheBars) {
    struct Shape {
        int rows, columns;
    } shapes[] = {{9, 9}, {15, 8}, {12, 15}, {40, 40}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(std::to_string(s.rows) + "x" + std::to_string(s.columns));
        WriteResource("Levels/Screens/level_001_961.txt", LevelOf({"", s.rows, s.columns, 5, 20, false}));
        ASSERT_TRUE(StartPlayScene(961));
        if (s.rows == 9 && s.columns == 9) {
            EXPECT_FLOAT_EQ(engine::Camera::main()->orthographicSize, 11);
        }
        engine::EventSystem* es = engine::EventSystem::current();
        ASSERT_NE(es, nullptr);
        const engine::CameraView view = engine::Camera::MainView();
        int covered = 0, off = 0;
        for (const auto& cell : board->nodes) {
            Item* p = cell ? cell->item() : nullptr;
            if (!p) continue;
            const engine::Vector3 at = view.WorldToScreen(p->transform()->position());
            if (at.x < 0 || at.y < 0 || at.x > engine::Screen::width() || at.y > engine::Screen::height()) ++off;
            else if (es->RaycastTop({at.x, at.y})) ++covered;
        }
        EXPECT_EQ(off, 0) << "cells off the screen";
        EXPECT_EQ(covered, 0) << "cells under the interface";
    }
}
