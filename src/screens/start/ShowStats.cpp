/*
 * Measures the frame rate by counting frames over a stretch of unscaled time and writes it to a
 * text. Awake claims the shared Instance, and just the holder counts in Update, so a second copy
 * stays idle.
 */
#include "screens/start/ShowStats.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <nlohmann/json.hpp>

void ShowStats::Configure(const nlohmann::json& s) { fFPSMeasuringDelat = s.value("fFPSMeasuringDelat", fFPSMeasuringDelat); }

void ShowStats::Awake() {
    // One label a run: the start screen brings one at every visit, and only the first stays.
    if (!Instance.Claim(this)) return;
    textFPS = engine::Ref<engine::Text>(GetComponentInChildren<engine::Text>(true));
    if (textFPS) textFPS->color = {1, 0.92f, 0.016f, 1};
    engine::DontDestroyOnLoad(gameObject());
}

void ShowStats::Start() { fTimePassed = 0; }

void ShowStats::OnDestroy() {
    Instance.Release(this);
}

std::string ShowStats::Label(float fps) { return "FPS " + std::to_string(static_cast<int>(fps)); }

void ShowStats::Count(float dt) {
    ++iFrameCount;
    fTimePassed += dt;
    // With the limit at 0.5 and frames of 0.03 s, the 17th frame brings 0.51 s, and 17 / 0.51
    // shows as "FPS 33".
    if (fTimePassed > fFPSMeasuringDelat) {
        fFPS = static_cast<float>(iFrameCount) / fTimePassed;
        if (textFPS) textFPS->text = Label(fFPS);
        fTimePassed = 0;
        iFrameCount = 0;
        fFPS = 0;
    }
}

void ShowStats::Update() {
    if (Instance.get() == this) Count(engine::Time::unscaledDeltaTime());
}

ENGINE_REGISTER_COMPONENT(ShowStats)
