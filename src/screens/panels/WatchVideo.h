#pragma once
// The older out-of-moves panel: it revives the board the way the out-of-moves panel does, without
// showing a video. Nothing in the game opens it; its template belongs to UIType::WatchVideo.
#include "engine/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class Board;
class ExPanel;

class WatchVideo : public engine::Behaviour {
public:
    static constexpr float kShowDelay = 0.01f;
    static constexpr float kFade = 0.6f;
    static constexpr float kSlide = 0.6f;
    static constexpr float kCloseDelay = 0.1f;

    engine::Ref<engine::Text> TextCoin;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Button> ButtonWatchVideo;
    engine::Ref<engine::GameObject> contentGo;
    engine::Ref<engine::Transform> startPosTrans;
    engine::Ref<engine::Transform> endPosTrans;
    engine::Ref<engine::GameObject> panelRaycastMask;
    engine::Ref<Board> board;

    WatchVideo();
    void Awake() override;

    void Show();
    void OnClose();
    void CloseOutOfMove();
    void OnWatchButton();

private:
    engine::Ref<ExPanel> exPanel_;
    bool closing_ = false;
};
