#pragma once
// The play scene's bottom bar holds the booster bar on its canvas. While the packed bottom bar is
// still an empty holder, tests of the booster bar put a stand-in in its place: a canvas of its own
// with the booster bar where the layout wants it (x 130..410, y 740..850 from the top of the
// 540 x 960 canvas).
#include "engine/Resources.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace testsupport {

inline constexpr const char* kBottomBarTemplate = "Prefabs/PlayScene/UIBottom";

// The stand-in's text, or nothing when the packed bottom bar has a canvas of its own.
inline std::optional<std::string> BottomBarStandIn() {
    auto text = engine::Resources::LoadText(kBottomBarTemplate);
    if (text) {
        const nlohmann::json real = nlohmann::json::parse(*text, nullptr, false);
        if (real.is_object() && real.contains("components")) return std::nullopt;
    }
    const nlohmann::json bar = {{"template", "Prefabs/PlayScene/Booster"}, {"rect", {{"size", {280, 110}}, {"position", {0, -315}}}}};
    const nlohmann::json bottom = {
        {"name", "UIBottom"},
        {"components",
         {{{"type", "Canvas"}, {"renderMode", "ScreenSpaceOverlay"}, {"sortingOrder", 20}},
          {{"type", "CanvasScaler"}, {"referenceResolution", {540, 960}}, {"matchWidthOrHeight", 1}}}},
        {"children", {{{"name", "Content"}, {"rect", {{"stretch", true}}}, {"children", {bar}}}}}};
    return bottom.dump();
}

} // namespace testsupport
