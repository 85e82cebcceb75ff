#pragma once
// The out-of-moves panel: every loss passes through it first. The board's entry shows the big
// word (no more moves, or no more time) and the panel slides in 2.5 s later, offering a revive for
// coins (a price that rises with each opening in a play of the level), a revive for a rewarded
// video and, from a configurable opening on, a skip that passes the level with three stars.
// Closing without a revive opens the failed panel. A script on an inactive object of the play
// scene; one opening per loss however often the board reports it.
#include "board/controller/BoardViews.h"

#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>

class Board;
class ExPanel;
class UIFailed;

class UIOutOfMove : public UIOutOfMoveView {
public:
    static constexpr float kOpenDelay = 2.5f;
    static constexpr float kFade = 0.6f;
    static constexpr float kSlide = 0.6f;
    static constexpr float kCloseDelay = 0.1f;
    static constexpr float kBackdropAlpha = 0.75f;
    static inline const std::string kWordNoMoreMove = "Textures/word/word_no_more_move";
    static inline const std::string kWordNoMoreTime = "Textures/word/word_no_more_time";
    static inline const std::string kReviveKey = "REVIVE_LEVEL_";

    engine::Ref<Board> board;
    engine::Ref<UIFailed> failedUI;
    int outOfMoveTime = 0;
    engine::Ref<engine::Text> textPirce;
    engine::Ref<engine::Text> txCoinText;
    engine::Ref<engine::Button> btnBuy;
    engine::Ref<engine::Button> btnReviveVideo;
    engine::Ref<engine::Button> btnSkipLevel;
    engine::Ref<engine::Button> btnPlusCoin;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::GameObject> contentGo;
    engine::Ref<engine::Transform> startPosTrans;
    engine::Ref<engine::Transform> endPosTrans;
    engine::Ref<engine::GameObject> panelRaycastMask;
    engine::Ref<engine::Image> imagePanelBackground;
    engine::Ref<engine::GameObject> imageContentOutOfMove;
    engine::Ref<engine::GameObject> imageTitleOutOfMove;
    engine::Ref<engine::GameObject> imageTitleOutOfTime;
    engine::Ref<engine::GameObject> imageContentOutOfTime;
    // Says what this opening's revive gives (moves, seconds or a defused bomb).
    engine::Ref<engine::Text> textReviveOffer;
    // The price of this opening's coin revive, as computed (the text only shows it).
    int currentPrice = 0;

    UIOutOfMove();
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    void Show() override;
    void ShowNoMoreTime() override;
    void Show2();
    void RefreshView();
    void OnClose();
    void OnCloseNoShowFailedUI();
    void SuccessReviveVideo();
    void FailseReviveVideo();
    Board* GetBoard();

    void OnReviveButton();
    void OnVideoReviveButton();
    void OnSkipButton();
    void OnPlusCoinButton();

    // The coin revive's price of opening n (1, 2, ...) in a play of the level.
    static int PriceOfOpening(int n, int price, int priceNext) { return price + (n - 1) * priceNext; }
    // Whether the skip button shows at opening n with the setting (-1: never).
    static bool SkipShown(int n, int setting) { return setting != -1 && n >= setting; }
    // The level band of the difficulty event ("0_TO_500" ... "2500_TO_3000"), "" above 3000.
    static std::string DifficultyBand(int level);

    // Where the panel stands: hidden, word shown (opening pending), open, closing, or done (the
    // failed panel took over and the level is over).
    enum class Phase { Hidden, Pending, Open, Closing, Done };
    Phase phase() const { return phase_; }

private:
    void Enter(const std::string& word, bool jingle);
    void ShowWord(const std::string& word);
    // The shared part of both revives: the board back in play, the revive counter, the mask and
    // the close 0.1 s later.
    void ReviveAndClose(const std::string& eventPrefix, bool versionedBand);
    void Hide(bool followUp);
    // The level is over: the failed panel takes over, with `why` when it has a reason to give.
    void OpenFailed(const std::string& why);
    int Level() const;
    int Coins() const;

    Phase phase_ = Phase::Hidden;
    bool subscribed_ = false;
    bool created_ = false;
    engine::Ref<ExPanel> exPanel_;
};
