/*
 * Fills in a version text, and picks a random background picture and scales it to cover the
 * camera's view. The background's Configure loads the pictures and resolves its objects from
 * settings, and Start draws on both, so Configure has to run first. The version text is left as it
 * is when ConfigureGame or the text component is absent.
 */
#include "screens/start/StartScreenParts.h"

#include "data/settings/ConfigureGame.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIEvent.h"

#include <nlohmann/json.hpp>

#include <algorithm>

// "1.4.2-57-beta" gives the name "1.4.2" and the code "57"; what follows a second dash is dropped.
// Without a dash the whole string is the name and the code stays empty.
std::string VersionShow::Label(const std::string& appVersion, const std::string& buildTime) {
    auto dash = appVersion.find('-');
    std::string name = appVersion.substr(0, dash);
    std::string code;
    if (dash != std::string::npos) {
        auto second = appVersion.find('-', dash + 1);
        code = appVersion.substr(dash + 1, second == std::string::npos ? std::string::npos : second - dash - 1);
    }
    return "Version " + name + " - " + code + " - " + buildTime;
}

void VersionShow::Start() {
    if (!txVersion) txVersion = engine::Ref<engine::Text>(GetComponent<engine::Text>());
    if (!txVersion || !ConfigureGame::Instance) return;
    txVersion->text = Label(ConfigureGame::Instance->strAppVersion_AND, ConfigureGame::Instance->strTimeBuilded);
}

void BackGroundController::Configure(const nlohmann::json& s) {
    arrSpriteBG.clear();
    if (s.contains("arrSpriteBG") && s["arrSpriteBG"].is_array())
        for (auto& p : s["arrSpriteBG"])
            if (auto sprite = engine::Sprite::Load(p.get<std::string>())) arrSpriteBG.push_back(sprite);
    if (s.contains("pSpriteBG"))
        if (engine::GameObject* g = engine::ResolveObjectPath(gameObject(), s["pSpriteBG"].get<std::string>()))
            pSpriteBG = engine::Ref<engine::SpriteRenderer>(g->GetComponent<engine::SpriteRenderer>());
    if (s.contains("objBGFade"))
        objBGFade = engine::Ref<engine::GameObject>(engine::ResolveObjectPath(gameObject(), s["objBGFade"].get<std::string>()));
}

float BackGroundController::CoverScale(float w, float h, float ortho, float screenW, float screenH) {
    // A zero size would divide by zero, so sizes that make no sense keep the scale at 1.
    if (w <= 0 || h <= 0 || screenH <= 0) return 1;
    // The larger ratio wins, so no gap is left and the other side may overflow. A 4 x 10 picture
    // with ortho 5 on a 1000 x 2000 screen must fill 5 x 10: the ratios are 1.25 and 1, and at
    // 1.25 it measures 5 x 12.5.
    return std::max((2 * ortho * screenW / screenH) / w, 2 * ortho / h);
}

void BackGroundController::Start() {
    if (pSpriteBG && !arrSpriteBG.empty())
        pSpriteBG->sprite = arrSpriteBG[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(arrSpriteBG.size())))];
    // The picture's scale is set locally below, so a scale left on this object would multiply into
    // a picture placed under it.
    transform()->SetLocalScale({1, 1, 1});
    if (pSpriteBG && pSpriteBG->sprite) {
        engine::Vector2 size = pSpriteBG->sprite->bounds();
        engine::CameraView view = engine::Camera::MainView();
        float s = CoverScale(size.x, size.y, view.orthographicSize, static_cast<float>(engine::Screen::width()),
                             static_cast<float>(engine::Screen::height()));
        pSpriteBG->transform()->SetLocalScale({s, s, 1});
    }
    if (objBGFade)
        if (auto* a = objBGFade->GetComponent<engine::Animator>()) a->Play("BGFade_IN");
}

ENGINE_REGISTER_COMPONENT(VersionShow)
ENGINE_REGISTER_COMPONENT(BackGroundController)
