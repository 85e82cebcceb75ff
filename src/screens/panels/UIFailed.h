#pragma once
// The failed panel: ends a lost level. It books the loss for analytics (once per run it raises the
// open count), takes a life, plays the fail jingle, and offers replay (the level is read again and
// its pre-level panel opens over the board) or quit (back to the map). A script on an inactive
// object of the play scene.
#include "engine/Behaviour.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

class Board;

class UIFailed : public engine::Behaviour {
public:
    engine::Ref<engine::Button> btnQuit;
    engine::Ref<engine::Button> btnReplay;
    engine::Ref<engine::GameObject> contentGo;
    engine::Ref<engine::Animator> m_Animator;

    void Awake() override;
    void Start() override;

    void Show();
    // Shows the panel with `why` in place of its usual words ("Content/TextFail").
    void Show(const std::string& why);
    void OnBtnReplay();
    void OnQuitButton();

    // Why a level with no move that a reshuffle could make ended without a revive.
    static inline const std::string kNoMoveText = "No move is left, and a shuffle cannot make one.";

    // Raises "OPEN_GAME_COUNT" once per run (the first win or loss) and returns it.
    static int RaiseOpenGameCountOnce();
    // The interstitial of the loss, when the ads manager and a network are there.
    static void RequestLoseInterstitial();
    // What the panel says: what ended the level, and how many pieces its targets still wanted.
    static std::string FailText(bool timeBomb, bool timed, int left);
    // The same for the level on this board (none: no board).
    static std::string FailText(const Board* board);

    engine::Ref<engine::Text> textFail;

private:
    bool acted_ = false;
};
