#pragma once
// The older start-up's loading scene: fades its overlay in and out, then opens "Home".
#include "engine/Behaviour.h"
#include "engine/ui/Image.h"

#include <string>

class LoadingScene : public engine::Behaviour {
public:
    engine::Ref<engine::Image> imgSplash, imgBG, imgLoadingBar, imgFrameLoading, imgFade;

    static constexpr float kShowTime = 2.5f;
    static constexpr float kAfterFadeOut = 1.0f;
    static constexpr int kLoadingSteps = 120;
    static inline const std::string kNextScene = "Home";

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Start() override;

    engine::Routine IEStart();
    engine::Routine IEFadeIn();
    engine::Routine IEFadeOut();
    // Fills the loading bar over 120 frames, then opens the next scene (nothing starts it).
    engine::Routine IELoading();

private:
    std::string paths_[5];
};
