// The start screen: the preload list, the first launch straight into level 1, the app-open rule,
// the buttons, the hidden developer entry, the version, background and frames-per-second labels.
#include "screens/ScreensFixture.h"

#include "data/settings/ConfigureGame.h"
#include "engine/Application.h"
#include "engine/Paths.h"
#include "engine/Resources.h"
#include "engine/SceneBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/resources/ResMgr.h"
#include "foundation/ui/EXButton.h"
#include "screens/cheat/UICheat.h"
#include "screens/start/ShowStats.h"
#include "screens/start/StartScreenParts.h"
#include "screens/start/UISplash.h"
#include "sdk/analytics/AnalyticsSink.h"
#include "services/server/PromotionPanels.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using namespace screenstest;
using engine::AssetType;

namespace {

// Opens the start screen in a stepped engine and checks what it leads to: cached assets, the next
// scene, ads, analytics records, sound switches and labels. Preloading is covered from three
// sides: the parser on a made-up list, the shipped list against the resource folder, and a scene
// that fills the ResMgr cache. NotFirstLaunch decides the path, since without it the scene moves
// on to level 1 by itself; tests that need the screen to stay call it before Open. Label and scale
// rules are also checked through static functions that need no scene.
class StartScreenTest : public ScreensFixture {
protected:
    // Gives null both when the canvas is missing and when it has no UISplash, so it can be called
    // in another scene without a crash.
    UISplash* Splash() {
        engine::GameObject* c = Find("CanvasUI2");
        return c ? c->GetComponent<UISplash>() : nullptr;
    }
};

TEST(PreloadListTest, LinesAreReadWithEitherLineEndAndNamedUpToTheirFirstDot) {
    const std::string list =
        "Sound/music_menu.mp3\r\n"
        "Textures/a.b.png\r\n"
        "Levels/Screens/level_001_001.txt\r\n"
        "Prefabs/UI/PanelDailyReward.json\n"
        "Effects/Common/glow\n"
        "FX/fire.controller\n"
        "Sound/click.wav\r\n"
        "\n"
        "Config/notes.txt";
    // Folder names work with or without a closing slash. Levels and Config are not among them, so
    // their two lines are dropped along with the empty one, which leaves six of the nine lines in
    // the list's order.
    auto entries = UISplash::PreloadEntries(list, {"Effects", "Sound/", "FX", "Prefabs", "Textures"});
    // A type of nullopt stands for an entry without a known asset type, such as a .json template
    // or a line with no extension. "Textures/a.b.png" loses everything from its first dot in the
    // name, yet its type still follows the .png at its end.
    struct Want {
        const char* name;
        ResMgr::AssetType type;
    } want[] = {
        {"Sound/music_menu", AssetType::AudioClip},  {"Textures/a", AssetType::Sprite}, {"Prefabs/UI/PanelDailyReward", std::nullopt},
        {"Effects/Common/glow", std::nullopt},        {"FX/fire", AssetType::AnimatorController}, {"Sound/click", AssetType::AudioClip},
    };
    // Must hold before the loop, which uses the same index for both lists.
    ASSERT_EQ(entries.size(), std::size(want));
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, want[i].name);
        EXPECT_EQ(entries[i].type, want[i].type) << want[i].name;
    }
    EXPECT_EQ(UISplash::GetAssetType(".txt"), AssetType::Text);
    EXPECT_EQ(UISplash::GetAssetType(".svg"), std::nullopt);  // a picture behind a template path
    EXPECT_EQ(UISplash::GetAssetType(""), std::nullopt);
}

// The shipped list names files that exist, and every file under the preloaded folders.
TEST(PreloadListTest, TheShippedListMatchesThePackedResources) {
    auto text = engine::Resources::LoadText("ResFileList");
    ASSERT_TRUE(text.has_value());
    std::set<std::string> listed;
    std::string line;
    std::istringstream in(*text);
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        listed.insert(line);
        // The levels are read one at a time when played: the list does not grow with them.
        EXPECT_NE(line.rfind("Levels/", 0), 0u) << line;
        // Resolve takes the name and the extension apart, so the line is cut at its last dot:
        // "Textures/UI/logo.png" becomes "Textures/UI/logo" and ".png".
        auto dot = line.rfind('.');
        EXPECT_TRUE(engine::Resources::Resolve(line.substr(0, dot), {line.substr(dot)}).has_value()) << line << " is listed but missing";
    }
    namespace fs = std::filesystem;
    fs::path root = engine::Paths::PackedResourcesFolder();
    for (const char* top : {"Effects", "FX", "Prefabs", "Textures"}) {
        // The directory iterator would throw on a folder that does not exist, so an absent one is
        // passed over.
        if (!fs::exists(root / top)) continue;
        for (auto& f : fs::recursive_directory_iterator(root / top)) {
            if (!f.is_regular_file() || f.path().filename().string().front() == '.') continue;
            // The list holds paths relative to the resource root with forward slashes. The file's
            // path is brought into the same form, because the lookup is an exact text match.
            std::string rel = fs::relative(f.path(), root).generic_string();
            EXPECT_TRUE(listed.count(rel)) << rel << " is not in ResFileList (run tools/make_res_file_list.py)";
        }
    }
}

TEST_F(StartScreenTest, PreloadQueuesTheListedResourcesAndKeepsThemCached) {
    NotFirstLaunch();
    // Written before the scene opens, so that the screen finds this list when it starts. The level
    // line is not preloaded, which is why the total below is 2 and not 3.
    WriteResource("ResFileList.txt", "Textures/UI/logo_cookie.svg\r\nLevels/Screens/level_001_001.txt\r\nSound/sound_button_clicked.wav\r\n");
    Open("Splash");
    UISplash* s = Splash();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->inited);
    EXPECT_EQ(s->preLoadTotalCount, 2);
    // The queue is given half a second to empty; loadedCount then equals the total and unLoadedRes
    // has nothing left.
    StepSeconds(0.5f);
    const auto& cache = ResMgr::GetInstance()->loadedAssets();
    EXPECT_TRUE(cache.count("Textures/UI/logo_cookie"));
    EXPECT_TRUE(cache.count("Sound/sound_button_clicked"));
    EXPECT_FALSE(cache.count("Levels/Screens/level_001_001"));
    EXPECT_EQ(s->loadedCount, 2);
    EXPECT_TRUE(s->unLoadedRes.empty());
}

TEST_F(StartScreenTest, TheFirstLaunchGoesStraightIntoLevelOneAndTheMapThenShowsItsPage) {
    // NotFirstLaunch is left out on purpose, so this run takes the first-launch path without a
    // press.
    Open("Splash", 3);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Play");
    // The fallback is 1, so a 0 here means that the start screen has stored the flag.
    EXPECT_EQ(engine::Prefs::GetInt("FIRST_TIME_OPEN", 1), 0);
    ASSERT_TRUE(LevelLoader::Instance);
    EXPECT_EQ(LevelLoader::Instance->level, 1);
    EXPECT_EQ(Data().bigLevelGroupIndex(), 0);  // world 0 holds level 1
    EXPECT_EQ(Data().smallLevelGroupIndex(), 0);
    EXPECT_EQ(Data().lastPlayedLevelNumber(), 1);
    // The world and page remembered from level 1 make the map open on that page instead of on the
    // world view.
    Open("LevelSelect");
    EXPECT_TRUE(Shown("CanvasUI2/Map/SmallLevelGroup"));
    EXPECT_FALSE(Shown("CanvasUI2/Map/LevelGroup"));
}

TEST_F(StartScreenTest, ALaterLaunchWaitsForTheStartButtonWhichOpensTheMap) {
    NotFirstLaunch();
    // Ten frames are well beyond the three that take a first launch into level 1, so the screen is
    // really waiting for the button.
    Open("Splash", 10);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Splash");
    Press("CanvasUI2/ButtonStart");
    Step(2);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "LevelSelect");
    EXPECT_TRUE(Shown("CanvasUI2/Map/LevelGroup"));  // no remembered place: the world view
}

TEST_F(StartScreenTest, TheAppOpenAdIsAskedForOnlyAfterMoreThanTwoRunsWithAResult) {
    // The limit is strict: a count of 2 shows no app-open ad and a count of 3 shows one.
    for (int count : {2, 3}) {
        SCOPED_TRACE(count);
        // Each count gets a restarted engine, so the layers, the scenes and the launch flag have
        // to be set up again on every pass.
        Restart();
        DefineGameLayers();
        RegisterGameScenes(engine());
        NotFirstLaunch();
        engine::Prefs::SetInt("OPEN_GAME_COUNT", count);
        // An ads manager of an earlier scene holds a loaded app-open ad.
        ads->fill = true;
        engine::SceneBuilder::InstantiateTemplate("Prefabs/Managers/AdmobManager");
        Step(2);
        // Without a loaded ad the pass with 2 would prove nothing, as no ad could be shown in
        // either case.
        ASSERT_TRUE(AdmobManager::Instance->IsAdAppOpenAvailable());
        Open("Splash");
        EXPECT_EQ(ads->ShowsOf(sdk::ads::AdFormat::AppOpen), count > 2 ? 1 : 0);
    }
}

TEST_F(StartScreenTest, TheScreenHidesTheBannerAndRecordsItselfWhenTheNetworkIsThere) {
    NotFirstLaunch();
    // The variable sets the network state that the screen sees while it opens. It is removed
    // straight afterwards so that later tests do not inherit it.
    setenv("GAME_NETWORK", "online", 1);
    Open("Splash");
    unsetenv("GAME_NETWORK");
    EXPECT_EQ(ads->bannerVisibility, std::vector<bool>{false});  // the banner is hidden
    EXPECT_EQ(ScreenRecords(), std::vector<std::string>{"AND_Splash"});
    bool recorded = false;
    for (auto& e : sdk::AnalyticsSink::ReadAll())
        recorded = recorded || (e.value("event", "") == "Player_Current_Screen" && e.value("value", "") == "AND_Splash");
    EXPECT_TRUE(recorded);

    // Only the banner calls are cleared. The screen records are kept, so the offline visit must
    // leave them at the one record from the online visit.
    ads->bannerVisibility.clear();
    setenv("GAME_NETWORK", "offline", 1);
    Open("Splash");
    unsetenv("GAME_NETWORK");
    EXPECT_TRUE(ads->bannerVisibility.empty());
    EXPECT_EQ(ScreenRecords().size(), 1u);
}

TEST_F(StartScreenTest, MusicSoundAndRateButtons) {
    NotFirstLaunch();
    Open("Splash");
    ASSERT_NE(AudioManager::Instance, nullptr);
    Press("CanvasUI2/Panel/ButtonMusicOn");
    EXPECT_TRUE(AudioManager::Instance->bgmOff);
    Press("CanvasUI2/Panel/ButtonMusicOn");
    EXPECT_FALSE(AudioManager::Instance->bgmOff);
    Press("CanvasUI2/Panel/ButtonSoundOn");
    EXPECT_TRUE(AudioManager::Instance->soundOff);

    std::vector<std::string> opened;
    // Catches the address instead of opening it. The lambda refers to the local vector, so the
    // opener has to be reset before that vector goes out of scope.
    engine::Application::SetURLOpener([&](const std::string& u) { opened.push_back(u); });
    // The level number becomes part of the event's name, so 7 here leads to
    // "CLICK_RATE_HOME:Level_7" below.
    LevelLoader::Instance->level = 7;
    Press("CanvasUI2/Panel/ButtonRate");
    engine::Application::SetURLOpener(nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], ConfigureGame::Instance->strStoreWebAddress + "/store/apps/details?id=" + ConfigureGame::Instance->strPackageID_AND);
    bool sent = false;
    for (auto& e : sdk::AnalyticsSink::ReadAll()) sent = sent || e.value("event", "") == "CLICK_RATE_HOME:Level_7";
    EXPECT_TRUE(sent);

    // Off switches hold for the run: a new start screen shows them off.
    Open("Splash");
    auto* ex = Find("CanvasUI2/Panel/ButtonSoundOn")->GetComponent<EXButton>();
    EXPECT_TRUE(ex->buttonOff);
}

TEST_F(StartScreenTest, ThePowerButtonOpensTheExitDialog) {
    NotFirstLaunch();
    Open("Splash");
    ASSERT_TRUE(AdsGameController::Instance);
    EXPECT_FALSE(AdsGameController::Instance->objAdsGameComponent->activeSelf());
    Press("CanvasUI2/ButtonPower");
    EXPECT_TRUE(AdsGameController::Instance->objAdsGameComponent->activeSelf());
}

TEST_F(StartScreenTest, TheHiddenEntryRevealsTheDeveloperButtonOnlyWhereTheSettingsAllowIt) {
    NotFirstLaunch();
    Open("Splash");
    UISplash* s = Splash();
    ASSERT_TRUE(UICheat::Instance);
    engine::GameObject* devButton = UICheat::Instance->btnShowHide->gameObject();
    // Shipped settings: the developer panel stays out of reach.
    for (int i = 0; i < s->iCrackClicks + 5; ++i) Press("CanvasUI2/HiddenEntry");
    EXPECT_FALSE(devButton->activeSelf());
    EXPECT_FALSE(Data().useCheatUI);

    ConfigureGame::Instance->bEnableDeveloperPanel = true;
    // With N = iCrackClicks, N presses are not yet enough. The music button sets the count back to
    // 0; one press and then N - 1 more make N again, still hidden, and the next one reveals the
    // button. Without the reset, the first press after the music button would already have done
    // so.
    for (int i = 0; i < s->iCrackClicks; ++i) Press("CanvasUI2/HiddenEntry");
    Press("CanvasUI2/Panel/ButtonMusicOn");  // starts the count again
    Press("CanvasUI2/HiddenEntry");
    EXPECT_FALSE(devButton->activeSelf());
    for (int i = 0; i < s->iCrackClicks - 1; ++i) Press("CanvasUI2/HiddenEntry");
    EXPECT_FALSE(devButton->activeSelf());
    Press("CanvasUI2/HiddenEntry");  // one more than the fixed number
    EXPECT_TRUE(devButton->activeSelf());
    EXPECT_TRUE(Data().useCheatUI);
    Open("LevelSelect");
    EXPECT_TRUE(UICheat::Instance->btnShowHide->gameObject()->activeSelf());  // for the rest of the run
}

TEST_F(StartScreenTest, TheVersionLabelAndTheBackgroundCoverTheScreen) {
    // The version is split at its dashes and the first two parts are shown, followed by the date.
    // A third part such as "beta" is dropped, and a version without a dash leaves the middle empty
    // while both separators stay.
    EXPECT_EQ(VersionShow::Label("1.4.2-37", "2026-12-26"), "Version 1.4.2 - 37 - 2026-12-26");
    EXPECT_EQ(VersionShow::Label("2.0-5-beta", "x"), "Version 2.0 - 5 - x");
    EXPECT_EQ(VersionShow::Label("3.1", "x"), "Version 3.1 -  - x");
    // A 5.4 x 9.6 picture under a camera of half-height 5 on 540 x 960: height decides.
    EXPECT_FLOAT_EQ(BackGroundController::CoverScale(5.4f, 9.6f, 5, 540, 960), 10 / 9.6f);
    // On a wide window the width decides.
    EXPECT_FLOAT_EQ(BackGroundController::CoverScale(5.4f, 9.6f, 5, 1080, 960), (10 * 1080 / 960.0f) / 5.4f);

    NotFirstLaunch();
    Open("Splash");
    EXPECT_EQ(TextAt("CanvasUI2/Version"), VersionShow::Label(ConfigureGame::Instance->strAppVersion_AND, ConfigureGame::Instance->strTimeBuilded));
    auto* bg = Find("BackGround/BG")->GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(bg->sprite);
    engine::Vector2 size = bg->sprite->bounds();
    float s = bg->transform()->localScale().x;
    // The camera sees 2 * 5 = 10 units in height and 10 * 540 / 960 = 5.625 in width, and the
    // scaled picture must reach both. The 1e-3 allows for float rounding.
    EXPECT_GE(size.x * s, 2 * 5 * 540 / 960.0f - 1e-3f);
    EXPECT_GE(size.y * s, 10 - 1e-3f);
}

TEST_F(StartScreenTest, TheStartButtonsTextBreathesInAndOut) {
    NotFirstLaunch();
    Open("Splash", 1);
    auto* text = Find("CanvasUI2/ButtonStart/Text")->GetComponent<engine::Text>();
    // One direction of the fade takes 1.5 s, so the text is nearly gone now and nearly opaque
    // after the same time again. The margin of 0.05 absorbs the frame steps.
    StepSeconds(1.5f);
    EXPECT_LT(text->color.a, 0.05f);
    StepSeconds(1.5f);
    EXPECT_GT(text->color.a, 0.95f);
}

TEST_F(StartScreenTest, TheRateIsShownOnceMoreThanTheMeasuringTimeHasPassed) {
    engine::GameObject* go = engine::GameObject::Create("Stats");
    auto* text = go->AddComponent<engine::Text>();
    auto* stats = go->AddComponent<ShowStats>();
    text->text = "none";
    // 1/64 is exact in binary, so 32 of them add up to 0.5 without rounding and test the strict
    // limit itself.
    for (int i = 0; i < 32; ++i) stats->Count(1.0f / 64);  // exactly 0.5 s: not yet
    EXPECT_EQ(text->text, "none");
    EXPECT_EQ(stats->iFrameCount, 32);
    // 33 / 0.51 is about 64.7 and the label says 64: the rate is cut down, not rounded. Showing it
    // also starts a new measurement from zero.
    stats->Count(0.01f);
    EXPECT_EQ(text->text, "FPS 64");  // 33 frames in 0.51 s
    EXPECT_EQ(stats->iFrameCount, 0);
    EXPECT_EQ(stats->fTimePassed, 0);
    // 29 frames make 0.493 s and the 30th makes 0.51 s, so the label changes on the last call. 30
    // / 0.51 is about 58.8, cut to 58.
    for (int i = 0; i < 30; ++i) stats->Count(0.017f);  // 30 frames in 0.51 s
    EXPECT_EQ(text->text, "FPS 58");
}

TEST_F(StartScreenTest, OneFramesPerSecondLabelForTheWholeRun) {
    NotFirstLaunch();
    // Splash is opened three times, the last time directly after itself, so both a return and a
    // reload would show a second label if one were made.
    Open("Splash");
    Open("LevelSelect");
    Open("Splash");
    Open("Splash");
    EXPECT_EQ(CountObjectsWith("ShowStats"), 1);
    // 0.6 s is past the measuring time of 0.5 s, so a rate has been written. Only the prefix is
    // compared, which keeps the test independent of the frame rate.
    StepSeconds(0.6f);
    EXPECT_EQ(ShowStats::Instance->textFPS->text.rfind("FPS ", 0), 0u);
}

} // namespace
