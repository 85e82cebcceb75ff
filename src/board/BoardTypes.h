#pragma once
// Small enumerations of the level controller, shared by pieces, cells, the booster bar and the
// player record (which forward-declares BoosterType and compares its values).

enum class GameState { WaitUserSwap = 0, NoMatchesRegenerate = 1, BonusTime = 2, GameFailed = 3, GameWin = 4 };

enum class BoosterType { None = 0, SingleDestroy = 1, BombDestroy = 2, SameDestroy = 3 };

// The blast a piece plays when its destroy starts.
enum class BreakerEffect { None = 0, Column = 1, Row = 2, Cross = 3, BigColumn = 4, BigRow = 5, BigCross = 6 };

// Direction of a colour flood through a cell.
enum class FindDirection { None = 0, Row = 1, Colum = 2 };
