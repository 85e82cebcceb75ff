/*
 * Each reader returns the caller's default when the key is absent or its value has an unsuitable
 * shape. Array entries beyond those needed are ignored, while an entry of the wrong type makes the
 * JSON library throw.
 */
#pragma once
// Reading the engine's value types from template settings: [x, y], [r, g, b, a] or "#RRGGBB".
#include "engine/Log.h"
#include "engine/render/Geometry.h"

#include <nlohmann/json.hpp>

namespace engine::json {

inline Color ReadColor(const nlohmann::json& s, const char* key, Color def) {
    // Indexing a const JSON object by a missing key is not allowed, so this check must come first.
    // It also covers settings that are not an object.
    if (!s.contains(key)) return def;
    auto& c = s[key];
    Color out = def;
    if (c.is_string()) {
        if (!ParseColor(c.get<std::string>(), out)) Log::Error("Bad colour \"", c.get<std::string>(), "\"");
    } else if (c.is_array() && c.size() >= 3) {
        // Three entries mean an opaque colour.
        out = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c.size() > 3 ? c[3].get<float>() : 1.0f};
    }
    return out;
}

inline Vector2 ReadVec2(const nlohmann::json& s, const char* key, Vector2 def) {
    if (!s.contains(key)) return def;
    auto& v = s[key];
    if (v.is_array() && v.size() >= 2) return {v[0].get<float>(), v[1].get<float>()};
    // A single number fills both components: 3 reads as (3, 3).
    if (v.is_number()) return {v.get<float>(), v.get<float>()};
    return def;
}

inline Vector4 ReadVec4(const nlohmann::json& s, const char* key, Vector4 def) {
    if (!s.contains(key)) return def;
    auto& v = s[key];
    if (v.is_array() && v.size() >= 4) return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
    if (v.is_number()) return {v.get<float>(), v.get<float>(), v.get<float>(), v.get<float>()};
    return def;
}

} // namespace engine::json
