// The map's coin buttons open the free-coins-by-video popup with the offers of the ads loaded.
#include "screens/ScreensFixture.h"

#include "data/settings/ConfigureGame.h"
#include "services/server/VideoFreeCoinController.h"

using namespace screenstest;

namespace {

// Adds nothing to the shared fixture but a suite name, so the test makes its own set-up.
class FreeCoinsFromMapTest : public ScreensFixture {};

TEST_F(FreeCoinsFromMapTest, BothCoinButtonsOpenOnePopupWithTheLoadedOffers) {
    ads->fill = true;  // every ad loads at once
    NotFirstLaunch();
    Open("LevelSelect", 3);
    // The popup from the first button is still open when the second is pressed, so a count of 1
    // shows that it is not opened twice.
    for (const char* button : {"CanvasUI2/PanelTop/ButtonFreeCoin", "CanvasUI2/PanelTop/Coin/btnPlusCoin"}) {
        SCOPED_TRACE(button);
        Press(button);
        Step(2);
        EXPECT_EQ(CountObjectsWith("FreeCoinByVideo(Clone)"), 1);
    }
    auto* popup = Find("FreeCoinByVideo(Clone)")->GetComponent<VideoFreeCoinController>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->pObjPack_AdmobAds->activeSelf());
    EXPECT_TRUE(popup->pObjPack_AdmobAds_Full->activeSelf());
    int coins = Data().CoinCount();
    Press("FreeCoinByVideo(Clone)/Content/PackFull");
    Step(1);
    auto shown = ads->shows.back();
    // The ad's events are raised through the helper, opened before closed. The frames that follow
    // let the game handle them before the coins are read.
    testsupport::FromNetworkThread([shown] {
        shown->NotifyOpened();
        shown->NotifyClosed();
    });
    Step(2);
    // The amount comes from the settings, so a changed reward does not break the test.
    EXPECT_EQ(Data().CoinCount(), coins + ConfigureGame::Instance->admobFullCoin);
    EXPECT_EQ(TextAt("CanvasUI2/PanelTop/Coin/Text"), std::to_string(Data().CoinCount()));
}

} // namespace
