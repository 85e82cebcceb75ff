// The play scene holds the board, which builds the loaded level when the scene starts.
#include "board/BoardFixture.h"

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
