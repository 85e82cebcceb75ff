#pragma once
// Scene objects, their components and their transforms.
#include "engine/Math.h"
#include "engine/Object.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Engine;
class Behaviour;
class BoxCollider2D;
class Canvas;
class RectTransform;

// The kinds of component the engine's hot paths ask about (tree walks over behaviours, presses
// over boxes, the interface's rectangles and canvases), marked by the default constructors of
// their classes and kept by copies: a test of a bit where a dynamic_cast would compare type names.
enum ComponentKind : uint8_t { kBehaviourKind = 1, kBoxColliderKind = 2, kCanvasKind = 4, kRectTransformKind = 8 };
template <class T> inline constexpr uint8_t kComponentKindOf = 0;
template <> inline constexpr uint8_t kComponentKindOf<Behaviour> = kBehaviourKind;
template <> inline constexpr uint8_t kComponentKindOf<BoxCollider2D> = kBoxColliderKind;
template <> inline constexpr uint8_t kComponentKindOf<Canvas> = kCanvasKind;
template <> inline constexpr uint8_t kComponentKindOf<RectTransform> = kRectTransformKind;

// Counts changes of the scenes' structure: objects made, moved, reordered, turned on or off,
// retagged or destroyed; components added, replaced, enabled, disabled or destroyed. Passes over
// the tree (the draw list's contributors, the main camera) keep what they found while the count
// stays.
uint64_t HierarchyVersion();
// A change somewhere: every pass over any part of the tree looks again.
void NoteHierarchyChanged();
// A change at `at` (null: a change of the scene's list of roots). The count moves, and `at` and
// each of its ancestors take its new value as their subtree version, so that a pass over one
// subtree (a canvas's tree) looks again only when that subtree changed.
void NoteHierarchyChanged(GameObject* at);
// Moves with every change noted without an object; a pass over a subtree looks again then too.
uint64_t UnplacedHierarchyVersion();

class Component : public Object {
public:
    Component() = default;
    // Components are copied whole (Clone), so a copy is of its original's kinds.
    Component(const Component& o) : Object(o), typeName_(o.typeName_), settings_(o.settings_), kinds_(o.kinds_) {}
    ~Component() override;

    GameObject* gameObject() const { return go_; }
    Transform* transform() const;
    const std::string& name() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    // The name under which the component is registered ("" when it is not).
    const std::string& TypeName() const { return typeName_; }
    // Reads the component's settings from a template or scene file, after the whole object tree
    // has been built and before Awake.
    virtual void Configure(const nlohmann::json& settings);
    // A copy for Instantiate; registered components are copied through Configure instead.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    // The settings the component was configured from (templates, scene files), if any.
    const nlohmann::json* settings() const { return settings_.get(); }
    void SetSettings(std::shared_ptr<const nlohmann::json> s) { settings_ = std::move(s); }
    bool IsDestroyRequested() const { return destroyRequested_; }
    bool IsKind(ComponentKind k) const { return (kinds_ & k) != 0; }

protected:
    friend class GameObject;
    friend class Engine;
    friend class ComponentRegistry;
    GameObject* go_ = nullptr;
    std::string typeName_;
    std::shared_ptr<const nlohmann::json> settings_;
    bool destroyRequested_ = false;
    uint8_t kinds_ = 0;  // ComponentKind bits
};

// `c` as a T, or null. A marked kind answers from its bit; a class derived from one is looked for
// among that kind only; anything else is a dynamic_cast.
template <class T> T* ComponentAs(Component* c) {
    using Plain = std::remove_cv_t<T>;
    if constexpr (kComponentKindOf<Plain> != 0) {
        return c->IsKind(static_cast<ComponentKind>(kComponentKindOf<Plain>)) ? static_cast<T*>(c) : nullptr;
    } else if constexpr (std::is_base_of_v<Behaviour, Plain>) {
        return c->IsKind(kBehaviourKind) ? dynamic_cast<T*>(c) : nullptr;
    } else if constexpr (std::is_base_of_v<BoxCollider2D, Plain>) {
        return c->IsKind(kBoxColliderKind) ? dynamic_cast<T*>(c) : nullptr;
    } else if constexpr (std::is_base_of_v<RectTransform, Plain>) {
        return c->IsKind(kRectTransformKind) ? dynamic_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}
template <class T> const T* ComponentAs(const Component* c) { return ComponentAs<const T>(const_cast<Component*>(c)); }

// Copies through the copy constructor: `class Foo : public Cloneable<Foo, Behaviour>`.
template <class Derived, class Base> class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

class Transform : public Component {
public:
    Transform() = default;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Transform>(*this); }

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }
    // Rotation about the z axis, in degrees.
    float localEulerZ() const { return localEulerZ_; }
    void SetLocalEulerZ(float deg) { localEulerZ_ = deg; }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    float eulerZ() const;
    void SetEulerZ(float deg);
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* parent() const;
    // Keeps the world placement by default, as the game expects when it moves an object.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // Finds a descendant by a child path such as "Content/ButtonClose" (inactive ones too).
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // The four world corners of the object's rectangle (bottom-left, top-left, top-right,
    // bottom-right). A plain transform is a point; interface rectangles override this.
    virtual void GetWorldCorners(Vector3 corners[4]) const;

private:
    Vector3 localPosition_{};
    Vector3 localScale_{1, 1, 1};
    float localEulerZ_ = 0;
};

// Named layers: numbers 0..31. The engine names the usual built-in ones; the game adds its own.
class LayerMask {
public:
    static int NameToLayer(const std::string& name);  // -1 when unknown
    static std::string LayerToName(int layer);
    static void Define(int layer, const std::string& name);
};

class GameObject : public Object {
public:
    // A new root object in the current scene.
    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);

    explicit GameObject(std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) {
        tag_ = std::move(t);
        NoteHierarchyChanged(this);
    }
    bool CompareTag(const std::string& t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform* transform() const { return transform_; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Adds a component registered under `typeName`; nothing when no such type is registered.
    Component* AddComponent(const std::string& typeName);

    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyRequested_) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyRequested_) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Finds an active object by name or path anywhere in the scene and among the survivors.
    static GameObject* Find(const std::string& nameOrPath);

    bool IsDestroyRequested() const { return destroyRequested_; }
    bool survivesSceneLoads() const;
    // The hierarchy count at the last structural change of this object or of anything below it
    // (see NoteHierarchyChanged); no two objects made apart start with the same value.
    uint64_t subtreeVersion() const { return subtreeVersion_; }

    // Engine internals.
    void AttachOwned(std::unique_ptr<Component> c) { Attach(std::move(c)); }
    void SetTransform(std::unique_ptr<Transform> t) { ReplaceTransform(std::move(t)); }
    void SetSurvivor(bool on) { survivor_ = on; }
    GameObject* parentObject() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Replaces the transform by a derived kind (interface rectangles); keeps its placement.
    template <class T> T* UseTransform() {
        if (auto* t = dynamic_cast<T*>(transform_)) return t;
        auto t = std::make_unique<T>();
        T* raw = t.get();
        ReplaceTransform(std::move(t));
        return raw;
    }

private:
    friend class Transform;
    friend class Engine;
    friend class SceneBuilder;
    friend void NoteHierarchyChanged(GameObject* at);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        auto mine = GetComponents<T>();
        out.insert(out.end(), mine.begin(), mine.end());
        for (auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> c);
    void ReplaceTransform(std::unique_ptr<Transform> t);

    std::string name_;
    int layer_ = 0;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool destroyRequested_ = false;
    bool survivor_ = false;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    uint64_t subtreeVersion_ = 0;
};

template <class T> T* Component::GetComponent() const { return go_ ? go_->GetComponent<T>() : nullptr; }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return go_ ? go_->GetComponentInChildren<T>(includeInactive) : nullptr;
}

// Copies an object tree (components through Configure or Clone); the copy is named "NAME(Clone)".
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
template <class T> T* Instantiate(const T* original, Transform* parent = nullptr) {
    GameObject* copy = Instantiate(original->gameObject(), parent);
    return copy ? copy->GetComponent<T>() : nullptr;
}
// Destroys at the end of the frame, or `delay` seconds later. Safe to call twice.
void Destroy(GameObject* obj, float delay = 0);
void Destroy(Component* c);
// The object (a root; otherwise its root) survives scene loads.
void DontDestroyOnLoad(GameObject* obj);

template <class T> T* FindObjectOfType();
template <class T> std::vector<T*> FindObjectsOfType();

// For a pass that looks only at some components and their objects' ancestors (the root canvases,
// the main camera): the tree each component was seen in, as its root and that root's subtree
// version. While every component lives in the tree it was seen in and no tree changed, what the
// pass found stands, whatever changed in other trees.
struct SeenTree {
    const GameObject* root = nullptr;
    uint64_t version = 0;
};
inline const GameObject* TreeRootOf(const GameObject* g) {
    while (g && g->parentObject()) g = g->parentObject();
    return g;
}
template <class T> void NoteTrees(const std::vector<Ref<T>>& seen, std::vector<SeenTree>& trees) {
    trees.clear();
    for (const Ref<T>& c : seen) {
        const GameObject* root = c ? TreeRootOf(c->gameObject()) : nullptr;
        trees.push_back({root, root ? root->subtreeVersion() : 0});
    }
}
template <class T> bool TreesUnchanged(const std::vector<Ref<T>>& seen, const std::vector<SeenTree>& trees) {
    if (seen.size() != trees.size()) return false;
    for (size_t k = 0; k < seen.size(); ++k) {
        const T* c = seen[k].get();
        const GameObject* root = c ? TreeRootOf(c->gameObject()) : nullptr;
        if (!root || root != trees[k].root || root->subtreeVersion() != trees[k].version) return false;
    }
    return true;
}

} // namespace engine
