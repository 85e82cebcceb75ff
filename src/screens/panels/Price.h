#pragma once
// Coin prices of the things the game sells for coins.
enum class BoosterType;

struct Price {
    static constexpr int OutOfMove1 = 900;
    static constexpr int OutOfMove2 = 1200;
    static constexpr int OutOfMove3 = 1500;
    static constexpr int MagicHammer = 400;
    static constexpr int MagicColRowBreaker = 500;
    static constexpr int MagicSame = 600;
    static constexpr int GameBeforeItemColRow = 400;
    static constexpr int GameBeforeItemBomb = 500;
    static constexpr int GameBeforeItemRainbow = 600;

    // The in-level boosters: the hammer 400, the same-colour booster 600, any other 500.
    static int GetMagicPrice(BoosterType type);
};
