/*
 * Books a won level and runs the panel that celebrates it. Show2 settles the stars, activates the
 * panel, advances the progress, stores the best score, pays the coins and then starts the star and
 * rating coroutines. A rewarded video can pay the same coins a second time, and OnQuit loads the
 * map with its win flag set. The flags watchedVideo, doubled_, noAd and quitting_ tie these steps
 * together. The rating dialog counts each Yes in the preferences, where the next rating check
 * reads it.
 */
#include "screens/panels/UIWin.h"

#include "screens/panels/PanelKit.h"
#include "screens/panels/UIFailed.h"

#include "board/controller/Board.h"
#include "data/level/Configure.h"
#include "data/level/LevelLoader.h"
#include "data/player/GameDataManager.h"
#include "data/settings/ConfigureGame.h"
#include "engine/Application.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/UIEvent.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/ui/FloatCoin.h"
#include "foundation/util/Yielders.h"
#include "screens/map/LevelSelectSceneController.h"
#include "sdk/analytics/AnalyticsSink.h"
#include "services/ads/AdmobManager.h"
#include "services/games/GamesServicesPosts.h"
#include "services/server/StoreLink.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using namespace panelkit;

namespace {
int CurrentLevel() { return LevelLoader::Instance ? LevelLoader::Instance->level : 0; }

// An empty path gives an empty reference, so a layout can leave an object out.
engine::Ref<engine::GameObject> ObjectPath(const engine::Component* self, const std::string& path) {
    return path.empty() ? engine::Ref<engine::GameObject>() : ObjectRef(self, path);
}
} // namespace

// These strings are the names callers use, so they must stay spelled exactly as they are, "Clost"
// included.
UIWin::UIWin() {
    RegisterInvokable("OnQuit", [this] { OnQuit(); });
    RegisterInvokable("OnFrameShowComplete", [this] { OnFrameShowComplete(); });
    RegisterInvokable("OnFrameClostComplete", [this] { OnFrameClostComplete(); });
    // The shared show-and-hide animation ends its hide with this name.
    RegisterInvokable("OnFrameCloseComplete", [this] { OnFrameClostComplete(); });
}

void UIWin::Configure(const nlohmann::json& s) {
    // Only paths are kept here, and a missing key leaves the default. Awake turns them into
    // objects, so the settings must be read before the first activation.
    fxSunShinesPath_ = s.value("fxSunShines", fxSunShinesPath_);
    fxSuccessPath_ = s.value("fxSuccess", fxSuccessPath_);
    txScorePath_ = s.value("txScore", txScorePath_);
    txLevelPath_ = s.value("txLevel", txLevelPath_);
    rateMenuPath_ = s.value("objRateMenu", rateMenuPath_);
    starActionPath_ = s.value("scriptStarAction", starActionPath_);
    normalScorePath_ = s.value("objNormalScore", normalScorePath_);
    highScorePath_ = s.value("objHighScore", highScorePath_);
    topCoinTextPath_ = s.value("topCoinText", topCoinTextPath_);
    if (s.contains("stars") && s["stars"].is_array())
        for (auto& p : s["stars"])
            if (p.is_string()) starPaths_.push_back(p.get<std::string>());
    animShow = s.value("animShow", animShow);
    animHide = s.value("animHide", animHide);
}

// Marks are tested in order and the count stops at the first one missed. A score of 500 against
// 300, 450 and 800 gives 2. A mark of 0 or less counts as unset and also ends the count, so 300,
// 0, 400 gives 1.
int UIWin::StarsForScore(int score, int star1, int star2, int star3) {
    int stars = 0;
    for (int mark : {star1, star2, star3}) {
        if (mark <= 0 || score < mark) break;
        ++stars;
    }
    return stars;
}

// With minLevel 5, everyN 3 and maxRated 2, the sixth win of a run at level 9 is due if fewer than
// two ratings are counted; level 5 itself is not, as the level must exceed the minimum. Model 0
// may prompt repeatedly in one run, model 1 only once.
bool UIWin::RatePromptDue(int model, int level, int wonThisRun, int ratedCount, int minLevel, int everyN, int maxRated,
                          bool shownThisRun) {
    if (model != 0 && model != 1) return false;
    // This check also has to come before the remainder below, which would otherwise divide by
    // zero.
    if (everyN <= 0) return false;  // a setting of 0 never shows it
    if (level <= minLevel || wonThisRun % everyN != 0 || ratedCount >= maxRated) return false;
    return model == 0 || !shownThisRun;
}

Board* UIWin::FindBoard() {
    // The found board is kept for later calls; emptying the reference forces a new search.
    if (!board) board = engine::Ref<Board>(engine::FindObjectOfType<Board>());
    return board.get();
}

// --- creation (the first activation, inside Show2) ---

void UIWin::Awake() {
    created_ = true;
    m_Animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    contentGo = ObjectRef(this, "Content");
    if (auto* t = ObjectAt(this, "Content/NoAdPos")) transNoAdPos = engine::Ref<engine::Transform>(t->transform());
    floatCoin = engine::Ref<FloatCoin>(GetComponentInChildren<FloatCoin>(true));
    fxSunShines = ObjectPath(this, fxSunShinesPath_);
    fxSuccess = ObjectPath(this, fxSuccessPath_);
    txScore = PartAt<engine::Text>(this, txScorePath_);
    txLevel = PartAt<engine::Text>(this, txLevelPath_);
    objRateMenu = ObjectPath(this, rateMenuPath_);
    objNormalScore = ObjectPath(this, normalScorePath_);
    objHighScore = ObjectPath(this, highScorePath_);
    if (!starActionPath_.empty()) scriptStarAction = PartAt<StarActionView>(this, starActionPath_);
    stars.clear();
    for (auto& p : starPaths_) stars.push_back(ObjectRef(this, p));

    btnQuit = PartAt<engine::Button>(this, "Content/ButtonQuit");
    OnClick(btnQuit, [this] { OnQuit(); });
    btnWatchVideo = PartAt<engine::Button>(this, "Content/ButtonWatchVideo");
    // Both effects stay hidden until ShowEffect restarts them.
    SetShown(fxSuccess, false);
    SetShown(fxSunShines, false);
    // With no video to offer, the quit button moves to the position laid out for that case.
    if (!AdmobManager::CheckVideoAdsAvailable()) {
        SetShown(btnWatchVideo.get(), false);
        MoveTo(btnQuit, transNoAdPos.get());
    }
    OnClick(btnWatchVideo, [this] { OnVideoButton(); });
    if (AdmobManager::Instance) AdmobManager::Instance->firebase_AnalyticLogEvent_WIN(CurrentLevel());
}

void UIWin::Start() {
    if (m_Animator) m_Animator->SetTrigger(animShow);
}

void UIWin::Update() {
    // The back key quits, once: the scene switch that follows takes a while.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnQuit();
}

// --- booking and opening ---

void UIWin::Show2() {
    for (auto& s : stars) SetShown(s, false);
    Board* b = FindBoard();
    const int level = CurrentLevel();
    if (b) {
        // The stars of the win are those of the final score, whatever the animated score bar
        // has reached by now, and never fewer than the board set (a pass sets three).
        b->star = std::max(b->star, StarsForScore(b->score(), b->iScoreStar1, b->iScoreStar2, b->iScoreStar3));
        // Called only once the star count is final, after the raise above.
        b->WriteLevelStarToData();
    }
    ConfigureGame* config = ConfigureGame::Instance.get();
    // Raised before the rating coroutine starts, because RatePromptDue takes this count as the
    // wins of the run.
    if (config) ++config->m_iNumLevelPlayed;
    const int openCount = UIFailed::RaiseOpenGameCountOnce();
    const int starCount = b ? b->star : 0;
    sdk::SecondAnalytics::NewProgressionEvent(sdk::ProgressionStatus::Complete, "WIN_LEVEL_" + std::to_string(level),
                                              "_STAR_" + std::to_string(starCount), "OPEN_GAME_COUNT_" + std::to_string(openCount));
    if (AudioManager::Instance) AudioManager::Instance->PlayBGMSuccess();

    // The first activation runs Awake, which fills the texts, score objects and coin counter used
    // further down. Work on those has to stay below this line.
    gameObject()->SetActive(true);
    board = engine::Ref<Board>();
    b = FindBoard();
    if (auto* backdrop = GetComponent<engine::Image>()) {
        // Starts fully clear, so the fade to kBackdropAlpha begins from nothing.
        backdrop->color = {0, 0, 0, 0};
        engine::DOFade(backdrop, kBackdropAlpha, kFade);
    }
    if (!contentGo) contentGo = ObjectRef(this, "Content");
    btnQuit = PartAt<engine::Button>(this, "Content/ButtonQuit");

    GameDataManager* data = GameDataManager::Instance.get();
    // Progress moves only when the level won is the newest one. A replay of an older level skips
    // this block but still updates its best score and pays coins.
    if (data && level == data->LevelProgress()) {
        // Kept because the progress changes on the next line, while the chests and the post below
        // need the level just won.
        const int won = data->LevelProgress();
        data->SetLevelProgress(won + 1);
        engine::Log::Info("::::::::::::::::: GameDataManager.Instance.LevelProgress = ", data->LevelProgress());
        // True when the last level of a world was won. If a world had 20 levels, winning level 20
        // would set the progress to 21, and (21 - 1) % 20 is 0; the big group would step on, the
        // small one restart at 0, and the chests be added through level 40.
        if ((data->LevelProgress() - 1) % kWorldLevels == 0) {
            data->SetBigLevelGroupIndex(data->bigLevelGroupIndex() + 1);
            data->SetSmallLevelGroupIndex(0);
            data->SetLastPlayedLevelNumber(data->lastPlayedLevelNumber() + 1);
            // The new world's level chests go into the record with the progress.
            data->AddLevelTasksThrough(won + kWorldLevels);
            engine::Log::Info("::::::::::::::::: set new world on map");
        }
        GamesServicesPosts::NewestLevelWon(won);
    }

    const int score = b ? b->score() : 0;
    const std::string bestKey = "BEST_LEVEL_" + std::to_string(level);
    // An equal score is not a new best. Nor is a first score of 0, since a missing entry reads as
    // 0.
    const bool best = engine::Prefs::GetInt(bestKey, 0) < score;
    if (best) engine::Prefs::SetInt(bestKey, score);
    SetShown(objHighScore, best);
    SetShown(objNormalScore, !best);
    SetText(txLevel, "Level " + std::to_string(level));
    SetText(txScore, N0(score));

    // The amount is remembered because the video reward later pays the same sum again. Without a
    // board or top bar it is 0.
    coinsWon_ = b && b->topUI ? b->topUI->CoinCount() : 0;
    // Paid before any animation runs, so leaving early does not cost the player the coins.
    if (data) data->AddCoins(coinsWon_);
    StartCoroutine(StarAnimCoroutine());
    StartCoroutine(IEShowRateOnPlayScene());
}

// Counted from its start, the stars run at 0.8 s, the effects at 1.1 s, the coins fly at 1.6 s and
// the quit button appears at 1.75 s. The back key can leave sooner, as Update does not wait for
// this.
engine::Routine UIWin::StarAnimCoroutine() {
    co_await Yielders::GetWaitForSeconds(0.8f);
    Board* b = FindBoard();
    const int star = b ? b->star : 0;
    // A count outside 1 to 3 plays no star animation; the remaining steps still run.
    if (star >= 1 && star <= 3 && scriptStarAction) scriptStarAction->runStarAction(star);
    co_await Yielders::GetWaitForSeconds(0.3f);
    StartCoroutine(ShowEffect());
    co_await Yielders::GetWaitForSeconds(0.5f);
    // The video may have been watched before this point: 30 coins won are shown as 30, or as 60
    // once doubled_ is set.
    if (floatCoin) {
        // A doubling already under way shows its own count.
        if (!floatCoin->counting()) floatCoin->SetNumber(doubled_ ? 2 * coinsWon_ : coinsWon_);
        floatCoin->MoveTo();
    }
    co_await Yielders::GetWaitForSeconds(0.15f);
    SetShown(btnQuit.get(), true);
}

void UIWin::Restart(const engine::Ref<engine::GameObject>& fx) {
    if (!fx) return;
    // Switching the object off and on restarts what begins on activation. A particle system on the
    // object itself is also stopped and played, so it starts from the beginning.
    fx->SetActive(false);
    fx->SetActive(true);
    if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) {
        ps->Stop();
        ps->Play();
    }
}

engine::Routine UIWin::ShowEffect() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySoundStar1();
    co_await Yielders::GetWaitForSeconds(0.08f);
    Restart(fxSunShines);
    Restart(fxSuccess);
}

engine::Routine UIWin::IEShowRateOnPlayScene() {
    co_await Yielders::GetWaitForSeconds(1.0f);
    ConfigureGame* c = ConfigureGame::Instance.get();
    if (!c) co_return;
    // Evaluated after the wait, with the settings and the stored rating count as they are then.
    if (!RatePromptDue(c->iShowRate_Model, CurrentLevel(), c->m_iNumLevelPlayed, engine::Prefs::GetInt("RATED_COUNT", 0),
                       c->iMinLevel_ShowRate, c->iShowRate_TimeNumber, c->iMax_RateCount, c->m_bIsShowRateThisSession))
        co_return;
    // Only model 1 is limited to one prompt per run, so only it sets the flag.
    if (c->iShowRate_Model == 1) c->m_bIsShowRateThisSession = true;
    SetShown(objRateMenu, true);
    // A win that showed the rating prompt is not followed by an interstitial on the way out.
    noAd = true;
}

// --- x2 video ---

void UIWin::OnVideoButton() {
    // A tried video, paid or failed, is not offered again, and nothing starts once the panel is
    // leaving.
    if (watchedVideo || quitting_) return;
    // Bound to this panel: a video still showing when the scene goes pays nothing into it.
    AdmobManager::ShowVideoAds(*this, [this] { WatchVideoX2_success(); }, [this] { WatchVideoX2_failse(); });
}

// Shared by both outcomes. The video button goes away and the quit button takes the position used
// when there is no video.
void UIWin::VideoTried() {
    watchedVideo = true;
    SetInteractable(btnWatchVideo, false);
    SetShown(btnWatchVideo.get(), false);
    MoveTo(btnQuit, transNoAdPos.get());
}

void UIWin::WatchVideoX2_success() {
    // The purse the level paid, not whatever the counter shows before its flight.
    const int a = coinsWon_;
    // The counter is set to the level's own purse first, so that the doubling starts from the
    // right number even if the coin flight has not begun.
    if (floatCoin) {
        floatCoin->SetNumber(a);
        floatCoin->NumberX2();
    }
    VideoTried();
    // Tells StarAnimCoroutine to show the doubled sum if it reaches the counter later.
    doubled_ = true;
    noAd = true;
    // Adds the purse once, not twice, because Show2 has already paid it: 30 coins won come to 60
    // in total. The top bar text below shows that total directly.
    if (GameDataManager* data = GameDataManager::Instance.get()) data->AddCoins(a);
    if (Board* b = FindBoard(); b && b->topUI && !topCoinTextPath_.empty())
        if (engine::Transform* t = b->topUI->transform()->Find(topCoinTextPath_))
            if (auto* text = t->GetComponent<engine::Text>()) text->text = std::to_string(2 * a);
    DesignEvent("WatchVideoX2_AtMenuWin_success:Level_" + std::to_string(CurrentLevel()));
}

void UIWin::WatchVideoX2_failse() {
    VideoTried();
    // A failed video pays nothing and leaves the interstitial allowed at the exit.
    noAd = false;
}

// --- quit ---

void UIWin::OnQuit() {
    // The button, the back key and the named call all end up here; the flag lets only the first
    // one start the scene switch.
    if (quitting_) return;
    quitting_ = true;
    if (m_Animator) m_Animator->SetTrigger(animHide);
    GameDataManager::SceneJumpFromPlayScene = true;
    // The interstitial needs an ad manager, a network and noAd unset. A doubled purse or a rating
    // prompt sets noAd and so skips it.
    if (AdmobManager::Instance && NetworkReachable() && !noAd) AdmobManager::Instance->ShowInterstitialAds(ShowAdsMenu::Win);
    // Loading is requested right away and does not wait for the hide animation. The win flag is
    // set once the map is loaded and its controller is found.
    LoadingManager::Instance()->LoadScene(Configure::LevelSelect, [](const std::string&, LoadSceneMode) {
        if (engine::FindObjectOfType<LevelSelectSceneController>()) LevelSelectSceneController::win = true;
    });
}

void UIWin::OnFrameShowComplete() { StartCoroutine(StarAnimCoroutine()); }

// --- the in-level rating prompt ---

RateOnPlaySceneDialog::RateOnPlaySceneDialog() {
    RegisterInvokable("OnCClickBtn_Yes", [this] { OnCClickBtn_Yes(); });
    RegisterInvokable("OnClickBtn_No", [this] { OnClickBtn_No(); });
}

void RateOnPlaySceneDialog::Configure(const nlohmann::json& s) {
    // Pictures that fail to load are left out, so the random pick in Start draws only from usable
    // ones.
    if (s.contains("arrSpriteContainText") && s["arrSpriteContainText"].is_array())
        for (auto& p : s["arrSpriteContainText"])
            if (p.is_string())
                if (auto sprite = engine::Sprite::LoadForInterface(p.get<std::string>())) arrSpriteContainText.push_back(sprite);
    imagePath_ = s.value("imgContainText", imagePath_);
}

void RateOnPlaySceneDialog::Start() {
    // An image that is already assigned is kept; the configured path is only a fallback.
    if (!imgContainText && !imagePath_.empty()) imgContainText = PartAt<engine::Image>(this, imagePath_);
    if (imgContainText && !arrSpriteContainText.empty())
        imgContainText->sprite = arrSpriteContainText[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(arrSpriteContainText.size())))];
    url = "market://details?id=" + StoreLink::OwnPackageId();
}

void RateOnPlaySceneDialog::OnCClickBtn_Yes() {
    // Counts the press on Yes, whatever the player then does in the store. Once the count reaches
    // the configured maximum, RatePromptDue no longer asks.
    engine::Prefs::SetInt("RATED_COUNT", engine::Prefs::GetInt("RATED_COUNT", 0) + 1);
    engine::Log::Info("Btn Rate Click YES");
    engine::Application::OpenURL(url);
    DesignEvent("CLICK_RATE_PLAYSCENE:Level " + std::to_string(CurrentLevel()));
    gameObject()->SetActive(false);
}

// A No leaves the count alone, so the prompt can return at a later win.
void RateOnPlaySceneDialog::OnClickBtn_No() {
    engine::Log::Info("Btn Rate Click NO");
    gameObject()->SetActive(false);
}

ENGINE_REGISTER_COMPONENT(UIWin)
ENGINE_REGISTER_COMPONENT(RateOnPlaySceneDialog)
