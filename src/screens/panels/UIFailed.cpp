/*
 * Ends a lost level and leads on to a replay or to the map. Show() reports the loss, takes the
 * life, activates the object and writes the text built by FailText(). OnBtnReplay() and
 * OnQuitButton() share acted_, so one press counts for each showing. The static helpers need no
 * panel and can be called from elsewhere.
 */
#include "screens/panels/UIFailed.h"

#include "screens/level/UITarget.h"
#include "screens/panels/BoardRevive.h"
#include "screens/panels/PanelKit.h"

#include "board/controller/Board.h"
#include "data/level/Configure.h"
#include "data/level/LevelLoader.h"
#include "data/player/GameDataManager.h"
#include "data/settings/ConfigureGame.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "sdk/analytics/AnalyticsSink.h"
#include "services/ads/AdmobManager.h"

using namespace panelkit;

namespace {
const char* kOpenGameCount = "OPEN_GAME_COUNT";
int CurrentLevel() { return LevelLoader::Instance ? LevelLoader::Instance->level : 0; }
// The targets still open, as the level's target list words them.
std::string TargetLeft() {
    // The list in the scene is asked first. Without one the text is built from the loaded level,
    // and without a level the bare prefix is returned.
    if (UITarget* list = FindInScene<UITarget>()) return list->getTargetLeft();
    return LevelLoader::Instance ? UITarget::TargetLeftText(*LevelLoader::Instance) : "TargetLeft_";
}
} // namespace

// The first matching case wins, so a time bomb hides the count. With left = 3 the text is "So
// close! Only 3 to go."; with 12 on a timed level it is "Out of time with 12 to go. Try it again."
std::string UIFailed::FailText(bool timeBomb, bool timed, int left) {
    if (timeBomb) return "A time bomb went off! Try it again.";
    if (left <= 0) return "So close! Try it again.";
    const std::string n = std::to_string(left);
    if (left <= 3) return "So close! Only " + n + " to go.";
    return std::string(timed ? "Out of time" : "Out of moves") + " with " + n + " to go. Try it again.";
}

std::string UIFailed::FailText(const Board* board) {
    int left = 0;
    // Adds up the amounts still above zero, so a target that is met or overshot does not lower the
    // sum: 5, 0 and -2 give 5. Without a board neither the bomb nor the time wording is chosen.
    if (LevelLoader::Instance)
        for (const auto& t : LevelLoader::Instance->gameTargetData)
            if (t && t->amount > 0) left += t->amount;
    return FailText(board && board->TimeBombTimeOver(), board && board->timeMode, left);
}

int UIFailed::RaiseOpenGameCountOnce() {
    int count = engine::Prefs::GetInt(kOpenGameCount, 0);
    // The flag lives in ConfigureGame, so it outlasts this panel. A stored 5 becomes 6 and is
    // returned as 6; later calls just read 6. Without ConfigureGame the count is read but not
    // raised.
    if (ConfigureGame* c = ConfigureGame::Instance.get(); c && !c->bIsCheckOpenGameCount) {
        c->bIsCheckOpenGameCount = true;
        engine::Prefs::SetInt(kOpenGameCount, ++count);
    }
    return count;
}

void UIFailed::RequestLoseInterstitial() {
    if (AdmobManager::Instance && NetworkReachable()) AdmobManager::Instance->ShowInterstitialAds(ShowAdsMenu::Lose);
}

void UIFailed::Awake() {
    m_Animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    contentGo = ObjectRef(this, "Content");
    btnQuit = PartAt<engine::Button>(this, "Content/ButtonQuit");
    btnReplay = PartAt<engine::Button>(this, "Content/ButtonReplay");
    textFail = PartAt<engine::Text>(this, "Content/TextFail");
    OnClick(btnQuit, [this] { OnQuitButton(); });
    OnClick(btnReplay, [this] { OnBtnReplay(); });
}

void UIFailed::Start() {
    if (m_Animator) m_Animator->SetTrigger("Show");
}

void UIFailed::Show() {
    // The loss is reported only when a board is in the scene. The life, the music and the panel
    // below do not depend on it.
    if (engine::FindObjectOfType<Board>()) {
        const int count = RaiseOpenGameCountOnce();
        const int level = CurrentLevel();
        sdk::SecondAnalytics::NewProgressionEvent(sdk::ProgressionStatus::Fail, "LOSE_LEVEL_" + std::to_string(level),
                                                  TargetLeft(),
                                                  "OPEN_GAME_COUNT_" + std::to_string(count));
        if (AdmobManager::Instance) AdmobManager::Instance->firebase_AnalyticLogEvent_LOSE(level);
    }
    if (GameDataManager::Instance) GameDataManager::Instance->LifeDown();
    if (AudioManager::Instance) AudioManager::Instance->PlayBGMFail();
    // Arms the two buttons again for this showing.
    acted_ = false;
    gameObject()->SetActive(true);
    // found when the panel first became active
    SetText(textFail, FailText(engine::FindObjectOfType<Board>()));
}

void UIFailed::Show(const std::string& why) {
    Show();
    // the caller's reason stands over the text the targets would give
    SetText(PartAt<engine::Text>(this, "Content/TextFail"), why);
}

void UIFailed::OnBtnReplay() {
    // Replay and quit share this flag, so a quick second press cannot load twice or ask for a
    // second ad.
    if (acted_) return;
    acted_ = true;
    PlayClick();
    if (m_Animator) m_Animator->SetTrigger("Hide");
    RequestLoseInterstitial();
    // The level is read again: the board of this play stops first.
    boardrevive::Leave(engine::FindObjectOfType<Board>());
    // The level is loaded before the pre-level panel is shown, because that panel reads its number
    // and targets from LevelLoader.
    if (LevelLoader::Instance) LevelLoader::Instance->LoadLevel(CurrentLevel(), false);
    if (UIManager::Instance) UIManager::Instance->ShowPanel(UIType::LevelInfo);
    gameObject()->SetActive(false);
}

void UIFailed::OnQuitButton() {
    if (acted_) return;
    acted_ = true;
    PlayClick();
    // Set before the scene load, so that code running after the switch finds it set.
    GameDataManager::SceneJumpFromPlayScene = true;
    RequestLoseInterstitial();
    if (m_Animator) m_Animator->SetTrigger("Hide");
    LoadingManager::Instance()->LoadScene(Configure::LevelSelect);
}

ENGINE_REGISTER_COMPONENT(UIFailed)
