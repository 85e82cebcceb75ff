#pragma once
// Reads one value that a scene or template file sets on a component, by the field's name. A value
// of the wrong type is logged and the field keeps its default.
#include "engine/Log.h"

#include <nlohmann/json.hpp>

template <class T> void TakeSceneSetting(const nlohmann::json& settings, const char* owner, const char* key, T& field) {
    auto it = settings.find(key);
    if (it == settings.end()) return;
    try {
        field = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        engine::Log::Error(owner, ": setting ", key, " has the wrong type; keeping ", field);
    }
}
