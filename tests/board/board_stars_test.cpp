// The star writer of a win: the best stars of a level go into the record, and the stars a win
// adds fill the star chest.
#include "board/BoardFixture.h"

#include "data/player/GameDataManager.h"
#include "data/player/IOHelper.h"
#include "engine/SceneBuilder.h"

#include <nlohmann/json.hpp>

using namespace boardtest;

namespace {

class BoardStarsTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        nlohmann::json desc = {{"name", "GameDataManager"}, {"components", {{{"type", "GameDataManager"}}}}};
        engine::SceneBuilder::Build(desc, nullptr, "test");
        data = GameDataManager::Instance.get();
        ASSERT_TRUE(data);
    }
    void Win(int level, int stars) {
        ASSERT_TRUE(LoadLevel(level));
        board->star = stars;
        board->WriteLevelStarToData();
    }
    GameDataManager* data = nullptr;
};

TEST_F(BoardStarsTest, TheBetterCountIsKeptAndOnlyAnImprovementFillsTheStarChest) {
    board = MakeBoard();
    data->gameData.levelStarList.clear();
    Win(3, 2);
    ASSERT_EQ(data->LevelStarList().size(), 3000u);  // a missing list is built for every level
    EXPECT_EQ(data->LevelStarList()[2], 2);
    EXPECT_EQ(data->PlayerStarTaskData().currentStar, 2);
    Win(3, 1);  // worse: nothing changes
    EXPECT_EQ(data->LevelStarList()[2], 2);
    EXPECT_EQ(data->PlayerStarTaskData().currentStar, 2);
    Win(3, 3);  // one more star than before
    EXPECT_EQ(data->LevelStarList()[2], 3);
    EXPECT_EQ(data->PlayerStarTaskData().currentStar, 3);
    Win(5, 3);
    EXPECT_EQ(data->PlayerStarTaskData().currentStar, 6);
    Win(6, 9);  // never more than three a level
    EXPECT_EQ(data->LevelStarList()[5], 3);
    EXPECT_EQ(data->PlayerStarTaskData().currentStar, 9);
    // Saved with the record.
    GameData read = IOHelper::GetData(data->SaveFileFullPath());
    EXPECT_EQ(read.playerStarTaskData.currentStar, 9);
    EXPECT_EQ(read.levelStarList[4], 3);
}

} // namespace
