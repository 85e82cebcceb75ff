/*
 * Fills in the top bar of a level and turns the score into stars. Configure takes paths and
 * numbers, Awake resolves the paths to parts of the bar, and Start writes the first texts, places
 * the star marks and subscribes to the refresh message. From then on the score runs on two tracks:
 * SetPercent only moves a goal that Update walks the fill towards, raising stars on the way, while
 * UpdateScoreAmount starts a coroutine that counts the digits. Moves, seconds and coins go
 * straight to their texts.
 */
#include "screens/level/UITop.h"

#include "board/controller/Board.h"
#include "data/level/LevelLoader.h"
#include "data/settings/ConfigureGame.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "foundation/events/Messenger.h"
#include "foundation/util/Util.h"
#include "screens/panels/PanelKit.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

using panelkit::ObjectRef;
using panelkit::PartAt;

namespace {
// Adding and removing both build their callback here, so the removal names the same object and
// method as the subscription.
Callback RefreshCallback(UITop* top) { return Callback::Of<UITop>(top, &UITop::RefreshView); }
} // namespace

// A key that is absent keeps the value the field already has. The paths are read once, in Awake,
// so settings that arrive after it no longer change which parts are used.
void UITop::Configure(const nlohmann::json& s) {
    cointCount = s.value("cointCount", cointCount);
    duration = s.value("duration", duration);
    progressBarScoreEndFillAmount = s.value("progressBarScoreEndFillAmount", progressBarScoreEndFillAmount);
    percentOffest = s.value("percentOffest", percentOffest);
    textLevelPath_ = s.value("textLevel", textLevelPath_);
    textMovesPath_ = s.value("textMoves", textMovesPath_);
    textScorePath_ = s.value("textScore", textScorePath_);
    textCoinPath_ = s.value("textCoin", textCoinPath_);
    coinPath_ = s.value("coinUITransform", coinPath_);
    coinGroupPath_ = s.value("coinCanvasGroup", coinGroupPath_);
    versionPath_ = s.value("objVersion", versionPath_);
    progressBarPath_ = s.value("progressBarScore", progressBarPath_);
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k + 1);
        sliderPaths_[k] = s.value("pSlider_Star" + n, sliderPaths_[k]);
        starImagePaths_[k] = s.value("imageStar" + n, starImagePaths_[k]);
    }
}

// --- creation ---

void UITop::Awake() {
    // A board assigned beforehand is kept; the search is only for a bar without one.
    if (!board) board = engine::Ref<Board>(engine::FindObjectOfType<Board>());
    btnQuit = PartAt<engine::Button>(this, "BtnPause");
    panelkit::OnClick(btnQuit, [this] { OnQuit(); });
    goMove = ObjectRef(this, "txMoveCount");
    goTime = ObjectRef(this, "Time");
    textTime = PartAt<engine::Text>(this, "Time/Text");

    textLevel = PartAt<engine::Text>(this, textLevelPath_);
    textMoves = PartAt<engine::Text>(this, textMovesPath_);
    textScore = PartAt<engine::Text>(this, textScorePath_);
    textCoin = PartAt<engine::Text>(this, textCoinPath_);
    if (engine::GameObject* coin = panelkit::ObjectAt(this, coinPath_)) coinUITransform = engine::Ref<engine::Transform>(coin->transform());
    coinCanvasGroup = PartAt<engine::CanvasGroup>(this, coinGroupPath_);
    objVersion = ObjectRef(this, versionPath_);
    progressBarScore = PartAt<engine::Image>(this, progressBarPath_);
    // The arrays of pointers let one loop fill the separate members: k = 0 goes to pSlider_Star1
    // and imageStar1, k = 2 to pSlider_Star3 and imageStar3.
    engine::Ref<engine::Slider>* sliders[3] = {&pSlider_Star1, &pSlider_Star2, &pSlider_Star3};
    engine::Ref<engine::Image>* images[3] = {&imageStar1, &imageStar2, &imageStar3};
    for (int k = 0; k < 3; ++k) {
        *sliders[k] = PartAt<engine::Slider>(this, sliderPaths_[k]);
        *images[k] = PartAt<engine::Image>(this, starImagePaths_[k]);
    }

    panelkit::SetText(textCoin, std::to_string(cointCount));
    // The goal starts at the empty bar's fill, not at zero, because percentOffest is where a
    // progress of 0 stands.
    progressBarShowPercent += percentOffest;
}

// --- before the first frame ---

float UITop::StarProgress(int starScore) const {
    // A level without a three-star score puts every mark at the end of the bar.
    const int s3 = board ? board->iScoreStar3 : 0;
    // A star at 300 with three stars at 1200 gives 0.25. The test also keeps a three-star score of
    // 0 out of the division.
    return s3 > 0 ? static_cast<float>(starScore) / static_cast<float>(s3) : 1.0f;
}

void UITop::Start() {
    LevelLoader* level = LevelLoader::Instance.get();
    if (level) panelkit::SetText(textLevel, "Level " + std::to_string(level->level));
    // A level is played either against time or by moves, and the other counter is hidden. With no
    // loader the bar falls back to moves and shows 0.
    if (level && level->timeMode) {
        panelkit::SetShown(goMove, false);
        panelkit::SetText(textTime, std::to_string(level->timeTotal));
    } else {
        panelkit::SetShown(goTime, false);
        moves = level ? level->moves : 0;
        panelkit::SetText(textMoves, std::to_string(moves));
    }
    Messenger::AddListener(MessageEvents::UI_Refresh, RefreshCallback(this));
    // OnDestroy removes the listener only when this is set, since a bar destroyed before its Start
    // has added none.
    subscribed_ = true;

    // The version label shows in test builds only; an empty version string leaves the label the
    // text it already has.
    const bool testBuild = ConfigureGame::Instance && ConfigureGame::Instance->bIsBuildForTest;
    panelkit::SetShown(objVersion, testBuild);
    if (testBuild && objVersion)
        if (auto* label = objVersion->GetComponent<engine::Text>(); label && !ConfigureGame::Instance->strAppVersion_AND.empty())
            label->text = "v" + ConfigureGame::Instance->strAppVersion_AND;

    const float p1 = StarProgress(board ? board->iScoreStar1 : 0);
    const float p2 = StarProgress(board ? board->iScoreStar2 : 0);
    // The marks stand where the fill will be at each star's score; the bar and the sliders span
    // the same rectangle, so a slider's value is a fill amount.
    star1Percent = FillForProgress(p1);
    // With percentOffest 0.1, an end fill of 0.9 and a progress of 0.5 this gives 0.1 + 0.8 * 0.5
    // = 0.5.
    star2Percent = FillForProgress(p2);
    star3Percent = FillForProgress(1.0f);
    if (pSlider_Star1) pSlider_Star1->SetValueWithoutNotify(star1Percent);
    if (pSlider_Star2) pSlider_Star2->SetValueWithoutNotify(star2Percent);
    if (pSlider_Star3) pSlider_Star3->SetValueWithoutNotify(star3Percent);

    for (auto* image : {&imageStar1, &imageStar2, &imageStar3}) panelkit::SetShown(image->get(), false);
    // The fill starts level with the goal set in Awake, so Update has nothing to move until
    // SetPercent raises that goal.
    SetFill(percentOffest);
}

void UITop::OnDestroy() {
    if (!subscribed_) return;
    subscribed_ = false;
    Messenger::RemoveListener(MessageEvents::UI_Refresh, RefreshCallback(this));
}

// --- the score bar ---

void UITop::SetFill(float f) {
    // fill_ is kept even when there is no bar image, so stars are still reached without one.
    fill_ = std::clamp(f, 0.0f, 1.0f);
    if (progressBarScore) progressBarScore->fillAmount = fill_;
}

// Only the goal changes here; the bar itself moves in Update. A p above 1 may put the goal past a
// full bar, which Update caps.
void UITop::SetPercent(float p) {
    percent = p;
    progressBarShowPercent = FillForProgress(p);
}

// n runs from 1 to 3 and picks the image at n - 1; another value would read outside the array.
void UITop::ShowStar(int n) {
    engine::Ref<engine::Image>* images[3] = {&imageStar1, &imageStar2, &imageStar3};
    panelkit::SetShown(images[n - 1]->get(), true);
    // Stars are only ever raised: a level passed with three stars keeps them while its bar fills.
    if (board) board->star = std::max(board->star, n);
}

void UITop::Update() {
    // The fill stops at its goal (and at a full bar): it never stands past a score the level
    // did not reach.
    const float goal = std::min(progressBarShowPercent, 1.0f);
    // The fill only rises here: a goal lowered below it leaves the bar where it is. Stars are
    // tested only on frames in which the fill moves.
    if (fill_ < goal) {
        // The cap makes the last step land exactly on the goal, so a goal equal to a mark passes
        // the >= tests below. Going from 0.2 to a goal of 0.5 takes 1.2 s.
        SetFill(std::min(fill_ + engine::Time::deltaTime() * kFillPerSecond, goal));
        // Tested from the third mark down: with the marks in rising order, a fill past the third
        // would pass the lower tests too.
        if (fill_ >= star3Percent) ShowStar(3);
        else if (fill_ >= star2Percent) ShowStar(2);
        else if (fill_ >= star1Percent) ShowStar(1);
    }
    // ShowCoin only sets the flag; the fade happens here, frame by frame, and ends when alpha
    // reaches 1.
    if (showCoin && coinCanvasGroup && coinCanvasGroup->alpha < 1)
        coinCanvasGroup->alpha = std::min(1.0f, coinCanvasGroup->alpha + engine::Time::deltaTime() * kCoinFadePerSecond);
}

// --- the score count ---

void UITop::UpdateScoreAmount(int score) { StartCoroutine(StartUpdateScore(score)); }

// Counts the shown score from `start`, the score the last finished count ended on, to target. With
// start 100, target 300 and duration 0.5 the text reads 200 after 0.25 s. A duration of 0 skips
// the loop, and the division with it, and shows the target at once.
engine::Routine UITop::StartUpdateScore(int target) {
    float t = 0;
    while (t < duration) {
        const float shown = static_cast<float>(start) + static_cast<float>(target - start) * (t / duration);
        panelkit::SetText(textScore, panelkit::N0(static_cast<long long>(std::trunc(shown))));
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
    // The loop ends at the first t at or past duration without drawing it, so the exact target is
    // written here and becomes the next count's start.
    start = target;
    panelkit::SetText(textScore, panelkit::N0(target));
}

// --- moves, seconds and coins ---

void UITop::RefreshView() {
    // Runs on the UI_Refresh message and takes its numbers from the board, not from `moves`, which
    // DecreaseMoves and IncreaseMoves keep.
    if (!board) return;
    if (LevelLoader::Instance && LevelLoader::Instance->timeMode) panelkit::SetText(textTime, std::to_string(board->TimeLeft()));
    else panelkit::SetText(textMoves, std::to_string(board->MoveLeft()));
}

void UITop::DecreaseMoves() {
    --moves;
    panelkit::SetText(textMoves, std::to_string(moves));
}

void UITop::IncreaseMoves(int n) {
    moves += n;
    panelkit::SetText(textMoves, std::to_string(moves));
}

void UITop::UpdateTime(int time) { panelkit::SetText(textTime, std::to_string(time)); }

// Gives the point in the board's world that matches the coin icon on screen: canvas position to
// screen position, then through the main view's camera to the world. Without an icon the result is
// the zero vector; without a canvas the icon's position comes back unconverted.
engine::Vector3 UITop::GetCoinUIPosition() const {
    if (!coinUITransform) return {};
    // The purse sits on an interface canvas; the coins fly in the board's world.
    const engine::Vector3 onCanvas = Util::GetUIItemPosition(coinUITransform->gameObject());
    const engine::Canvas* canvas = coinUITransform->gameObject()->GetComponentInParent<engine::Canvas>();
    if (!canvas) return onCanvas;
    engine::Vector3 world = engine::Camera::MainView().ScreenToWorld(canvas->WorldToScreen(onCanvas));
    world.z = 0;
    return world;
}

// Adds to the number CoinCount reports, which starts from the configured value.
void UITop::CollectCoin() {
    ++cointCount;
    panelkit::SetText(textCoin, std::to_string(cointCount));
}

// --- the pause button ---

void UITop::OnQuit() {
    // During the bonus time the pause button does nothing, not even its click sound.
    if (!board || board->state == GameState::BonusTime) return;
    panelkit::PlayClick();
    if (board->pauseUI) board->pauseUI->Show();
}

ENGINE_REGISTER_COMPONENT(UITop)
