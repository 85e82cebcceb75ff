#pragma once
// The play scene of a level, headless, with its real top bar: the level's star scores and the
// bar's offset and end fill may be replaced by resources of the test's own before the scene opens.
#include "support/EngineFixture.h"
#include "support/FakeAds.h"

#include "board/controller/Board.h"
#include "data/level/ConfigReader.h"
#include "data/level/LevelLoader.h"
#include "data/player/GameClock.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneBuilder.h"
#include "engine/audio/AudioSource.h"
#include "foundation/events/Messenger.h"
#include "foundation/scenes/GameScenes.h"
#include "screens/level/UITop.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <regex>
#include <string>

namespace hudtop {

class TopBarFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Messenger::Cleanup();
        fakeAds_ = std::make_unique<testsupport::FakeAdsInstalled>();
        GameClock::SetNow(GameClock::MakeDateTime(2026, 12, 26, 9));
        DefineGameLayers();
        RegisterGameScenes(engine());
        engine::Prefs::SetInt("FIRST_TIME_OPEN", 0);
        engine::AudioRecorder::Clear();
        // The bar's tests count in level 2's star scores as they were made by hand; the
        // generator tunes the shipped ones to the bot's games.
        UseStarScores(2, 1200, 2400, 3600);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        fakeAds_.reset();
        GameClock::SetNow(std::nullopt);
        Messenger::Cleanup();
    }

    // The shipped level `level` with other star scores.
    void UseStarScores(int level, int s1, int s2, int s3) {
        const std::string path = ConfigReader::LevelPath(level, false);
        auto text = engine::Resources::LoadText(path);
        ASSERT_TRUE(text) << path;
        std::string t = *text;
        const int scores[3] = {s1, s2, s3};
        for (int k = 0; k < 3; ++k) {
            const std::string key = "target_score_star" + std::to_string(k + 1);
            const std::regex field("\\[" + key + "\\][0-9]+\\[" + key + "\\]");
            ASSERT_TRUE(std::regex_search(t, field)) << key;
            t = std::regex_replace(t, field, "[" + key + "]" + std::to_string(scores[k]) + "[" + key + "]");
        }
        WriteResource(path + ".txt", t);
    }
    // The top bar's template with other scene values of the bar.
    void UseBarValues(float percentOffest, float endFill) {
        const nlohmann::json* tpl = engine::SceneBuilder::LoadTemplate("Prefabs/PlayScene/UITop");
        ASSERT_NE(tpl, nullptr);
        nlohmann::json copy = *tpl;
        for (auto& c : copy["components"])
            if (c.value("type", "") == "UITop") {
                c["percentOffest"] = percentOffest;
                c["progressBarScoreEndFillAmount"] = endFill;
            }
        engine::SceneBuilder::ClearTemplateCache();
        WriteResource("Prefabs/PlayScene/UITop.json", copy.dump());
    }

    // Opens "Play" on `level`; the board and the bar have had their first frame.
    void PlayLevel(int level) {
        engine::SceneManager::LoadScene("Splash");
        Step(2);
        ASSERT_TRUE(LevelLoader::Instance);
        ASSERT_TRUE(LevelLoader::Instance->LoadLevel(level, false));
        engine::SceneManager::LoadScene("Play");
        Step(3);
        board = Board::Instance.get();
        ASSERT_NE(board, nullptr);
        top = engine::FindObjectOfType<UITop>();
        ASSERT_NE(top, nullptr) << "the play scene has its top bar";
        ASSERT_EQ(board->topUI.get(), top) << "the board drives the scene's top bar";
    }

    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text : "<no text>"; }
    static bool Lit(const engine::Ref<engine::Image>& image) { return image && image->gameObject()->activeSelf(); }
    static int Clicks() {
        int n = 0;
        for (auto& e : engine::AudioRecorder::Of("oneshot")) n += e.clip.find("sound_button_clicked") != std::string::npos;
        return n;
    }

    Board* board = nullptr;
    UITop* top = nullptr;

private:
    std::unique_ptr<testsupport::FakeAdsInstalled> fakeAds_;
};

} // namespace hudtop
