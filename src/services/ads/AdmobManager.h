#pragma once
// The ads manager, as a recording stand-in until the ads layer is built: the start screen, the
// map and the loading canvas ask it to hide the banner, to record the current screen for
// analytics and to show the app-open ad. It shows no ads: each call is logged and recorded
// (StandInCalls); the screen record also goes to the analytics events file as the user property
// "Player_Current_Screen". A long-lived scene object with one instance.
#include "engine/Behaviour.h"
#include "engine/SingleInstance.h"

#include <string>

class AdmobManager : public engine::Behaviour {
public:
    static inline engine::SingleInstance<AdmobManager> Instance;

    void Awake() override;
    void OnDestroy() override;

    void ShowBanner(bool bShow);
    // Sets "Player_Current_Screen" to "AND_" + the active scene, with "_Level_" + the current
    // level in the play scene.
    void firebase_AnalyticHitScreen();
    // The stand-in never holds an app-open ad, so nothing shows.
    void ShowAdAppOpenIfAvailable();

    // The screen record's value for a scene and level.
    static std::string ScreenPropertyValue(const std::string& sceneName, int level);
};
