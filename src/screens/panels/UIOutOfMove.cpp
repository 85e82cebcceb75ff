/*
 * Runs a lost level from the first report to either a resumed board or the failed panel, with
 * `phase_` as the gate that nearly every step checks. A report moves Hidden to Pending, the
 * delayed `Show2` moves to Open or straight to Done, and `Hide` goes through Closing. The end of
 * the hide then settles the outcome: Hidden again when the board is no longer lost, Done
 * otherwise. Coin and video revives meet in `ReviveAndClose`, which changes the board first and
 * closes afterwards, because the close asks the board whether it is still lost. `outOfMoveTime`
 * counts the openings and drives the price, the skip button and the events.
 */
#include "screens/panels/UIOutOfMove.h"

#include "screens/panels/BoardRevive.h"
#include "screens/panels/PanelKit.h"
#include "screens/panels/UIFailed.h"

#include "board/controller/Board.h"
#include "data/level/LevelLoader.h"
#include "data/player/GameDataManager.h"
#include "data/settings/ConfigureGame.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/tween/Shortcuts.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/events/Messenger.h"
#include "foundation/ui/ExPanel.h"
#include "foundation/ui/UIManager.h"
#include "services/ads/AdmobManager.h"

using namespace panelkit;

// `Invoke` finds its target by these strings, so each must match the name used in the delayed
// calls below.
UIOutOfMove::UIOutOfMove() {
    RegisterInvokable("Show2", [this] { Show2(); });
    RegisterInvokable("OnClose", [this] { OnClose(); });
    RegisterInvokable("OnCloseNoShowFailedUI", [this] { OnCloseNoShowFailedUI(); });
}

// Looked up on first need and kept. `Show` and `Show2` come through here too, so they do not
// depend on `Awake` having filled the field.
Board* UIOutOfMove::GetBoard() {
    if (!board) board = engine::Ref<Board>(engine::FindObjectOfType<Board>());
    return board.get();
}

int UIOutOfMove::Level() const { return LevelLoader::Instance ? LevelLoader::Instance->level : 0; }
int UIOutOfMove::Coins() const { return GameDataManager::Instance ? GameDataManager::Instance->CoinCount() : 0; }

void UIOutOfMove::Awake() {
    created_ = true;
    GetBoard();
    textPirce = PartAt<engine::Text>(this, "Content/GroupButton/ButtonBuy/Price/Text");
    txCoinText = PartAt<engine::Text>(this, "Content/Btn_Coin/Text");
    btnBuy = PartAt<engine::Button>(this, "Content/GroupButton/ButtonBuy");
    btnReviveVideo = PartAt<engine::Button>(this, "Content/GroupButton/ButtonReviveVideo");
    btnSkipLevel = PartAt<engine::Button>(this, "Content/ButtonSkipThisLevel");
    btnPlusCoin = PartAt<engine::Button>(this, "Content/Btn_Coin/Text/Button");
    btnClose = PartAt<engine::Button>(this, "Content/ButtonClose");
    contentGo = ObjectRef(this, "Content");
    if (auto* t = ObjectAt(this, "StartPos")) startPosTrans = engine::Ref<engine::Transform>(t->transform());
    if (auto* t = ObjectAt(this, "EndPos")) endPosTrans = engine::Ref<engine::Transform>(t->transform());
    panelRaycastMask = ObjectRef(this, "PanelRaycastMask");
    imagePanelBackground = engine::Ref<engine::Image>(GetComponent<engine::Image>());
    imageContentOutOfMove = ObjectRef(this, "Content/ImageContentOutOfMove");
    imageTitleOutOfMove = ObjectRef(this, "Content/ImageTitleOutOfMove");
    imageTitleOutOfTime = ObjectRef(this, "Content/ImageTitleOutOfTime");
    imageContentOutOfTime = ObjectRef(this, "Content/ImageContentOutOfTime");
    textReviveOffer = PartAt<engine::Text>(this, "Content/ImageContentOutOfTime/Text");
    exPanel_ = engine::Ref<ExPanel>(GetComponent<ExPanel>());
    if (imagePanelBackground) imagePanelBackground->color = {0, 0, 0, 197 / 255.0f};
    SetShown(panelRaycastMask, false);
    SetShown(imageContentOutOfMove, false);
    // `outOfMoveTime` counts openings already made, so the next one is that plus 1. `Show2` works
    // the price out again for each opening.
    if (ConfigureGame* c = ConfigureGame::Instance.get()) {
        currentPrice = PriceOfOpening(outOfMoveTime + 1, c->iReplayPrice, c->iReplayPriceNext);
        SetText(textPirce, std::to_string(currentPrice));
    }
    OnClick(btnClose, [this] { OnClose(); });
    OnClick(btnBuy, [this] { OnReviveButton(); });
    OnClick(btnReviveVideo, [this] { OnVideoReviveButton(); });
    OnClick(btnSkipLevel, [this] { OnSkipButton(); });
    OnClick(btnPlusCoin, [this] { OnPlusCoinButton(); });
}

// Availability is read at each enabling, so the video button can come and go between openings.
void UIOutOfMove::OnEnable() { SetShown(btnReviveVideo.get(), AdmobManager::CheckVideoAdsAvailable()); }

void UIOutOfMove::Start() {
    RefreshView();
    Messenger::AddListener(MessageEvents::UI_Refresh, Callback::Of<UIOutOfMove>(this, &UIOutOfMove::RefreshView));
    subscribed_ = true;
}

// The flag is set in `Start`, so a panel destroyed before it ever started removes no listener.
void UIOutOfMove::OnDestroy() {
    if (!subscribed_) return;
    subscribed_ = false;
    Messenger::RemoveListener(MessageEvents::UI_Refresh, Callback::Of<UIOutOfMove>(this, &UIOutOfMove::RefreshView));
}

void UIOutOfMove::RefreshView() { SetText(txCoinText, std::to_string(Coins())); }

// --- entries from the board ---

void UIOutOfMove::Show() {
    // The board keeps, for the rest of this play, that its failure was reported.
    if (Board* b = GetBoard()) b->alreadyAnalyticsLevelFailed = true;
    Enter(kWordNoMoreMove, true);
}

void UIOutOfMove::ShowNoMoreTime() { Enter(kWordNoMoreTime, false); }

// Only a report that finds the panel Hidden plays the jingle and schedules `Show2`. Reports during
// Open, Closing or Done are dropped, so one loss cannot open the panel twice.
void UIOutOfMove::Enter(const std::string& word, bool jingle) {
    // The board may report one loss twice (the time running out at the end of a turn): the later
    // report only changes the word, and a loss already handled opens nothing.
    if (phase_ == Phase::Pending) {
        ShowWord(word);
        return;
    }
    if (phase_ != Phase::Hidden) return;
    phase_ = Phase::Pending;
    if (jingle && AudioManager::Instance) AudioManager::Instance->PlayOutOfMove();
    ShowWord(word);
    Invoke("Show2", kOpenDelay);
}

void UIOutOfMove::ShowWord(const std::string& word) {
    if (auto* tip = FindInScene<UITipWordView>()) tip->Show(word, 0);
}

// Hidden is accepted as well as Pending, so a direct call opens the panel without the word and the
// delay. In the other phases the call does nothing.
void UIOutOfMove::Show2() {
    if (phase_ != Phase::Pending && phase_ != Phase::Hidden) return;
    // No move and no reshuffle can change the board: more moves or seconds would not help, so no
    // coin or video is asked for and the level ends, saying why.
    if (Board* b = GetBoard(); b && (b->deadBoard || b->NoMoveCanBeMade())) {
        // Keeps the result of `NoMoveCanBeMade` on the board. This exit comes before the count
        // goes up, so a dead board uses up no opening and raises no price.
        b->deadBoard = true;
        OpenFailed(UIFailed::kNoMoveText);
        return;
    }
    phase_ = Phase::Open;
    PlayDialogOut();
    gameObject()->SetActive(true);
    // `k` is the count before this opening, so `k + 1` is its number. With a price of 10 and a
    // step of 5, openings 1, 2 and 3 cost 10, 15 and 20.
    const int k = outOfMoveTime++;
    if (Board* b = GetBoard()) SetText(textReviveOffer, boardrevive::Offer(*b));
    if (ConfigureGame* c = ConfigureGame::Instance.get()) {
        currentPrice = PriceOfOpening(k + 1, c->iReplayPrice, c->iReplayPriceNext);
        SetText(textPirce, std::to_string(currentPrice));
        // The count has already gone up, so it equals this opening's number. A setting of 3 hides
        // the button at openings 1 and 2 and shows it from the third on.
        SetShown(btnSkipLevel.get(), SkipShown(outOfMoveTime, c->iMinRevive_ShowSkipButton));
    } else {
        SetShown(btnSkipLevel.get(), false);
    }
    // The slide below animates only y, so x and z stay as the start position gives them.
    if (contentGo && startPosTrans) contentGo->transform()->SetLocalPosition(startPosTrans->localPosition());
    if (imagePanelBackground) {
        imagePanelBackground->color = {0, 0, 0, 0};
        engine::DOFade(imagePanelBackground.get(), kBackdropAlpha, kFade);
    }
    if (contentGo && endPosTrans)
        engine::DOLocalMoveY(contentGo->transform(), endPosTrans->localPosition().y, kSlide)->SetEase(engine::Ease::OutQuint);
}

// --- revives ---

std::string UIOutOfMove::DifficultyBand(int level) {
    // The upper bound belongs to the band: level 500 gives index 0, 501 gives 1 and 3000 gives 5,
    // the last entry. Levels below 1 give an empty string too, which keeps the index in range.
    static constexpr const char* kBands[] = {"0_TO_500", "500_TO_1000", "1000_TO_1500", "1500_TO_2000", "2000_TO_2500", "2500_TO_3000"};
    if (level < 1 || level > 3000) return "";
    return kBands[(level - 1) / 500];
}

// The phase stays Open here, since the delayed `OnClose` would return at once in any other. The
// mask covers the panel during that wait.
void UIOutOfMove::ReviveAndClose(const std::string& eventPrefix, bool versionedBand) {
    Board* b = GetBoard();
    if (b) boardrevive::Revive(*b);
    const int level = Level();
    DesignEvent(eventPrefix + std::to_string(outOfMoveTime) + ":Level " + std::to_string(level) + ":Current Coin " +
                std::to_string(Coins()));
    const std::string key = kReviveKey + std::to_string(level);
    // The stored number starts at 1, so it runs one ahead of the revives made on this level,
    // across plays. The first revive stores 2; the fifth reads 5, stores 6 and is the first to
    // send the band event. On level 501 that event carries the band 500_TO_1000 and CountTime_6.
    const int n = engine::Prefs::GetInt(key, 1);
    engine::Prefs::SetInt(key, n + 1);
    if (n + 1 > 5) {
        const std::string band = DifficultyBand(level);
        if (!band.empty()) {
            const std::string version = ConfigureGame::Instance ? ConfigureGame::Instance->strLEVEL_VERSION : std::string();
            std::string text = versionedBand ? "LEVEL_VER_" + version + ":" : std::string();
            text += "LEVEL_DIFFICULT_" + band + ":Level_" + std::to_string(level) + ":CountTime_" + std::to_string(n + 1);
            DesignEvent(text);
        }
    }
    SetShown(panelRaycastMask, true);
    Invoke("OnClose", kCloseDelay);
}

// The balance is compared with `currentPrice`, not the label, and an exact match is enough. When
// coins are short the store opens and this panel stays Open, so the player can return and pay.
void UIOutOfMove::OnReviveButton() {
    if (phase_ != Phase::Open) return;
    PlayClick();
    if (AudioManager::Instance && !AudioManager::Instance->bgmOff) AudioManager::Instance->BGMTurnOn();
    GameDataManager* data = GameDataManager::Instance.get();
    if (!data || data->CoinCount() < currentPrice) {
        if (UIManager::Instance) UIManager::Instance->ShowPanel(UIType::Store);
        return;
    }
    // Paid before the shared part runs, so the coin figure in its event is the balance after the
    // purchase.
    data->SetCoinCount(data->CoinCount() - currentPrice);
    ReviveAndClose("REVIVE_5Move:OutOfMoveTime ", true);
}

void UIOutOfMove::OnVideoReviveButton() {
    if (phase_ != Phase::Open) return;
    PlayClick();
    if (AudioManager::Instance && !AudioManager::Instance->bgmOff) AudioManager::Instance->BGMTurnOn();
    AdmobManager::ShowVideoAds(*this, [this] { SuccessReviveVideo(); }, [this] { FailseReviveVideo(); });
}

void UIOutOfMove::SuccessReviveVideo() {
    // A video that ends after the panel closed revives nothing: the level went on to its failure.
    if (phase_ != Phase::Open) return;
    ReviveAndClose("REVIVE_5Move_ByVideo:OutOfMoveTime ", false);
}

void UIOutOfMove::FailseReviveVideo() { engine::Log::Info("::::::::::::::::::::::: Failse Revive Video from UIOutOfMove"); }

// Costs no coins. The board is passed first, then the panel closes by the route that skips the
// loss check, so no failed panel follows.
void UIOutOfMove::OnSkipButton() {
    if (phase_ != Phase::Open) return;
    const int level = Level();
    const std::string version = ConfigureGame::Instance ? ConfigureGame::Instance->strLEVEL_VERSION : std::string();
    // Reads the revive counter without changing it; a level with no stored revive reports 1.
    DesignEvent("LEVEL_VER_" + version + ":SKIP_LEVEL:Level_" + std::to_string(level) + ":CountTime_" +
                std::to_string(engine::Prefs::GetInt(kReviveKey + std::to_string(level), 1)));
    if (Board* b = GetBoard()) b->OneKeyPassGame();
    SetShown(panelRaycastMask, true);
    Invoke("OnCloseNoShowFailedUI", kCloseDelay);
}

void UIOutOfMove::OnPlusCoinButton() {
    PlayClick();
    if (UIManager::Instance) UIManager::Instance->ShowPanel(UIType::Store);
}

// --- closing ---

void UIOutOfMove::OnClose() {
    // Reached from the close button and from the delayed close after a revive. Whichever comes
    // second finds the phase changed and does nothing.
    if (phase_ != Phase::Open) return;
    Hide(true);
}

void UIOutOfMove::OnCloseNoShowFailedUI() {
    if (phase_ != Phase::Open) return;
    Hide(false);
}

// `followUp` tells whether the board's state decides what comes next; a skipped level passes
// false. Closing is set at once, so the revive, skip and close handlers ignore presses while the
// panel slides away.
void UIOutOfMove::Hide(bool followUp) {
    phase_ = Phase::Closing;
    PlayClick();
    // The callback may run after the animation, when the panel could already be gone, so it holds
    // a reference and tests it first.
    engine::Ref<UIOutOfMove> self(this);
    auto done = [self, followUp] {
        if (!self) return;
        UIOutOfMove& p = *self;
        p.gameObject()->SetActive(false);
        if (p.contentGo && p.startPosTrans) p.contentGo->transform()->SetLocalPosition(p.startPosTrans->localPosition());
        SetShown(p.panelRaycastMask, false);
        Board* b = p.GetBoard();
        if (!followUp) {
            p.phase_ = Phase::Done;  // the level was passed
            return;
        }
        // A revive has already changed the board by now, so `Lost` separates a revived level from
        // a plain close. With no board the level counts as lost, and no reason is given.
        if (!b || boardrevive::Lost(*b)) {
            p.OpenFailed(b && b->deadBoard ? UIFailed::kNoMoveText : std::string());
            return;
        }
        // Set before `FindMatches` so that a loss reported from there on is accepted by `Enter`;
        // while Closing it would be dropped.
        p.phase_ = Phase::Hidden;
        b->FindMatches();
        if (b->timeMode) b->stopTimer = false;
    };
    const engine::Vector3 start = startPosTrans ? startPosTrans->localPosition() : engine::Vector3{};
    if (exPanel_)
        exPanel_->Hide(start, done);
    else
        done();
}

// Done is final: no path here leaves it, so later loss reports are ignored. It is set even when no
// failed panel is found.
void UIOutOfMove::OpenFailed(const std::string& why) {
    phase_ = Phase::Done;
    if (!failedUI) failedUI = engine::Ref<UIFailed>(FindInScene<UIFailed>());
    if (!failedUI) return;
    if (why.empty()) failedUI->Show();
    else failedUI->Show(why);
}

ENGINE_REGISTER_COMPONENT(UIOutOfMove)
