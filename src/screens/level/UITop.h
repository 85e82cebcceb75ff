#pragma once
// The bar across the top of a level: the level number, the moves or seconds left, the counting
// score, the score bar with its three star marks, the level's coin purse and the pause button.
// Its score bar is what decides the level's stars: as the fill passes a star mark it writes the
// board's star count.
#include "board/controller/BoardViews.h"

#include "engine/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <string>

class Board;

class UITop : public UITopView {
public:
    // The fill's speed: the whole bar in 4 s.
    static constexpr float kFillPerSecond = 0.25f;
    // The coin purse's fade-in: fully shown in a third of a second.
    static constexpr float kCoinFadePerSecond = 3;

    engine::Ref<engine::Text> textLevel;
    engine::Ref<engine::Text> textMoves;
    engine::Ref<engine::Text> textScore;
    engine::Ref<engine::Text> textTime;
    int moves = 0;
    engine::Ref<engine::Button> btnQuit;
    engine::Ref<engine::GameObject> goMove;
    engine::Ref<engine::GameObject> goTime;
    engine::Ref<Board> board;
    bool hide = false;
    bool showCoin = false;
    engine::Ref<engine::Transform> coinUITransform;
    engine::Ref<engine::Text> textCoin;
    engine::Ref<engine::CanvasGroup> coinCanvasGroup;
    engine::Ref<engine::GameObject> objVersion;
    int cointCount = 20;
    float duration = 0.5f;
    int start = 0;
    float progressBarScoreEndFillAmount = 1;
    float percentOffest = 0;
    float percent = 0;
    float progressBarShowPercent = 0;
    engine::Ref<engine::Image> progressBarScore;
    engine::Ref<engine::Slider> pSlider_Star1, pSlider_Star2, pSlider_Star3;
    engine::Ref<engine::Image> imageStar1, imageStar2, imageStar3;
    float star1Percent = 1, star2Percent = 1, star3Percent = 1;
    // Not read: the pause button opens the board's pause panel.
    engine::Ref<UIPauseView> pauseUI;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetPercent(float p) override;
    void UpdateScoreAmount(int score) override;
    engine::Routine StartUpdateScore(int target);
    void RefreshView();
    void DecreaseMoves() override;
    void IncreaseMoves(int n) override;
    void UpdateTime(int time) override;
    void ShowCoin() override { showCoin = true; }
    engine::Vector3 GetCoinUIPosition() const override;
    void CollectCoin() override;
    int CoinCount() const override { return cointCount; }
    void Hide() { hide = true; }
    void OnQuit();

    // The bar's fill for a score progress (score / three-star score). The fill goal, the star
    // marks and the star thresholds all go through it, so a mark sits exactly where the fill
    // stands when the score reaches that star's score.
    float FillForProgress(float progress) const {
        return percentOffest + (progressBarScoreEndFillAmount - percentOffest) * progress;
    }
    // The fill the bar shows now (0..1).
    float fill() const { return fill_; }

private:
    void SetFill(float f);
    void ShowStar(int n);
    float StarProgress(int starScore) const;

    std::string textLevelPath_ = "TextLevel";
    std::string textMovesPath_ = "txMoveCount/Text";
    std::string textScorePath_ = "ScoreBar/TextScore";
    std::string textCoinPath_ = "Coin/Text";
    std::string coinPath_ = "Coin/Icon";
    std::string coinGroupPath_ = "Coin";
    std::string versionPath_ = "TextVersion";
    std::string progressBarPath_ = "ScoreBar/Fill";
    std::string sliderPaths_[3] = {"ScoreBar/Star1", "ScoreBar/Star2", "ScoreBar/Star3"};
    std::string starImagePaths_[3] = {"ScoreBar/Star1/HandleArea/Handle/Lit", "ScoreBar/Star2/HandleArea/Handle/Lit",
                                      "ScoreBar/Star3/HandleArea/Handle/Lit"};
    float fill_ = 0;
    bool subscribed_ = false;
};
