#pragma once
// The two ways the board shows a one-shot effect at a piece or cell: a pooled effect from the
// effect pools (parked again or removed after 5 s), and a plain copy of a template on the layer
// "FX", removed after 3 s; and plain copies of templates that the board moves itself.
#include "engine/GameObject.h"
#include "engine/Math.h"

#include <string>

namespace boardfx {
// Under `parent`, `position` is local.
engine::GameObject* Pooled(const std::string& path, engine::Vector3 position, engine::Transform* parent = nullptr);
engine::GameObject* Plain(const std::string& path, engine::Vector3 position);
// A plain copy of the template at `path` (nothing when there is none), left to the caller.
engine::GameObject* Copy(const std::string& path);
}
