#pragma once
// The posting rules of the board's star writer and the win panel, in one place so that both
// callers post the same way. Each does nothing while the player is signed out.
//
// Stars: after a level's best star count improved and was saved, post the total and unlock the
// first star achievement (1000, 2000, 5000, 7500, 9000) whose threshold the total is above and
// whose mark is 0: at most one per improvement.
//
// Levels: after the newest level `level` was won (the progress then raised past it), post the
// level; 10, 20, 30, 40 and 50 advance WIN_50 by its steps; 100, 200, 500, 1000, 1500, 2000,
// 2500 and 3000 unlock their level achievement unless it is marked already.
namespace GamesServicesPosts {

void StarsImproved(int totalStars);
void NewestLevelWon(int level);

} // namespace GamesServicesPosts
