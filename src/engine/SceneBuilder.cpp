/*
 * Turns JSON descriptions into trees of game objects in two passes. BuildHeld creates the objects
 * and attaches components that carry their settings; ConfigureTree then hands the settings over,
 * once the whole tree exists. Build and InstantiateTemplate run both passes while life-cycle calls
 * are held, then release the hold and activate the tree. Parsed templates are cached per engine,
 * while the object readers are one list for the whole process.
 */
#include "engine/SceneBuilder.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <map>
#include <memory>

namespace engine {
namespace {
// The engine's parsed templates by path, misses included.
struct TemplateCache {
    std::map<std::string, std::unique_ptr<nlohmann::json>> byPath;
};
std::map<std::string, std::unique_ptr<nlohmann::json>>& Templates() { return CurrentState<TemplateCache>().byPath; }
std::vector<SceneBuilder::ObjectReader>& Readers() {
    static std::vector<SceneBuilder::ObjectReader> r;
    return r;
}

// Anything but an array of two or more elements gives def. With two elements z comes from def, so
// a scale of [3, 4] becomes (3, 4, 1). An element that is not a number throws, and BuildHeld
// catches it.
Vector3 ReadVec(const nlohmann::json& j, Vector3 def) {
    if (!j.is_array() || j.size() < 2) return def;
    return {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : def.z};
}

// An integer is used as it stands and a string is looked up. An unknown name is logged and becomes
// layer 0; other JSON types become 0 without a log.
int ReadLayer(const nlohmann::json& j, const std::string& source) {
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_string()) {
        int l = LayerMask::NameToLayer(j.get<std::string>());
        if (l >= 0) return l;
        Log::Error(source, ": unknown layer \"", j.get<std::string>(), "\"");
    }
    return 0;
}

// Touches only the fields present in desc. For an object made from a template this runs twice,
// first with the template's fields and then with those of the referring description, so a
// reference that gives only a position keeps the template's name and scale.
void ApplyObjectFields(GameObject* go, const nlohmann::json& desc, const std::string& source) {
    if (desc.contains("name")) go->SetName(desc["name"].get<std::string>());
    if (desc.contains("layer")) go->SetLayer(ReadLayer(desc["layer"], source));
    if (desc.contains("tag")) go->SetTag(desc["tag"].get<std::string>());
    Transform* t = go->transform();
    if (desc.contains("position")) t->SetLocalPosition(ReadVec(desc["position"], {}));
    if (desc.contains("scale")) t->SetLocalScale(ReadVec(desc["scale"], Vector3::one()));
    if (desc.contains("rotation")) t->SetLocalEulerZ(desc["rotation"].get<float>());
    for (auto& reader : Readers()) reader(go, desc, source);
    // Comes last, after the readers have run. Only false has an effect; true or a missing field
    // leaves the object as it is.
    if (desc.contains("active") && !desc["active"].get<bool>()) go->SetActive(false);
}
} // namespace

void SceneBuilder::AddObjectReader(ObjectReader reader) { Readers().push_back(std::move(reader)); }

const nlohmann::json* SceneBuilder::LoadTemplate(const std::string& path) {
    auto& cache = Templates();
    // A cached null returns here too, so a missing or malformed file is not read or logged again
    // until the cache is cleared.
    if (auto it = cache.find(path); it != cache.end()) return it->second.get();
    auto text = Resources::LoadText(path);
    std::unique_ptr<nlohmann::json> parsed;
    if (text) {
        try {
            parsed = std::make_unique<nlohmann::json>(nlohmann::json::parse(*text));
        } catch (const std::exception& e) {
            Log::Error("Template ", path, " is not valid JSON: ", e.what());
        }
    }
    // Taken before the move empties parsed. The JSON itself stays where it is on the heap, so the
    // pointer holds until ClearTemplateCache.
    const nlohmann::json* result = parsed.get();
    cache[path] = std::move(parsed);
    return result;
}

// Pointers handed out by LoadTemplate dangle after this.
void SceneBuilder::ClearTemplateCache() { Templates().clear(); }

// The caller must hold life-cycle calls and run ConfigureTree afterwards. Returns null when the
// description can't be used; a child that fails is left out and its siblings are still built.
GameObject* SceneBuilder::BuildHeld(const nlohmann::json& desc, Transform* parent, const std::string& source, int depth) {
    (void)ComponentRegistry::Has("");  // the engine's own components and field readers register on first use
    if (!desc.is_object()) {
        Log::Error(source, ": an object description must be a JSON object");
        return nullptr;
    }
    // Only template references raise depth; children pass it on unchanged. A chain of 16
    // references from depth 0 still builds, and the 17th is refused.
    if (depth > 16) {
        Log::Error(source, ": templates nest too deeply (a template that contains itself?)");
        return nullptr;
    }
    try {
        GameObject* go = nullptr;
        if (desc.contains("template")) {
            std::string path = desc["template"].get<std::string>();
            const nlohmann::json* tpl = LoadTemplate(path);
            if (!tpl) {
                Log::Error(source, ": template \"", path, "\" not found");
                return nullptr;
            }
            // The template's path becomes the source, so errors inside it name the template.
            // Components and children listed beside a template reference are not read.
            go = BuildHeld(*tpl, parent, path, depth + 1);
            if (!go) return nullptr;
        } else {
            go = GameObject::Create(desc.value("name", std::string("GameObject")), parent);
            if (!go) return nullptr;
            if (desc.contains("components")) {
                for (auto& entry : desc["components"]) {
                    std::string type = entry.value("type", std::string());
                    // The object has its transform already; ApplyObjectFields sets it from the
                    // description's own fields.
                    if (type == "Transform") continue;
                    auto c = ComponentRegistry::Create(type);
                    if (!c) {
                        Log::Error(source, ": unknown component type \"", type, "\" on ", go->name());
                        continue;
                    }
                    // A copy of its own, so the settings outlive the parsed document. ExpectedCopy
                    // in SingleInstance also relies on them to recognise a copy that came from a
                    // description.
                    c->SetSettings(std::make_shared<const nlohmann::json>(entry));
                    // Done before AttachOwned, so a behaviour is already disabled when it joins
                    // the object. Other components ignore the field.
                    if (entry.contains("enabled") && !entry["enabled"].get<bool>()) {
                        if (auto* b = ComponentAs<Behaviour>(c.get())) b->SetEnabled(false);
                    }
                    go->AttachOwned(std::move(c));
                }
            }
            if (desc.contains("children")) {
                for (auto& child : desc["children"]) BuildHeld(child, go->transform(), source, depth);
            }
        }
        ApplyObjectFields(go, desc, source);
        return go;
    } catch (const nlohmann::json::exception& e) {
        Log::Error(source, ": bad object description: ", e.what());
        return nullptr;
    }
}

void SceneBuilder::ConfigureTree(GameObject* obj) {
    // Goes by index and reads the size anew each round, since Configure may add components or
    // children, which could invalidate iterators. A component that throws is logged and the rest
    // are still configured.
    for (size_t i = 0; i < obj->components().size(); ++i) {
        Component* c = obj->components()[i].get();
        if (const auto* s = c->settings()) {
            try {
                c->Configure(*s);
            } catch (const std::exception& e) {
                Log::Error("Bad settings of ", c->TypeName(), " on ", obj->name(), ": ", e.what());
            }
        }
    }
    for (size_t i = 0; i < obj->children().size(); ++i) ConfigureTree(obj->children()[i].get());
}

GameObject* SceneBuilder::Build(const nlohmann::json& desc, Transform* parent, const std::string& source) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    // Awake must not run before the tree is configured, so the hold spans both passes. A return
    // added before the matching release would leave life-cycle calls held.
    e->HoldLifecycle(true);
    GameObject* root = BuildHeld(desc, parent, source, 0);
    if (root) ConfigureTree(root);
    e->HoldLifecycle(false);
    if (root) e->ActivateTree(root);
    return root;
}

GameObject* SceneBuilder::InstantiateTemplate(const std::string& path, Transform* parent) {
    const nlohmann::json* tpl = LoadTemplate(path);
    if (!tpl) {
        Log::Error("Template not found: ", path);
        return nullptr;
    }
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    e->HoldLifecycle(true);
    GameObject* root = BuildHeld(*tpl, parent, path, 0);
    if (root) {
        // Renamed before configuring and activation, so both already see the final name: "Coin"
        // becomes "Coin(Clone)".
        root->SetName(root->name() + "(Clone)");
        ConfigureTree(root);
    }
    e->HoldLifecycle(false);
    if (root) e->ActivateTree(root);
    return root;
}

} // namespace engine
