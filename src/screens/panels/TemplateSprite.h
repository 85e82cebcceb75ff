#pragma once
// The picture of a template whose sprite renderer holds it (the level's target icons), through
// the resource cache; nothing (logged once per path) when it has none.
#include "engine/render/Sprite.h"

#include <memory>
#include <string>

std::shared_ptr<engine::Sprite> TemplateSprite(const std::string& path);
