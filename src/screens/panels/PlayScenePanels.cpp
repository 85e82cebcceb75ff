/*
 * Fills only the board's empty panel references from this object's children, inactive ones
 * included. Since Awake and Start both run it, a board not found the first time gets a second
 * chance.
 */
#include "screens/panels/PlayScenePanels.h"

#include "board/controller/Board.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"

void PlayScenePanels::HandToBoard() {
    Board* board = Board::Instance ? Board::Instance.get() : engine::FindObjectOfType<Board>();
    if (!board) return;
    if (!board->outofmoveUI) board->outofmoveUI = engine::Ref<UIOutOfMoveView>(GetComponentInChildren<UIOutOfMoveView>(true));
    if (!board->winUI) board->winUI = engine::Ref<UIWinView>(GetComponentInChildren<UIWinView>(true));
    if (!board->pauseUI) board->pauseUI = engine::Ref<UIPauseView>(GetComponentInChildren<UIPauseView>(true));
}

ENGINE_REGISTER_COMPONENT(PlayScenePanels)
