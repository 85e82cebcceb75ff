#pragma once
// The promotion panels name their parts by child paths in their settings ("Content/ImageSS");
// these find them, with a logged error for a path that leads nowhere.
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace PanelParts {

engine::GameObject* Object(engine::Component* self, const std::string& path, const char* owner);

template <class T> T* Get(engine::Component* self, const std::string& path, const char* owner) {
    engine::GameObject* go = Object(self, path, owner);
    T* part = go ? go->GetComponent<T>() : nullptr;
    if (go && !part) engine::Log::Error(owner, ": the part \"", path, "\" lacks the component it needs");
    return part;
}

// A text setting, or `fallback` when absent or not a text.
std::string Path(const nlohmann::json& settings, const char* key, const std::string& fallback = "");
std::vector<std::string> Paths(const nlohmann::json& settings, const char* key);

void PlayClick();

} // namespace PanelParts
