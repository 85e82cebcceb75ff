#pragma once
// The map's settings panel: music and sound switches, save to and load from the cloud, and a
// notice line that shows each status text of the games-services layer for 2.5 s. After a
// successful load the map redraws from the loaded record.
#include "engine/Behaviour.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class AudioManager;

class MapSettingController : public engine::Behaviour {
public:
    static constexpr float kNoticeTime = 2.5f;

    engine::Ref<engine::GameObject> ObjNotif;
    engine::Ref<engine::Text> txNotif;
    engine::Ref<engine::Button> btnSave, btnLoad, btnClose, btnMusicOn, btnSoundOn;

    AudioManager* AudioManagerInstance() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnCallSave();
    void OnCallLoad();
    void OnClose();
    void ShowNotifStatus();
    void HideNotifStatus();

private:
    void Unsubscribe();
    int notifListener_ = 0;
};
