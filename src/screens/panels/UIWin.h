#pragma once
// The win panel: where a won level is booked (its stars, the level progress when the newest level
// was won, the best score, the coins of the level's purse, the win events), then the star
// sequence, the x2 coins video, the in-level rating prompt, and the way back to the map, which then
// opens the next level's pre-level panel. A script on an inactive object of the play scene.
#include "board/controller/BoardViews.h"

#include "engine/Routine.h"
#include "engine/anim/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

class Board;
class FloatCoin;

// What the win panel asks of the star animation player on it: play the one-, two- or three-star
// animation. The in-level interface's star player implements it.
class StarActionView : public engine::Behaviour {
public:
    virtual void runStarAction(int iStar) = 0;
};

class UIWin : public UIWinView {
public:
    static constexpr float kBackdropAlpha = 0.75f;
    static constexpr float kFade = 0.6f;
    static constexpr int kWorldLevels = 300;

    engine::Ref<engine::GameObject> fxSunShines, fxSuccess;
    engine::Ref<engine::Button> btnQuit;
    engine::Ref<engine::Button> btnWatchVideo;
    engine::Ref<engine::GameObject> contentGo;
    engine::Ref<engine::Text> txScore, txLevel;
    bool watchedVideo = false;
    engine::Ref<Board> board;
    std::vector<engine::Ref<engine::GameObject>> stars;
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<FloatCoin> floatCoin;
    engine::Ref<engine::Transform> transNoAdPos;
    bool noAd = false;
    std::string animShow = "Show";
    std::string animHide = "Hide";
    engine::Ref<engine::GameObject> objRateMenu;
    engine::Ref<StarActionView> scriptStarAction;
    engine::Ref<engine::GameObject> objNormalScore, objHighScore;

    UIWin();
    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void Show() override { Show2(); }
    void Show2();
    void OnQuit();
    void WatchVideoX2_success();
    void WatchVideoX2_failse();
    void OnFrameShowComplete();
    void OnFrameClostComplete() {}

    // The stars a score earns against the level's star scores (a mark of 0 or less is not set).
    static int StarsForScore(int score, int star1, int star2, int star3);
    // Whether the rating prompt shows: the model, the level, the levels won in this run, the
    // times the player rated, the setting's numbers and whether it was shown in this run.
    static bool RatePromptDue(int model, int level, int wonThisRun, int ratedCount, int minLevel, int everyN, int maxRated,
                              bool shownThisRun);
    // The coins the level gave (its purse) at the booking.
    int coinsWon() const { return coinsWon_; }
    bool quitting() const { return quitting_; }

private:
    engine::Routine StarAnimCoroutine();
    engine::Routine ShowEffect();
    engine::Routine IEShowRateOnPlayScene();
    Board* FindBoard();
    void OnVideoButton();
    void VideoTried();
    static void Restart(const engine::Ref<engine::GameObject>& fx);

    std::vector<std::string> starPaths_;
    std::string fxSunShinesPath_, fxSuccessPath_, txScorePath_, txLevelPath_, rateMenuPath_, starActionPath_, normalScorePath_,
        highScorePath_;
    std::string topCoinTextPath_ = "Coin/Text";
    int coinsWon_ = 0;
    bool quitting_ = false;
    bool doubled_ = false;  // the x2 video paid
    bool created_ = false;
};

// The in-level rating prompt on the win panel: one of its pictures at random, and the store page
// of the game on "yes".
class RateOnPlaySceneDialog : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::Sprite>> arrSpriteContainText;
    engine::Ref<engine::Image> imgContainText;
    std::string url;

    RateOnPlaySceneDialog();
    void Configure(const nlohmann::json& settings) override;
    void Start() override;
    void OnCClickBtn_Yes();
    void OnClickBtn_No();

private:
    std::string imagePath_;
};
