/*
 * Slides a panel in, revives the board when its watch button is pressed, and slides the panel out
 * again. Awake finds the parts by path, binds the buttons and schedules Show. The watch button
 * schedules OnClose, which lets the ExPanel run the exit if there is one and otherwise finishes at
 * once. Show clears closing_ and OnClose sets it, so presses made during the exit are ignored.
 */
#include "screens/panels/WatchVideo.h"

#include "screens/panels/BoardRevive.h"
#include "screens/panels/PanelKit.h"

#include "board/controller/Board.h"
#include "data/player/GameDataManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/tween/Shortcuts.h"
#include "foundation/ui/ExPanel.h"

using namespace panelkit;

WatchVideo::WatchVideo() {
    // Awake and OnWatchButton schedule these two by name, so the strings must match the ones given
    // to Invoke.
    RegisterInvokable("Show", [this] { Show(); });
    RegisterInvokable("OnClose", [this] { OnClose(); });
}

void WatchVideo::Awake() {
    // The short delay lets the rest of Awake fill contentGo and the two positions before Show
    // reads them.
    Invoke("Show", kShowDelay);
    TextCoin = PartAt<engine::Text>(this, "Content/Btn_coin/Text");
    SetText(TextCoin, std::to_string(GameDataManager::Instance ? GameDataManager::Instance->CoinCount() : 0));
    btnClose = PartAt<engine::Button>(this, "Content/ButtonClose");
    ButtonWatchVideo = PartAt<engine::Button>(this, "Content/ButtonWatchVideo");
    OnClick(btnClose, [this] { OnClose(); });
    OnClick(ButtonWatchVideo, [this] { OnWatchButton(); });
    contentGo = ObjectRef(this, "Content");
    if (auto* t = ObjectAt(this, "StartPos")) startPosTrans = engine::Ref<engine::Transform>(t->transform());
    if (auto* t = ObjectAt(this, "EndPos")) endPosTrans = engine::Ref<engine::Transform>(t->transform());
    panelRaycastMask = ObjectRef(this, "PanelRaycastMask");
    board = engine::Ref<Board>(engine::FindObjectOfType<Board>());
    exPanel_ = engine::Ref<ExPanel>(GetComponent<ExPanel>());
    SetShown(panelRaycastMask, false);
}

void WatchVideo::Show() {
    closing_ = false;
    gameObject()->SetActive(true);
    if (contentGo && startPosTrans) contentGo->transform()->SetLocalPosition(startPosTrans->localPosition());
    if (auto* image = GetComponent<engine::Image>()) {
        // Starting from clear black makes every showing fade in from nothing, even when the last
        // one ended at 0.75.
        image->color = {0, 0, 0, 0};
        engine::DOFade(image, 0.75f, kFade);
    }
    if (contentGo && endPosTrans)
        engine::DOLocalMoveY(contentGo->transform(), endPosTrans->localPosition().y, kSlide)->SetEase(engine::Ease::OutQuint);
}

void WatchVideo::OnWatchButton() {
    if (closing_) return;
    if (board) boardrevive::Revive(*board);
    // The mask stays up through the 0.1 s wait and the exit, until done in OnClose takes it down.
    SetShown(panelRaycastMask, true);
    CloseOutOfMove();
    Invoke("OnClose", kCloseDelay);
}

void WatchVideo::CloseOutOfMove() {
    if (engine::GameObject* store = engine::GameObject::Find("CanvasUI2/PanelStore(Clone)"); store && store->activeSelf()) store->SetActive(false);
}

void WatchVideo::OnClose() {
    if (closing_) return;
    closing_ = true;
    // The exit may end after this component is gone, so done holds a Ref it can test instead of a
    // bare pointer.
    engine::Ref<WatchVideo> self(this);
    auto done = [self] {
        if (!self) return;
        self->gameObject()->SetActive(false);
        if (self->contentGo && self->startPosTrans) self->contentGo->transform()->SetLocalPosition(self->startPosTrans->localPosition());
        SetShown(self->panelRaycastMask, false);
    };
    const engine::Vector3 start = startPosTrans ? startPosTrans->localPosition() : engine::Vector3{};
    if (exPanel_)
        exPanel_->Hide(start, done);
    else
        done();
}

ENGINE_REGISTER_COMPONENT(WatchVideo)
