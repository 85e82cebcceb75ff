#pragma once
// What the runtime foundation asks of the game above it: the level held for the board and the
// player's record. The foundation lies below the game data and may not include it, so the data
// layer fills these in when the program starts; left empty, each answers "none".
#include <functional>
#include <optional>

struct GameHooks {
    // The number, the column count and the row count of the level held for the board.
    std::function<std::optional<int>()> levelNumber;
    std::function<std::optional<int>()> levelColumns;
    std::function<std::optional<int>()> levelRows;
    // A scene switch has finished: the level holder is no longer loading.
    std::function<void()> levelLoadingDone;
    // The player's level progress.
    std::function<std::optional<int>()> levelProgress;
    // Adds coins to the player's record (saved at once); false when there is no record.
    std::function<bool(int)> addCoins;

    static GameHooks& Get();

    // The calls, answering "none" for a hook that is not set.
    static std::optional<int> LevelNumber();
    static std::optional<int> LevelColumns();
    static std::optional<int> LevelRows();
    static void LevelLoadingDone();
    static std::optional<int> LevelProgress();
    static bool AddCoins(int amount);
};
