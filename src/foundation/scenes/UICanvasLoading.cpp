/*
 * Turns configured child paths into help cards and shows one at random whenever the canvas is
 * enabled. Awake resolves the paths that Configure stored, and RandomHelp picks from the result.
 */
#include "foundation/scenes/UICanvasLoading.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Random.h"

#include <nlohmann/json.hpp>

void UICanvasLoading::Configure(const nlohmann::json& s) {
    helpPaths_.clear();
    if (s.contains("objHelp") && s["objHelp"].is_array())
        for (auto& p : s["objHelp"])
            if (p.is_string()) helpPaths_.push_back(p.get<std::string>());
}

void UICanvasLoading::Awake() {
    objHelp.clear();
    for (auto& path : helpPaths_) {
        if (engine::Transform* t = transform()->Find(path))
            objHelp.emplace_back(t->gameObject());
        else
            engine::Log::Error("UICanvasLoading: no help card at \"", path, "\"");
    }
    engine::DontDestroyOnLoad(gameObject());
}

void UICanvasLoading::OnEnable() {
    // Empty until something sets it, and calling an empty std::function throws.
    if (hideBannerAd) hideBannerAd();
    RandomHelp();
}

void UICanvasLoading::RandomHelp() {
    if (objHelp.empty()) return;
    int pick = engine::Random::Range(0, static_cast<int>(objHelp.size()));
    // Sets each card on or off, so the one from an earlier pick goes away.
    for (size_t i = 0; i < objHelp.size(); ++i)
        if (objHelp[i]) objHelp[i]->SetActive(static_cast<int>(i) == pick);
}

void UICanvasLoading::Close() {
    // Takes the canvas off the screen without waiting for the object to be freed.
    gameObject()->SetActive(false);
    engine::Destroy(gameObject());
}

ENGINE_REGISTER_COMPONENT(UICanvasLoading)
