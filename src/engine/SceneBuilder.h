#pragma once
// Builds object trees from their JSON description, for scene files and templates:
//   { "name": "Board", "active": true, "layer": "Default", "tag": "Untagged",
//     "position": [0, 0, 0], "scale": [1, 1, 1], "rotation": 0,
//     "components": [ { "type": "Board", ...settings } ],
//     "children": [ ... ],
//     "template": "Prefabs/UI/PanelPause" }   // an object made from a template file instead
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace engine {

class GameObject;
class Transform;

class SceneBuilder {
public:
    // Builds one object tree under `parent` (a scene root when none). Components are configured
    // once the whole tree exists, and Awake/OnEnable run after that. `source` names the file for
    // error messages.
    static GameObject* Build(const nlohmann::json& desc, Transform* parent, const std::string& source);
    // A template file by resource path, parsed once and kept.
    static const nlohmann::json* LoadTemplate(const std::string& path);
    // Instantiates a template by resource path; the root is named "NAME(Clone)".
    static GameObject* InstantiateTemplate(const std::string& path, Transform* parent = nullptr);
    static void ClearTemplateCache();

    // Extensions of the engine read extra object fields (an interface rectangle, say).
    using ObjectReader = std::function<void(GameObject*, const nlohmann::json&, const std::string& source)>;
    static void AddObjectReader(ObjectReader reader);

    // Engine internals.
    static GameObject* BuildHeld(const nlohmann::json& desc, Transform* parent, const std::string& source, int depth);
    static void ConfigureTree(GameObject* obj);
};

} // namespace engine
