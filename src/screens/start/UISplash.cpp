/*
 * Runs the opening screen: it wires the buttons, starts the menu music, preloads listed assets,
 * and leads to the level select scene or, on the first run, straight into level 1. Awake reads the
 * resource list that Start needs, because Init filters that list by path prefix and requests a
 * load for each match. The load callbacks then count what has arrived and strike it off
 * unLoadedRes.
 */
#include "screens/start/UISplash.h"

#include "screens/cheat/UICheat.h"

#include "data/level/Configure.h"
#include "data/level/LevelLoader.h"
#include "data/player/GameDataManager.h"
#include "data/settings/ConfigureGame.h"
#include "data/settings/StaticConfigManager.h"
#include "engine/Application.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Text.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/ui/EXButton.h"
#include "sdk/analytics/AnalyticsSink.h"
#include "services/ads/AdmobManager.h"
#include "services/events/PellumEventManager.h"
#include "services/server/PromotionPanels.h"
#include "services/server/StoreLink.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {
AudioManager* Audio() { return AudioManager::Instance; }

// The path is looked up from this component's own transform. A missing child or a child without a
// button gives null, which is why the callers test the result before adding listeners.
engine::Button* ButtonAt(engine::Component* self, const std::string& path) {
    engine::Transform* t = self->transform()->Find(path);
    return t ? t->GetComponent<engine::Button>() : nullptr;
}
} // namespace

void UISplash::Configure(const nlohmann::json& s) {
    // Each default is the member's present value, so a key left out of the settings changes
    // nothing.
    preLoadAudioFilePath = s.value("preLoadAudioFilePath", preLoadAudioFilePath);
    preLoadParticleFilePath = s.value("preLoadParticleFilePath", preLoadParticleFilePath);
    preLaodPrefabFilePath = s.value("preLaodPrefabFilePath", preLaodPrefabFilePath);
    preLoadTexturePath = s.value("preLoadTexturePath", preLoadTexturePath);
    iCrackClicks = s.value("iCrackClicks", iCrackClicks);
    LoadResourceInEditorMode = s.value("LoadResourceInEditorMode", LoadResourceInEditorMode);
    startPath_ = s.value("btnStart", startPath_);
}

void UISplash::Awake() {
    // The buttons the scene binds by name.
    RegisterInvokable("StartGame", [this] { StartGame(); });
    RegisterInvokable("OnClickBtn_OpenCrack", [this] { OnClickBtn_OpenCrack(); });
    RegisterInvokable("OnClickBtn_Power", [this] { OnClickBtn_Power(); });
    RegisterInvokable("ResetCount", [this] { ResetCount(); });

    // Has to be read before Start, where Init filters it. A missing file leaves the list empty,
    // and then no load is requested.
    resFileListStr = engine::Resources::LoadText(kResFileList).value_or("");
    if (resFileListStr.empty()) engine::Log::Warning("UISplash: no ", kResFileList, "; nothing is preloaded");

    btnStart = engine::Ref<engine::Button>(ButtonAt(this, startPath_));
    btnMusicOn = engine::Ref<engine::Button>(ButtonAt(this, "Panel/ButtonMusicOn"));
    btnSoundOn = engine::Ref<engine::Button>(ButtonAt(this, "Panel/ButtonSoundOn"));
    btnRate = engine::Ref<engine::Button>(ButtonAt(this, "Panel/ButtonRate"));
    if (btnMusicOn) {
        // The scene's picture shows the "on" state, so the "off" sprite is set here when the
        // player's music is already off.
        if (Audio() && Audio()->bgmOff)
            if (auto* ex = btnMusicOn->GetComponent<EXButton>()) ex->SetOffSprite();
        btnMusicOn->onClick.AddListener([this] { OnMusicButton(); });
    }
    if (btnSoundOn) {
        if (Audio() && Audio()->soundOff)
            if (auto* ex = btnSoundOn->GetComponent<EXButton>()) ex->SetOffSprite();
        btnSoundOn->onClick.AddListener([this] { OnSoundButton(); });
    }
    if (btnRate) btnRate->onClick.AddListener([this] { OnRateButton(); });
    if (Audio()) Audio()->PlayBGMMenu();
    if (AdmobManager::Instance && engine::Application::internetReachability() != engine::NetworkReachability::NotReachable) {
        AdmobManager::Instance->ShowBanner(false);
        AdmobManager::Instance->firebase_AnalyticHitScreen();
    }
}

void UISplash::Start() {
    PellumEventManager::Instance();
    StaticConfigManager::Instance();
    // Resources already loaded, as on a later visit to this screen, skip the whole preload.
    if (!GameDataManager::Instance || !GameDataManager::Instance->loadedResources) Init();
    CheckStartGameLevel1();
    if (Audio()) Audio()->PlayBGMMenu();
    // The start button's first text breathes in and out.
    if (btnStart) {
        if (engine::Text* text = btnStart->GetComponentInChildren<engine::Text>(true)) engine::DOFade(text, 0, kStartTextFade)->SetEase(engine::Ease::InOutBack)->SetLoops(-1, engine::LoopType::Yoyo);
    }
    // The saved count must have reached 3; with nothing saved it reads as 0 and no ad is asked
    // for.
    if (engine::Prefs::GetInt(kOpenGameCount, 0) > 2 && AdmobManager::Instance) AdmobManager::Instance->ShowAdAppOpenIfAvailable();
}

void UISplash::Init() {
    ReadFileByResFileList({"Effects", preLoadAudioFilePath, preLoadParticleFilePath, preLaodPrefabFilePath, preLoadTexturePath});
    // Set once the loads are requested, not once they are finished; loadedCount follows the
    // finished ones.
    inited = true;
}

// The extension comes with its dot and is compared with case, so ".PNG" falls through to nullopt
// like an unknown type. The entry is still requested, just without a type.
ResMgr::AssetType UISplash::GetAssetType(const std::string& ext) {
    // Our sounds are WAV files; the other kinds are as the game names them.
    if (ext == ".mp3" || ext == ".ogg" || ext == ".wav") return engine::AssetType::AudioClip;
    if (ext == ".controller") return engine::AssetType::AnimatorController;
    if (ext == ".png") return engine::AssetType::Sprite;
    if (ext == ".txt") return engine::AssetType::Text;
    return std::nullopt;
}

// With the prefix "Effects", the line "Effects/boom.a.png" gives the name "Effects/boom", cut at
// the first dot, and the Sprite type from ".png". A line without a dot keeps its full text as the
// name and has no type.
std::vector<UISplash::PreloadEntry> UISplash::PreloadEntries(const std::string& list, const std::vector<std::string>& prefixes) {
    // Every "\r\n" becomes "\n".
    std::string text;
    text.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        if (!(list[i] == '\r' && i + 1 < list.size() && list[i + 1] == '\n')) text += list[i];
    std::vector<PreloadEntry> out;
    size_t start = 0;
    // The last line may lack a newline: it is then taken to the end, and start moves to size + 1
    // to stop the loop. After a closing newline one empty line is read, which matches no prefix.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size() + 1 : end + 1;
        // An empty prefix would match every line and preload the whole list, so a path left empty
        // in the settings is passed over. The match is at the start of the line only.
        bool wanted = std::any_of(prefixes.begin(), prefixes.end(),
                                  [&](const std::string& p) { return !p.empty() && line.rfind(p, 0) == 0; });
        if (!wanted) continue;
        size_t dot = line.find('.');
        std::string name = line.substr(0, dot);
        std::string ext;
        if (dot != std::string::npos) {
            // The type comes from the extension: the part after the last dot.
            ext = line.substr(line.rfind('.'));
        }
        out.push_back({name, GetAssetType(ext)});
    }
    return out;
}

void UISplash::ReadFileByResFileList(const std::vector<std::string>& prefixes) {
    ResMgr* rm = ResMgr::GetInstance();
    for (const PreloadEntry& e : PreloadEntries(resFileListStr, prefixes)) {
        // Added before the request, so a callback that comes at once already finds the name to
        // remove.
        unLoadedRes.push_back(e.name);
        if (rm) {
            engine::Ref<UISplash> self(this);
            // The entry belongs to a list that ends with this loop, so the callback keeps its own
            // copy of the name. The Ref likewise covers a load that finishes after this screen is
            // gone.
            std::string name = e.name;
            rm->LoadAsset(e.name, LoadListener::Make([self, name](const ResMgr::AssetRef&) {
                if (self) self->OnPreloadAssetLoaded(name);
            }), e.type, true);
        }
        ++preLoadTotalCount;
    }
}

void UISplash::OnPreloadAssetLoaded(const std::string& name) {
    ++loadedCount;
    // Only one entry goes per callback. "a.png" and "a.txt" both give the name "a", so it stands
    // in the list twice and takes two callbacks to clear.
    auto it = std::find(unLoadedRes.begin(), unLoadedRes.end(), name);
    if (it != unLoadedRes.end()) unLoadedRes.erase(it);
}

void UISplash::CheckStartGameLevel1() {
    // An unset flag reads as 1, which marks the first run. It is cleared before the scene switch,
    // so the next visit stays on this screen.
    if (engine::Prefs::GetInt(kFirstTimeOpen, 1) != 1) return;
    engine::Prefs::SetInt(kFirstTimeOpen, 0);
    // The level and the saved position are set before the play scene is asked for, so that they
    // are in place when it starts.
    if (LevelLoader::Instance) LevelLoader::Instance->LoadLevel(1, false);
    if (GameDataManager* data = GameDataManager::Instance.get()) {
        // World and page of level 1: the map opens on its page view.
        data->SetBigLevelGroupIndex(0);
        data->SetSmallLevelGroupIndex(0);
        data->SetLastPlayedLevelNumber(1);
    }
    engine::SceneManager::LoadScene(Configure::LevelPlay);
}

void UISplash::StartGame() {
    // Leaving for the map drops the presses counted so far towards the developer panel.
    iCount = 0;
    if (Audio()) Audio()->PlaySoundButtonClick();
    engine::SceneManager::LoadScene(Configure::LevelSelect);
}

void UISplash::OnMusicButton() {
    ResetCount();
    if (!Audio()) return;
    Audio()->bgmOff ? Audio()->BGMTurnOn() : Audio()->BGMTurnOff();
}

void UISplash::OnSoundButton() {
    ResetCount();
    if (!Audio()) return;
    Audio()->soundOff ? Audio()->SoundTurnOn() : Audio()->SoundTurnOff();
}

void UISplash::OnRateButton() {
    ResetCount();
    StoreLink::OpenStorePage(StoreLink::OwnPackageId());
    // Without a loader the event is still sent, as level 0.
    int level = LevelLoader::Instance ? LevelLoader::Instance->level : 0;
    sdk::SecondAnalytics::NewDesignEvent("CLICK_RATE_HOME:Level_" + std::to_string(level));
}

void UISplash::OnClickBtn_OpenCrack() {
    // The developer panel is only reachable where the app settings enable it.
    if (!ConfigureGame::DeveloperPanelEnabled()) return;
    ++iCount;
    // With iCrackClicks at 5, five presses do nothing and the sixth gets through. The count is not
    // zeroed here, so further presses get through too until something resets it.
    if (iCount <= iCrackClicks) return;
    if (GameDataManager::Instance) GameDataManager::Instance->setUseCheatUI();
    if (UICheat::Instance) UICheat::Instance->ShowButtonCheatNow();
}

void UISplash::OnClickBtn_Power() {
    if (AdsGameController::Instance) AdsGameController::Instance->EnableAdsGame();
}

ENGINE_REGISTER_COMPONENT(UISplash)
