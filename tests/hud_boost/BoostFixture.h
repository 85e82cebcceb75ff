#pragma once
// The play scene of a shipped level, headless, with the level's booster bar, its three booster
// buttons and the buy popup as the scene builds them; presses go through the buttons.
#include "support/BottomBarStandIn.h"
#include "support/EngineFixture.h"
#include "support/FakeAds.h"

#include "board/controller/Board.h"
#include "board/controller/Booster.h"
#include "data/level/LevelLoader.h"
#include "data/player/GameClock.h"
#include "data/player/GameDataManager.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/events/Messenger.h"
#include "foundation/scenes/GameScenes.h"
#include "foundation/ui/UIManager.h"
#include "screens/level/UIBoosterItem.h"
#include "screens/level/UIBuyProps.h"
#include "screens/panels/PanelKit.h"
#include "sdk/analytics/AnalyticsSink.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace hudboost {

inline const char* ButtonName(BoosterType t) {
    switch (t) {
    case BoosterType::SingleDestroy: return "BoosterSingle";
    case BoosterType::BombDestroy: return "BoosterBomb";
    case BoosterType::SameDestroy: return "BoosterSame";
    default: return "";
    }
}

class BoostFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Messenger::Cleanup();
        fakeAds = std::make_unique<testsupport::FakeAdsInstalled>();
        GameClock::SetNow(GameClock::MakeDateTime(2026, 12, 26, 9));
        DefineGameLayers();
        RegisterGameScenes(engine());
        engine::Prefs::SetInt("FIRST_TIME_OPEN", 0);
        if (auto standIn = testsupport::BottomBarStandIn()) WriteResource(std::string(testsupport::kBottomBarTemplate) + ".json", *standIn);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        fakeAds.reset();
        GameClock::SetNow(std::nullopt);
        Messenger::Cleanup();
    }

    // Opens "Play" on `level` with the given owned boosters and coins; the board has started.
    void PlayLevel(int level, int hammers = 3, int bombs = 3, int sames = 3, int coins = 0, bool testScreen = false) {
        engine::SceneManager::LoadScene("Splash");
        Step(2);
        GameDataManager& d = Data();
        d.SetSingleBoosterCount(hammers);
        d.SetBombBoosterCount(bombs);
        d.SetSameBoosterCount(sames);
        d.SetCoinCount(coins);
        ASSERT_TRUE(LevelLoader::Instance->LoadLevel(level, false));
        // Set after the load: the switch also reads the levels from the test folder.
        d.useTestScreen = testScreen;
        engine::SceneManager::LoadScene("Play");
        Step(3);
        StepSeconds(3.0f);
        ASSERT_TRUE(Board::Instance) << "the board of level " << level;
        bar = Board::Instance->boosterUI.get();
        ASSERT_NE(bar, nullptr) << "the board found the booster bar";
        popup = dynamic_cast<UIBuyProps*>(bar->buyPropsUI.get());
        ASSERT_NE(popup, nullptr) << "the bar reaches the buy popup";
    }

    static GameDataManager& Data() { return *GameDataManager::Instance; }
    UIBoosterItem* ItemOf(BoosterType t) const {
        engine::Transform* child = bar->transform()->Find(ButtonName(t));
        return child ? child->gameObject()->GetComponent<UIBoosterItem>() : nullptr;
    }
    static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    static bool Shown(const engine::Ref<engine::GameObject>& g) { return g && g->activeInHierarchy(); }
    static void Press(const engine::Ref<engine::Button>& b) {
        ASSERT_TRUE(b);
        b->Press();
    }
    bool PopupOpen() const { return popup->gameObject()->activeSelf(); }
    // Closes the popup and lets its fades run out.
    void ClosePopup() {
        popup->OnClose();
        StepSeconds(1.0f);
        ASSERT_FALSE(PopupOpen());
    }
    static std::vector<std::string> DesignEvents() {
        std::vector<std::string> out;
        for (auto& e : sdk::AnalyticsSink::ReadAll())
            if (e.value("kind", "") == "design") out.push_back(e.value("event", ""));
        return out;
    }
    static int Shots(const std::string& clip) {
        int n = 0;
        for (auto& e : engine::AudioRecorder::Entries()) n += e.kind == "oneshot" && e.clip == clip;
        return n;
    }
    static int FreeCoinPopups() {
        int n = 0;
        engine::Engine::Current()->ForEachObject([&](engine::GameObject* g) { n += g->name() == "FreeCoinByVideo(Clone)" && !g->IsDestroyRequested(); }, true);
        return n;
    }
    static engine::GameObject* RewardPanel() { return UIManager::Instance ? UIManager::Instance->GetPanel(UIType::VideoReward) : nullptr; }

    std::unique_ptr<testsupport::FakeAdsInstalled> fakeAds;
    Booster* bar = nullptr;
    UIBuyProps* popup = nullptr;
};

} // namespace hudboost
