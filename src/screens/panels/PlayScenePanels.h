#pragma once
// The canvas of the in-level panels in the play scene. The panels wait inactive until the board
// opens them, where the board's own search of the scene does not see them: this hands them to the
// board (the references it has not been given).
#include "engine/Behaviour.h"

class PlayScenePanels : public engine::Behaviour {
public:
    void Awake() override { HandToBoard(); }
    void Start() override { HandToBoard(); }
    // Sets the board's out-of-moves, win and pause views to the panels under this object.
    void HandToBoard();
};
