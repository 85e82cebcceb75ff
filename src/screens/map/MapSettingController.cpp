/*
 * Drives the map's settings panel. Awake finds the parts, hides the notice and wires the buttons
 * to the audio manager and the cloud save service. While the panel is enabled it listens for that
 * service's notices, and ShowNotifStatus shows the text, refreshes the map after a load and
 * schedules the hide. The listener's id ties OnEnable to Unsubscribe, which both OnDisable and
 * OnDestroy call.
 */
#include "screens/map/MapSettingController.h"

#include "screens/map/UISelectLevel.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/events/Messenger.h"
#include "foundation/ui/EXButton.h"
#include "services/games/GooglePlayGameManager.h"

AudioManager* MapSettingController::AudioManagerInstance() const { return AudioManager::Instance; }

void MapSettingController::Awake() {
    // Invoke in ShowNotifStatus asks for the method by this name, so the two strings must stay the
    // same.
    RegisterInvokable("HideNotifStatus", [this] { HideNotifStatus(); });
    auto button = [this](const char* path) {
        engine::Transform* t = transform()->Find(path);
        return engine::Ref<engine::Button>(t ? t->GetComponent<engine::Button>() : nullptr);
    };
    if (engine::Transform* t = transform()->Find("body/Frame/ImgNotif")) ObjNotif = engine::Ref<engine::GameObject>(t->gameObject());
    if (engine::Transform* t = transform()->Find("body/Frame/ImgNotif/Text")) txNotif = engine::Ref<engine::Text>(t->GetComponent<engine::Text>());
    btnSave = button("body/Frame/btnSave");
    btnLoad = button("body/Frame/btnLoad");
    btnClose = button("body/Frame/btnClose");
    btnMusicOn = button("body/Frame/GroupSound/ButtonMusicOn");
    btnSoundOn = button("body/Frame/GroupSound/ButtonSoundOn");
    HideNotifStatus();
    if (btnSave) btnSave->onClick.AddListener([this] { OnCallSave(); });
    if (btnLoad) btnLoad->onClick.AddListener([this] { OnCallLoad(); });
    if (btnClose) btnClose->onClick.AddListener([this] { OnClose(); });
    AudioManager* audio = AudioManagerInstance();
    if (btnMusicOn) {
        // Music may already be off when the panel is made, so the button gets its off picture
        // here; the on state needs no change.
        if (audio && audio->bgmOff)
            if (auto* ex = btnMusicOn->GetComponent<EXButton>()) ex->SetOffSprite();
        btnMusicOn->onClick.AddListener([this] {
            // The state is read at the click and not kept here, so the switch stays right even if
            // music was turned on or off elsewhere in between.
            if (AudioManager* a = AudioManagerInstance()) a->bgmOff ? a->BGMTurnOn() : a->BGMTurnOff();
        });
    }
    if (btnSoundOn) {
        if (audio && audio->soundOff)
            if (auto* ex = btnSoundOn->GetComponent<EXButton>()) ex->SetOffSprite();
        btnSoundOn->onClick.AddListener([this] {
            if (AudioManager* a = AudioManagerInstance()) a->soundOff ? a->SoundTurnOn() : a->SoundTurnOff();
        });
    }
}

void MapSettingController::OnEnable() {
    // 0 stands for no listener. The test keeps a second enable from adding another listener and
    // losing the id of the first.
    if (notifListener_ == 0) notifListener_ = GooglePlayGameManager::OnAction_ShowNotif.AddListener([this] { ShowNotifStatus(); });
}

// Called on disable and again on destroy; the second call finds 0 and removes nothing.
void MapSettingController::Unsubscribe() {
    if (notifListener_ != 0) GooglePlayGameManager::OnAction_ShowNotif.RemoveListener(notifListener_);
    notifListener_ = 0;
}

void MapSettingController::OnDisable() { Unsubscribe(); }
void MapSettingController::OnDestroy() { Unsubscribe(); }

void MapSettingController::OnCallSave() {
    if (GooglePlayGameManager::Instance) GooglePlayGameManager::Instance->SaveToCloud("Autosaved");
}

void MapSettingController::OnCallLoad() {
    if (GooglePlayGameManager::Instance) GooglePlayGameManager::Instance->LoadFromCloud();
}

void MapSettingController::OnClose() {
    if (AudioManager* a = AudioManagerInstance()) a->PlaySoundButtonClick();
    // Closing returns time to normal speed, whatever scale was in force while the panel was open.
    engine::Time::SetTimeScale(1);
    gameObject()->SetActive(false);
}

void MapSettingController::ShowNotifStatus() {
    std::string text = GooglePlayGameManager::Instance ? GooglePlayGameManager::Instance->strMes : std::string();
    if (txNotif) txNotif->text = text;
    if (ObjNotif) ObjNotif->SetActive(true);
    // A load is recognised by this word anywhere in the text. The map is redrawn directly, and the
    // broadcast makes UITopLevelSelect write the loaded coin count.
    if (text.find("SaveGameLoaded") != std::string::npos) {
        if (auto* map = engine::FindObjectOfType<UISelectLevel>()) map->RefreshMap();
        Messenger::Broadcast(MessageEvents::UI_Refresh);
    }
    // Each notice has its own hide; an earlier one still hides at its own time.
    Invoke("HideNotifStatus", kNoticeTime);
}

// Called from Awake as well as by the timer; without a notice object it does nothing.
void MapSettingController::HideNotifStatus() {
    if (ObjNotif) ObjNotif->SetActive(false);
}

ENGINE_REGISTER_COMPONENT(MapSettingController)
