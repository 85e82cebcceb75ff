/*
 * Holds the one set of callbacks, created on first use, and forwards each static call to its slot,
 * so a caller gets an empty optional, false or no action while that slot is unset.
 */
#include "foundation/util/GameHooks.h"

GameHooks& GameHooks::Get() {
    static GameHooks hooks;
    return hooks;
}

std::optional<int> GameHooks::LevelNumber() { return Get().levelNumber ? Get().levelNumber() : std::nullopt; }
std::optional<int> GameHooks::LevelColumns() { return Get().levelColumns ? Get().levelColumns() : std::nullopt; }
std::optional<int> GameHooks::LevelRows() { return Get().levelRows ? Get().levelRows() : std::nullopt; }
void GameHooks::LevelLoadingDone() {
    if (Get().levelLoadingDone) Get().levelLoadingDone();
}
std::optional<int> GameHooks::LevelProgress() { return Get().levelProgress ? Get().levelProgress() : std::nullopt; }
bool GameHooks::AddCoins(int amount) { return Get().addCoins && Get().addCoins(amount); }
