/*
 * Loads up to three sprites and, on being enabled, puts one on the target object's SpriteRenderer:
 * slot 0 at level 7, slot 1 at level 8 and slot 2 at level 16. Other levels leave the picture
 * alone.
 */
#include "foundation/camera/HelpFix.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIEvent.h"
#include "foundation/util/GameHooks.h"

#include <nlohmann/json.hpp>

void HelpFix::Configure(const nlohmann::json& s) {
    if (s.contains("sprMagic") && s["sprMagic"].is_array()) {
        size_t i = 0;
        for (auto& p : s["sprMagic"]) {
            if (i >= sprMagic.size()) break;
            if (p.is_string()) sprMagic[i] = engine::Sprite::Load(p.get<std::string>());
            // Counted for an entry that is not a string too, so later sprites keep their slots.
            ++i;
        }
    }
    objPath_ = s.value("objMAgic", objPath_);
}

void HelpFix::Awake() {
    // A target that is already set wins over the path.
    if (objPath_.empty() || objMAgic) return;
    engine::GameObject* go = engine::ResolveObjectPath(gameObject(), objPath_);
    if (!go) go = engine::GameObject::Find(objPath_);
    objMAgic = engine::Ref<engine::GameObject>(go);
}

void HelpFix::OnEnable() {
    engine::Log::Info("::::::::::::::: GameDataManager.Instance.LevelProgress = ", GameHooks::LevelProgress().value_or(0));
    auto level = GameHooks::LevelNumber();
    if (!level) return;
    int pick = -1;
    switch (*level) {
    case 7: pick = 0; break;
    case 8: pick = 1; break;
    case 16:
        engine::Log::Info("Call herrrrrrrrrrrrrrrrr");
        pick = 2;
        break;
    default: return;
    }
    auto* renderer = objMAgic ? objMAgic->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (renderer) renderer->sprite = sprMagic[static_cast<size_t>(pick)];
}

ENGINE_REGISTER_COMPONENT(HelpFix)
