#include "services/server/PanelParts.h"

#include "engine/Log.h"
#include "engine/ui/UIEvent.h"
#include "foundation/audio/AudioManager.h"

namespace PanelParts {

engine::GameObject* Object(engine::Component* self, const std::string& path, const char* owner) {
    if (path.empty()) return nullptr;
    engine::GameObject* go = engine::ResolveObjectPath(self->gameObject(), path);
    if (!go) engine::Log::Error(owner, ": no part at \"", path, "\"");
    return go;
}

std::string Path(const nlohmann::json& s, const char* key, const std::string& fallback) {
    auto it = s.find(key);
    return it != s.end() && it->is_string() ? it->get<std::string>() : fallback;
}

std::vector<std::string> Paths(const nlohmann::json& s, const char* key) {
    std::vector<std::string> out;
    auto it = s.find(key);
    if (it == s.end() || !it->is_array()) return out;
    for (auto& p : *it)
        if (p.is_string()) out.push_back(p.get<std::string>());
    return out;
}

void PlayClick() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySoundButtonClick();
}

} // namespace PanelParts
