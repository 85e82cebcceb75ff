/*
 * Handles the pause panel: showing and hiding it, switching music and sound, and leaving the play
 * by replay or by going home. Both ways out first ask `CanClick` whether the level is still
 * undecided, then share `TakeLifeAndLock`, which charges the life and disables both buttons.
 * Replay reloads the level and puts the pre-level panel up before closing this one, while home
 * loads another scene. `isShow` guards the close, and the time scale goes back to 1 on every way
 * out.
 */
#include "screens/panels/UIPause.h"

#include "screens/panels/BoardRevive.h"
#include "screens/panels/PanelKit.h"

#include "board/controller/Board.h"
#include "data/level/Configure.h"
#include "data/level/LevelLoader.h"
#include "data/player/GameDataManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/resources/SpineManager.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/ui/EXButton.h"
#include "foundation/ui/ExPanel.h"
#include "foundation/ui/UIManager.h"

using namespace panelkit;

Board* UIPause::GetBoard() {
    if (!board) board = engine::Ref<Board>(engine::FindObjectOfType<Board>());
    return board.get();
}

void UIPause::Awake() {
    GetBoard();
    exPanel_ = engine::Ref<ExPanel>(GetComponent<ExPanel>());
    btnClose = PartAt<engine::Button>(this, "Content/ButtonClose");
    btnQuit = PartAt<engine::Button>(this, "Content/ButtonHome");
    btnReplay = PartAt<engine::Button>(this, "Content/ButtonRetry");
    btnMusicOn = PartAt<engine::Button>(this, "Content/ButtonMusicOn");
    btnSoundOn = PartAt<engine::Button>(this, "Content/ButtonSoundOn");
    contentGo = ObjectRef(this, "Content");
    if (auto* t = ObjectAt(this, "StartPos")) startPosTrans = engine::Ref<engine::Transform>(t->transform());
    if (auto* t = ObjectAt(this, "EndPos")) endPosTrans = engine::Ref<engine::Transform>(t->transform());
    OnClick(btnClose, [this] { OnClose(); });
    OnClick(btnQuit, [this] { OnHomeButton(); });
    OnClick(btnReplay, [this] { OnBtnReplay(); });
    OnClick(btnMusicOn, [this] { OnMusicButton(); });
    OnClick(btnSoundOn, [this] { OnSoundButton(); });
    AudioManager* audio = AudioManager::Instance.get();
    // Only the off state is applied here, to match the settings saved in the audio manager; a
    // sound that is on leaves its button as the layout has it.
    if (audio && audio->bgmOff && btnMusicOn)
        if (auto* ex = btnMusicOn->GetComponent<EXButton>()) ex->SetOffSprite();
    if (audio && audio->soundOff && btnSoundOn)
        if (auto* ex = btnSoundOn->GetComponent<EXButton>()) ex->SetOffSprite();
}

// The content is put at its start position first, so each showing slides in from the same place.
// Without an `ExPanel` or an end position it stays there.
void UIPause::Show() {
    isShow = true;
    gameObject()->SetActive(true);
    if (contentGo && startPosTrans) contentGo->transform()->SetLocalPosition(startPosTrans->localPosition());
    PlayDialogOut();
    if (exPanel_ && endPosTrans) exPanel_->Show(endPosTrans->localPosition());
}

void UIPause::OnClose() {
    // The flag drops before the hide animation ends, so a second press during it does nothing.
    if (!isShow) return;
    PlayClick();
    // Restored before the hide starts, so the game does not stay slowed or stopped once the panel
    // is gone.
    engine::Time::SetTimeScale(1);
    isShow = false;
    engine::Ref<UIPause> self(this);
    // Runs when the animation ends, or at once without an `ExPanel`. The panel may have been
    // destroyed by then, hence the test of `self`.
    auto done = [self] {
        if (!self) return;
        self->gameObject()->SetActive(false);
        if (self->contentGo && self->startPosTrans) self->contentGo->transform()->SetLocalPosition(self->startPosTrans->localPosition());
        self->isShow = false;
    };
    const engine::Vector3 start = startPosTrans ? startPosTrans->localPosition() : engine::Vector3{};
    if (exPanel_)
        exPanel_->Hide(start, done);
    else
        done();
}

// Refuses once the result is settled, so that leaving cannot cost a life for a level already won
// or lost. The targets are checked as well as the state, which covers a board whose targets are
// met before its state says so. With no board there is nothing to protect and the press is
// allowed.
bool UIPause::CanClick() {
    Board* b = GetBoard();
    if (!b) return true;
    if (b->state == GameState::BonusTime || b->state == GameState::GameFailed || b->state == GameState::GameWin) return false;
    return !b->IsAllTargetComplete();
}

// Both buttons are disabled together because both handlers test them: after one press, neither a
// repeat nor the other button can take a second life.
void UIPause::TakeLifeAndLock() {
    if (SpriteSpineManager::Instance) SpriteSpineManager::Instance->RecircleAllUsingSpineObject();
    if (GameDataManager::Instance) GameDataManager::Instance->LifeDown();
    SetInteractable(btnQuit, false);
    SetInteractable(btnReplay, false);
    PlayClick();
    engine::Time::SetTimeScale(1);
}

void UIPause::OnBtnReplay() {
    if (!CanClick() || (btnReplay && !btnReplay->interactable())) return;
    TakeLifeAndLock();
    // The level is read again under the board of this play: the board stops first, so that
    // nothing of it lowers the fresh level's targets.
    boardrevive::Leave(GetBoard());
    // The same level number is loaded again before the pre-level panel opens, since that panel
    // shows the level just loaded.
    if (LevelLoader::Instance) LevelLoader::Instance->LoadLevel(LevelLoader::Instance->level, false);
    if (UIManager::Instance) UIManager::Instance->ShowPanel(UIType::LevelInfo);
    OnClose();
}

void UIPause::OnHomeButton() {
    if (!CanClick() || (btnQuit && !btnQuit->interactable())) return;
    // Leaving the scene ends the board anyway; the animations go back to their pools first.
    TakeLifeAndLock();
    // Set before the load begins, so the flag is already in place when the next scene starts.
    GameDataManager::SceneJumpFromPlayScene = true;
    LoadingManager::Instance()->LoadScene(Configure::LevelSelect);
}

// `bgmOff` alone decides the direction, so the switch follows the audio manager's state and not
// the button's look. `OnSoundButton` does the same with `soundOff`.
void UIPause::OnMusicButton() {
    AudioManager* audio = AudioManager::Instance.get();
    if (!audio) return;
    if (audio->bgmOff)
        audio->BGMTurnOn();
    else
        audio->BGMTurnOff();
}

void UIPause::OnSoundButton() {
    AudioManager* audio = AudioManager::Instance.get();
    if (!audio) return;
    if (audio->soundOff)
        audio->SoundTurnOn();
    else
        audio->SoundTurnOff();
}

ENGINE_REGISTER_COMPONENT(UIPause)
