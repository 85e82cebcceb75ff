// The play scene holds the board, which builds the loaded level when the scene starts.
#include "board/BoardFixture.h"
#include "board/controller/PlayLauncher.h"

#include "engine/Scene.h"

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
    EXPECT_FALSE(OpenPlayLevel(777));
    Step(1);
    EXPECT_NE(engine::SceneManager::GetActiveSceneName(), "Play");
    EXPECT_TRUE(log.Contains("Level 777 cannot be opened"));
}
