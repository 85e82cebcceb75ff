#pragma once
// Templates of the interface, loaded through the resource cache when it runs (straight from the
// packed resources when it does not, as in tools and small tests).
#include "engine/assets/Assets.h"

#include <memory>
#include <string>

namespace uitemplates {
// The template at `path`, or nothing (logged, naming `who`) when there is none.
std::shared_ptr<engine::TemplateAsset> Load(const std::string& path, const char* who);
// The object named "CanvasUI2" of the current scene, or nothing.
engine::GameObject* FindCanvasUI2();
} // namespace uitemplates
