#pragma once
// The play scene of a shipped level, headless, with its in-level panels: the tests drive the
// board's results by hand (moves, time, score) and watch the panels the board opens.
#include "screens/ScreensFixture.h"

#include "board/controller/Board.h"
#include "data/level/LevelLoader.h"
#include "screens/panels/PanelKit.h"

namespace screenstest {

// The top bar as the win panel reads it: the level's purse and its coin label at "Coin/Text".
struct PurseTopBar : UITopView {
    int purse = 20;
    void UpdateScoreAmount(int) override {}
    void SetPercent(float) override {}
    void DecreaseMoves() override {}
    void IncreaseMoves(int) override {}
    void UpdateTime(int) override {}
    void ShowCoin() override {}
    engine::Vector3 GetCoinUIPosition() const override { return {0, 11, 0}; }
    void CollectCoin() override { ++purse; }
    int CoinCount() const override { return purse; }
};

class PlayPanelsFixture : public ScreensFixture {
protected:
    // Loads `level` and opens "Play" on it; the board has started when this returns.
    void PlayLevel(int level, int progress = 0) {
        NotFirstLaunch();
        Open("Splash");
        if (progress > 0) Data().SetLevelProgress(progress);
        LevelLoader::Instance->LoadLevel(level, false);
        Open("Play", 3);
        StepSeconds(3.0f);
        ASSERT_TRUE(Board::Instance) << "the board of level " << level;
        board = Board::Instance.get();
        if (!board->topUI) {
            engine::GameObject* top = engine::GameObject::Create("TopBar");
            engine::GameObject* coin = engine::GameObject::Create("Coin", top->transform());
            coinLabel = engine::GameObject::Create("Text", coin->transform())->AddComponent<engine::Text>();
            topBar = top->AddComponent<PurseTopBar>();
            board->topUI = engine::Ref<UITopView>(topBar);
        } else if (engine::Transform* label = board->topUI->transform()->Find("Coin/Text")) {
            coinLabel = label->GetComponent<engine::Text>();
        }
    }
    template <class T> static T* PanelOf() { return panelkit::FindInScene<T>(); }
    // The design events written so far, oldest first.
    static std::vector<std::string> DesignEvents() {
        std::vector<std::string> out;
        for (auto& e : sdk::AnalyticsSink::ReadAll())
            if (e.value("kind", "") == "design") out.push_back(e.value("event", ""));
        return out;
    }
    static std::vector<nlohmann::json> Progressions() {
        std::vector<nlohmann::json> out;
        for (auto& e : sdk::AnalyticsSink::ReadAll())
            if (e.value("kind", "") == "progression") out.push_back(e);
        return out;
    }
    // Ends the rewarded show in progress on the fake network: with the reward or without.
    void FinishVideo(bool rewarded) {
        ASSERT_FALSE(ads->shows.empty());
        auto shown = ads->shows.back();
        testsupport::FromNetworkThread([shown, rewarded] {
            shown->NotifyOpened();
            if (rewarded) shown->NotifyReward({"coins", 1});
            shown->NotifyClosed();
        });
        StepSeconds(2.0f);
    }
    int InterstitialShows() const { return ads->ShowsOf(sdk::ads::AdFormat::Interstitial); }

    Board* board = nullptr;
    PurseTopBar* topBar = nullptr;
    engine::Text* coinLabel = nullptr;
};

} // namespace screenstest
