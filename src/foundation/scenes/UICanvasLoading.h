#pragma once
// The loading canvas: stays on screen across the scene change and shows one random help card.
#include "engine/Behaviour.h"

#include <functional>
#include <string>
#include <vector>

class UICanvasLoading : public engine::Behaviour {
public:
    // The help cards (child paths in the template).
    std::vector<engine::Ref<engine::GameObject>> objHelp;

    // Hides the banner ad; set by the ads layer when it runs.
    static inline std::function<void()> hideBannerAd;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void OnEnable() override;

    void RandomHelp();
    void Close();

private:
    std::vector<std::string> helpPaths_;
};
