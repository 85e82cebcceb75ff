#pragma once
// The exit dialog with one of the maker's other apps, as a recording stand-in until the
// cross-promotion layer is built: the start screen's power button opens it. The stand-in shows
// no dialog; the call is logged and recorded (StandInCalls). A scene object with one instance.
#include "engine/Behaviour.h"

class AdsGameController : public engine::Behaviour {
public:
    static inline engine::Ref<AdsGameController> Instance;
    void Awake() override;
    void OnDestroy() override;
    // Opens the exit dialog (through the instance; a recorded call without one).
    static void EnableAdsGame();
};
