// The board's star writer (the level's best stars go into the player record at a win) and its
// instant win.
#include "board/controller/Board.h"

#include "data/level/LevelLoader.h"
#include "data/player/GameDataManager.h"
#include "engine/Log.h"
#include "services/games/GamesServicesPosts.h"

#include <algorithm>

void Board::WriteLevelStarToData() {
    GameDataManager* data = GameDataManager::Instance.get();
    LevelLoader* loader = levelLoader();
    if (!data || !loader) {
        engine::Log::Error("Board: no player record or level to write the stars of");
        return;
    }
    if (data->LevelStarList().empty()) {
        data->SetLevelStarList({});
        data->gameData.levelStarList.assign(static_cast<size_t>(std::max(data->totalLevelNum, 0)), 0);
    }
    int level = loader->level;
    if (level < 1) return;
    auto& stars = data->gameData.levelStarList;
    if (stars.size() < static_cast<size_t>(level)) stars.resize(static_cast<size_t>(level), 0);
    int& stored = stars[static_cast<size_t>(level - 1)];
    // The record holds 0..3 stars a level; anything else would make the save unreadable.
    int best = std::clamp(star, 0, 3);
    if (stored >= best) return;
    // The stars this win adds (over the level's best so far) fill the star chest; it is read
    // when the map next sets its chests up.
    data->gameData.playerStarTaskData.currentStar += best - stored;
    stored = best;
    data->SaveData();
    GamesServicesPosts::StarsImproved(data->CountTotalStars());
}

void Board::OneKeyPassGame() {
    stopTimer = true;
    EnterEndState(GameState::GameWin);
    star = 3;
    engine::Log::Info("Board: level passed at once");
    if (winUI) winUI->Show();
}
