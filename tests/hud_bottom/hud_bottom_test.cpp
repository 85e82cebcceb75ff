// The bar under the board (charge meter, gift box, coin tip), the big word and the praise words,
// in the play scene of a shipped level with the real board and the real ads manager.
#include "screens/panels/PlayPanelsFixture.h"

#include "board/pieces/Item.h"
#include "screens/level/ComboActionController.h"
#include "screens/level/GiftBox.h"
#include "screens/level/TipText.h"
#include "screens/level/UIBottom.h"
#include "screens/level/UITipWord.h"

#include "engine/Engine.h"

using namespace screenstest;

namespace {

// Holds the bar of the level that Play opened, along with helpers to place a gift box and count
// ads and scene objects. A test calls Play first; the other helpers use the board and bar that it
// finds.
class HudBottomTest : public PlayPanelsFixture {
protected:
    void Play(bool videoReady = false) {
        // Set before the level opens, so the choice of video or no video holds from the level's
        // first frame.
        ads->fill = videoReady;
        PlayLevel(2, 9);
        bar = PanelOf<UIBottom>();
        // A failed ASSERT leaves Play alone, not the test that called it.
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->imageMagicToolProgress, nullptr);
        ASSERT_NE(bar->btnGiftbox, nullptr);
        // Nothing the level does by itself may move the meter under the test.
        bar->magicToolProgressFillAmountAdd = 0;
        // With both the shown part and the pending part at zero, Fill() later reads only what the
        // test itself has charged.
        bar->imageMagicToolProgress->fillAmount = 0;
    }
    float Fill() const { return bar->imageMagicToolProgress->fillAmount; }
    // A gift box as the board brings one after a special group.
    GiftBox* PlaceGiftbox() {
        // The flag is set by hand and the board's own coroutine then makes the box, so no special
        // group has to be matched. Half a second later the bar holds the box.
        board->generatedGiftbox = true;
        board->StartCoroutine(board->GenerateGiftBoxCoroutine({0, 0, 0}));
        StepSeconds(0.5f);
        // The cast gives null for an empty reference and for another type alike; the EXPECT
        // reports it and the null still goes back to the caller.
        auto* box = dynamic_cast<GiftBox*>(bar->giftBox.get());
        EXPECT_NE(box, nullptr) << "the board's gift box carries the gift box script";
        return box;
    }
    int RewardedShows() const { return ads->ShowsOf(sdk::ads::AdFormat::Rewarded); }
    static int Count(const std::string& name) {
        int n = 0;
        // An object whose destruction was requested is left out even if the engine still lists it.
        // Names must match in full, so a clone needs its "(Clone)" ending.
        engine::Engine::Current()->ForEachObject([&](engine::GameObject* g) { n += g->name() == name && !g->IsDestroyRequested(); }, true);
        return n;
    }

    UIBottom* bar = nullptr;
};

TEST_F(HudBottomTest, TheBoardFindsTheViewsOfThePlayScene) {
    Play();
    EXPECT_EQ(board->bottomUI.get(), bar);
    EXPECT_NE(dynamic_cast<ComboActionController*>(board->scriptComboAction.get()), nullptr);
    EXPECT_NE(dynamic_cast<UITipWord*>(board->tipWordUI.get()), nullptr);
    EXPECT_FALSE(bar->imageMagicToolLock->gameObject()->activeSelf()) << "the lock is hidden when the bar is made";
    EXPECT_FALSE(bar->textTipCoin->gameObject()->activeSelf());
    EXPECT_FALSE(bar->imageTipText->gameObject()->activeSelf());
    EXPECT_FALSE(bar->btnGiftbox->interactable()) << "no gift box yet";
    EXPECT_TRUE(Find("UIBottom/Content/Booster")) << "the booster bar sits in the bar's content";
    // The board's flights aim at the meter in the world: below the board, on the left.
    const engine::Vector3 meter = bar->EffectCenter();
    ASSERT_TRUE(board->giftboxSpawnPoint);
    // Both points are read in world space, the space in which the board moves its pieces, and not
    // in the bar's own canvas units.
    const engine::Vector3 rest = board->giftboxSpawnPoint->position();
    EXPECT_LT(meter.y, -7.0f);
    EXPECT_LT(meter.x, -3.0f);
    EXPECT_GT(rest.x, 3.0f) << "the gift box comes to rest on its spot at the right";
    EXPECT_NEAR(rest.y, meter.y, 0.5f);
}

TEST_F(HudBottomTest, HalfTheNeedFillsHalfTheMeterInHalfASecond) {
    Play();
    // SetChargePoint takes the new total, so half the need is added to the points already there.
    // The whole half is pending at once, and frames then move it into the meter.
    board->SetChargePoint(board->ChargePoint() + board->MagicChargeNeed / 2);
    EXPECT_FLOAT_EQ(bar->magicToolProgressFillAmountAdd, 0.5f);
    EXPECT_FALSE(bar->effectCenter->activeSelf()) << "the glow waits for the first charge";
    // The meter fills at one whole meter per second: 0.25 s moves 0.25 of the pending 0.5, and the
    // rest has arrived by 0.55 s.
    StepSeconds(0.25f);
    EXPECT_NEAR(Fill(), 0.25f, 0.02f);
    EXPECT_TRUE(bar->effectCenter->activeSelf());
    StepSeconds(0.3f);
    EXPECT_NEAR(Fill(), 0.5f, 1e-4f);
    EXPECT_NEAR(bar->magicToolProgressFillAmountAdd, 0.0f, 1e-6f);
    StepSeconds(1.0f);
    EXPECT_NEAR(Fill(), 0.5f, 1e-4f) << "the meter stops where the charge is";
    EXPECT_TRUE(bar->effectCenter->activeSelf()) << "the glow stays once shown";
}

TEST_F(HudBottomTest, ALongFrameTakesOnlyWhatIsPending) {
    Play();
    bar->magicToolProgressFillAmountAdd = 0.1f;
    // A frame of 0.25 s could move 0.25 at the meter's rate, but only 0.1 is pending, so the step
    // must be capped at that. Without the cap the pending amount would fall below zero.
    Step(1, 0.25f);
    EXPECT_NEAR(Fill(), 0.1f, 1e-5f) << "not a whole frame's worth past the charge";
    EXPECT_FLOAT_EQ(bar->magicToolProgressFillAmountAdd, 0.0f);
}

TEST_F(HudBottomTest, AFullMeterStartsAgainFromEmptyInTheSameFrame) {
    Play();
    bar->imageMagicToolProgress->fillAmount = 0.95f;
    bar->magicToolProgressFillAmountAdd = 0.15f;
    // The frame takes 0.1 of the pending 0.15; 0.95 + 0.1 passes 1, so the meter shows 0. The 0.05
    // still pending is what the next frame fills in.
    Step(1, 0.1f);
    EXPECT_FLOAT_EQ(Fill(), 0.0f) << "reaching 1 resets the meter at once";
    Step(1, 0.1f);
    EXPECT_NEAR(Fill(), 0.05f, 1e-5f) << "the rest of the charge fills the new round";
}

// One row of the gate test: the board's state at the press, whether a rewarded video is loaded,
// and how many videos the press must show.
struct GateCase {
    const char* name;
    GameState state;
    bool loaded;
    int shows;
};

// Takes the parameter interface beside the fixture, so the cases share Play and PlaceGiftbox with
// the plain tests.
class GiftBoxGateTest : public HudBottomTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GiftBoxGateTest, TheButtonShowsAVideoOnlyWaitingForASwapWithAVideoLoaded) {
    const GateCase& c = GetParam();
    Play(c.loaded);
    PlaceGiftbox();
    ASSERT_TRUE(bar->btnGiftbox->interactable());
    ASSERT_TRUE(bar->giftBox);
    EXPECT_TRUE(bar->giftBox->canClick);
    // Forced only once the box is in place, so the box arrives under the level's own state and
    // just the press meets the tested one.
    board->state = c.state;
    // The difference to this count leaves out any video shown before the press.
    const int before = RewardedShows();
    Press("UIBottom/Content/Giftbox/Button");
    Step(2);
    EXPECT_EQ(RewardedShows() - before, c.shows);
    EXPECT_TRUE(bar->btnGiftbox->interactable()) << "the press alone changes nothing";
    EXPECT_TRUE(bar->giftBox) << "the box stays until its video was watched";
    // The forced state is not left on the board for the teardown.
    board->state = GameState::WaitUserSwap;
}

// The row's name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(States, GiftBoxGateTest,
                         ::testing::Values(GateCase{"WaitingVideoLoaded", GameState::WaitUserSwap, true, 1},
                                           GateCase{"Reshuffle", GameState::NoMatchesRegenerate, true, 0},
                                           GateCase{"BonusPhase", GameState::BonusTime, true, 0},
                                           GateCase{"NoVideo", GameState::WaitUserSwap, false, 0}),
                         [](const ::testing::TestParamInfo<GateCase>& i) { return std::string(i.param.name); });

TEST_F(HudBottomTest, ASkippedVideoKeepsTheBoxForAnotherTry) {
    Play(true);
    GiftBox* box = PlaceGiftbox();
    ASSERT_NE(box, nullptr);
    const int coins = Data().CoinCount();
    Press("UIBottom/Content/Giftbox/Button");
    // False reports a video that was not watched to its end: no coins, and the box stays closed
    // with its button live.
    FinishVideo(false);
    EXPECT_FALSE(box->opened());
    EXPECT_TRUE(bar->btnGiftbox->interactable());
    EXPECT_EQ(Data().CoinCount(), coins);
    Press("UIBottom/Content/Giftbox/Button");
    // The second press shows a second video, so a skipped one does not use the box up.
    EXPECT_EQ(RewardedShows(), 2);
}

TEST_F(HudBottomTest, OpeningWithFiveMovesOrFewerPaysThirtyCoinsWithTheCoinTip) {
    Play(true);
    // Five is the last move count that pays coins; the next test takes six, the first that makes a
    // rainbow instead.
    board->SetMoveLeft(5);
    GiftBox* box = PlaceGiftbox();
    ASSERT_NE(box, nullptr);
    const int coins = Data().CoinCount();
    const auto events = DesignEvents().size();
    Press("UIBottom/Content/Giftbox/Button");
    FinishVideo(true);
    // Read with no extra steps, so the coins are paid as soon as the video reports success and do
    // not wait for the box's opening to play.
    EXPECT_EQ(Data().CoinCount(), coins + UIBottom::kGiftboxCoins);
    EXPECT_TRUE(bar->textTipCoin->gameObject()->activeSelf());
    EXPECT_TRUE(bar->imageTipText->gameObject()->activeSelf());
    EXPECT_FALSE(bar->btnGiftbox->interactable()) << "the opened box gives the button up";
    EXPECT_TRUE(board->GetItems(ItemType::CookieRainbow).empty());
    const auto after = DesignEvents();
    // Exactly one event for the whole opening; the ASSERT also keeps back() off an empty list.
    ASSERT_EQ(after.size(), events + 1);
    EXPECT_EQ(after.back(), "WatchAdsSuccess_OpenGiftBox:Level_2");
    StepSeconds(1.0f);
    EXPECT_EQ(Count("Lihe(Clone)"), 0) << "the box is gone once its opening played";
}

TEST_F(HudBottomTest, OpeningWithMoreThanFiveMovesMakesARainbow) {
    Play(true);
    board->SetMoveLeft(6);
    ASSERT_NE(PlaceGiftbox(), nullptr);
    const int coins = Data().CoinCount();
    Press("UIBottom/Content/Giftbox/Button");
    FinishVideo(true);
    // The rainbow does not come at once as the coins do: the box's icon needs time to reach the
    // board and become a piece.
    StepSeconds(4.0f);
    EXPECT_EQ(Data().CoinCount(), coins);
    EXPECT_FALSE(bar->textTipCoin->gameObject()->activeSelf()) << "no coin tip";
    EXPECT_FALSE(board->GetItems(ItemType::CookieRainbow).empty()) << "the box's rainbow icon made a rainbow piece";
}

TEST_F(HudBottomTest, ABoxPressedTwiceOpensOnce) {
    Play(true);
    board->SetMoveLeft(3);
    GiftBox* box = PlaceGiftbox();
    ASSERT_NE(box, nullptr);
    const int coins = Data().CoinCount();
    // Two presses before the first video reports, then both videos watched.
    Press("UIBottom/Content/Giftbox/Button");
    Press("UIBottom/Content/Giftbox/Button");
    // The success call is made directly, twice, and the box is clicked once more after that. With
    // 3 moves left each opening would pay coins, so a second one would show in the total.
    bar->WatchVideo_Success();
    bar->WatchVideo_Success();
    box->OnClick();
    EXPECT_EQ(Data().CoinCount(), coins + UIBottom::kGiftboxCoins) << "one box pays once";
    EXPECT_FALSE(box->canClick);
}

TEST_F(HudBottomTest, ACoinTipRisesAndFadesAndTheNextRisesFromTheSameHeight) {
    Play();
    engine::Transform* text = bar->textTipCoin->transform();
    engine::Transform* image = bar->imageTipText->transform();
    // Taken before the first tip, so the second is held to the same start. If a tip began where
    // the last one ended, at y0 + 2 * kRise, its hold would be at y0 + 3 * kRise and the check
    // would fail.
    const float y0 = text->localPosition().y, i0 = image->localPosition().y;
    for (int tip = 0; tip < 2; ++tip) {
        SCOPED_TRACE(tip == 0 ? "first tip" : "second tip");
        bar->ShowCoinTip();
        Step(1);
        EXPECT_LT(bar->textTipCoin->color.a, 0.1f) << "it starts clear";
        // One tip in order: by 0.5 s it has risen by kRise and is opaque, at 1.4 s it still holds
        // there, and by 2.1 s it has risen by kRise again and faded out.
        StepSeconds(0.5f);
        EXPECT_NEAR(text->localPosition().y, y0 + TipText::kRise, 1.0f);
        EXPECT_NEAR(image->localPosition().y, i0 + TipText::kRise, 1.0f);
        EXPECT_NEAR(bar->textTipCoin->color.a, 1.0f, 0.05f);
        StepSeconds(0.9f);
        EXPECT_NEAR(text->localPosition().y, y0 + TipText::kRise, 1.0f) << "it holds";
        StepSeconds(0.7f);
        EXPECT_NEAR(text->localPosition().y, y0 + 2 * TipText::kRise, 0.5f);
        EXPECT_NEAR(bar->imageTipText->color.a, 0.0f, 0.02f);
    }
}

TEST_F(HudBottomTest, EachPraiseKindPlaysItsOwnAnimation) {
    Play();
    auto* praise = dynamic_cast<ComboActionController*>(board->scriptComboAction.get());
    ASSERT_NE(praise, nullptr);
    ASSERT_TRUE(praise->spineState);
    struct Case {
        int kind;
        const char* name;
    } cases[] = {{0, "cool"}, {1, "good"}, {2, "great"}, {3, "excellent"}, {4, "perfect"}, {5, "no_moves"}, {9, "cool"}, {-1, "cool"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        praise->runComboAction(c.kind);
        auto current = praise->spineState->GetCurrent(0);
        ASSERT_TRUE(current);
        EXPECT_EQ(current->animationName, c.name);
        EXPECT_FALSE(current->loop);
        EXPECT_FLOAT_EQ(current->trackTime, 0.0f) << "a new praise replaces the one playing";
        // Lets the track run on, so the zero track time of the next case proves a fresh start.
        Step(3);
    }
    // The board's own praise step picks one of the five.
    board->ShowInspiringPopup();
    auto current = praise->spineState->GetCurrent(0);
    ASSERT_TRUE(current);
    EXPECT_NE(current->animationName, "no_moves");
}

TEST_F(HudBottomTest, AWordShowsItsPictureBouncesInHoldsAndShrinksAway) {
    Play();
    auto* word = dynamic_cast<UITipWord*>(board->tipWordUI.get());
    ASSERT_NE(word, nullptr);
    for (const char* path : {"Textures/word/word_shuffing", "Textures/word/word_complete", "Textures/word/word_no_more_move",
                             "Textures/word/word_no_more_time"}) {
        SCOPED_TRACE(path);
        word->Show(path, 0);
        ASSERT_TRUE(word->imageWord->sprite) << "the picture of the word's template";
        EXPECT_GT(word->imageWord->rectTransform()->sizeDelta().x, 100.0f) << "at its native size";
        EXPECT_TRUE(word->objDarkBg->activeSelf());
        // With no delay the word is at full size by 0.8 s, still there at 1.4 s, and shrunk to
        // nothing by 2.2 s, when the backdrop is off as well.
        StepSeconds(0.8f);
        EXPECT_NEAR(word->imageWord->transform()->localScale().x, 1.0f, 0.01f);
        StepSeconds(0.6f);
        EXPECT_NEAR(word->imageWord->transform()->localScale().x, 1.0f, 0.01f) << "it holds";
        StepSeconds(0.8f);
        EXPECT_NEAR(word->imageWord->transform()->localScale().x, 0.0f, 0.01f);
        EXPECT_FALSE(word->objDarkBg->activeSelf());
    }
}

TEST_F(HudBottomTest, ALateWordLosesItsBackdropBeforeItGrows) {
    Play();
    auto* word = dynamic_cast<UITipWord*>(board->tipWordUI.get());
    ASSERT_NE(word, nullptr);
    word->Show("Textures/word/word_complete", 2.0f);
    // The two checks lie on either side of 1.8 s, at 1.75 and 1.85 s, while the word's own delay
    // runs until 2.0 s.
    StepSeconds(1.75f);
    EXPECT_TRUE(word->objDarkBg->activeSelf());
    StepSeconds(0.1f);
    EXPECT_FALSE(word->objDarkBg->activeSelf()) << "1.8 s after the call, whatever the delay";
    EXPECT_FLOAT_EQ(word->imageWord->transform()->localScale().x, 0.0f) << "the word has not grown yet";
    // This reaches 2.85 s, which is 0.85 s past the delay, so the word has come in although its
    // backdrop is already gone.
    StepSeconds(1.0f);
    EXPECT_GT(word->imageWord->transform()->localScale().x, 0.5f);
}

TEST_F(HudBottomTest, OnlyTheThreeCheeringWordsBringTheScoreBurst) {
    Play();
    auto* word = dynamic_cast<UITipWord*>(board->tipWordUI.get());
    ASSERT_NE(word, nullptr);
    EXPECT_FALSE(UITipWord::HasBurst("Textures/word/word_complete"));
    // Both names are added up, so a burst counts with or without the clone ending.
    const int before = Count("effect_score_middle(Clone)") + Count("effect_score_middle");
    word->Show("Textures/word/word_complete", 0);
    Step(2);
    EXPECT_EQ(Count("effect_score_middle(Clone)") + Count("effect_score_middle"), before);
    for (const char* path : {"Textures/word/word_amaze", "Textures/word/word_excited", "Textures/word/word_incredible"}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(UITipWord::HasBurst(path));
        // Counted again for each word, because a burst of the word before may still be in the
        // scene.
        const int n = Count("effect_score_middle(Clone)") + Count("effect_score_middle");
        // With a delay of 0.5 s the burst must be absent at 0.4 s and present once at 0.6 s, so it
        // starts with the word and not with the call.
        word->Show(path, 0.5f);
        StepSeconds(0.4f);
        EXPECT_EQ(Count("effect_score_middle(Clone)") + Count("effect_score_middle"), n) << "not before the word grows";
        StepSeconds(0.2f);
        EXPECT_EQ(Count("effect_score_middle(Clone)") + Count("effect_score_middle"), n + 1);
        // Lets this word finish before the next Show.
        StepSeconds(2.5f);
    }
}

} // namespace
