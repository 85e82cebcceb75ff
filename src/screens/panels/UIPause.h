#pragma once
// The pause panel: opened by the back key or the top bar's pause button, it slides in over the
// board with resume, retry, home and the music and sound switches. It does not stop the level:
// the time scale is unchanged and a timed level's timer keeps running. Retry and home only act
// while the level is still undecided. A script on an inactive object of the play scene.
#include "board/controller/BoardViews.h"

#include "engine/ui/Selectable.h"

class Board;
class EXButton;
class ExPanel;

class UIPause : public UIPauseView {
public:
    engine::Ref<Board> board;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Button> btnQuit;
    engine::Ref<engine::Button> btnReplay;
    engine::Ref<engine::Button> btnMusicOn;
    engine::Ref<engine::Button> btnSoundOn;
    engine::Ref<engine::GameObject> contentGo;
    engine::Ref<engine::Transform> startPosTrans;
    engine::Ref<engine::Transform> endPosTrans;

    void Awake() override;

    void Show() override;
    void OnClose();
    void Hide() { OnClose(); }
    void OnBtnReplay();
    void OnHomeButton();
    void OnMusicButton();
    void OnSoundButton();
    bool CanClick();

private:
    Board* GetBoard();
    void TakeLifeAndLock();
    engine::Ref<ExPanel> exPanel_;
};
