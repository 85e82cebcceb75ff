#pragma once
// The start screen: preloads the resources named in "ResFileList", starts the menu music, takes
// the very first launch straight into level 1, shows the app-open ad once levels were finished in
// more than two earlier runs, and carries the start, music, sound, rate and power buttons and the
// hidden entry to the developer panel.
#include "engine/Behaviour.h"
#include "engine/assets/Assets.h"
#include "engine/ui/Selectable.h"
#include "foundation/resources/ResMgr.h"

#include <optional>
#include <string>
#include <vector>

class UISplash : public engine::Behaviour {
public:
    static inline const char* kFirstTimeOpen = "FIRST_TIME_OPEN";
    static inline const char* kOpenGameCount = "OPEN_GAME_COUNT";
    static inline const std::string kResFileList = "ResFileList";

    std::string preLoadAudioFilePath = "Sound/";
    std::string preLoadParticleFilePath = "FX";
    std::string preLaodPrefabFilePath = "Prefabs";
    std::string preLoadTexturePath = "Textures";
    std::string resFileListStr;
    engine::Ref<engine::Button> btnStart, btnMusicOn, btnSoundOn, btnRate;
    engine::Ref<engine::GameObject> btnStartText;
    int iCount = 0;
    // Presses of the hidden entry after which the developer button shows (a setting).
    int iCrackClicks = 10;
    bool LoadResourceInEditorMode = false;
    bool inited = false, loadComplete = false;
    std::vector<std::string> unLoadedRes;
    int preLoadTotalCount = 0, loadedCount = 0;

    static constexpr float kStartTextFade = 1.5f;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Start() override;

    void StartGame();
    void OnMusicButton();
    void OnSoundButton();
    void OnRateButton();
    void OnClickBtn_OpenCrack();
    void OnClickBtn_Power();
    void ResetCount() { iCount = 0; }

    void Init();
    void ReadFileByResFileList(const std::vector<std::string>& prefixes);
    // The asset type of a file extension (".mp3" ...); nothing means a template.
    static ResMgr::AssetType GetAssetType(const std::string& extension);
    void CheckStartGameLevel1();

    // One preload line: its cache name (up to the first ".") and type.
    struct PreloadEntry {
        std::string name;
        ResMgr::AssetType type;
    };
    // The lines of a resource list that start with one of the prefixes, in order.
    static std::vector<PreloadEntry> PreloadEntries(const std::string& list, const std::vector<std::string>& prefixes);

private:
    void OnPreloadAssetLoaded(const std::string& name);
    std::string startPath_ = "ButtonStart";
};
