/*
 * Implements the object tree: a parent owns its children, the engine owns the roots, and parent_
 * is a raw pointer back up. World placement is not stored but computed from the local values up
 * the chain of parents. Structure changes raise a version number and stamp it on the object and
 * its ancestors. Changes of the active state and new components are reported to the current
 * engine, which makes the life cycle calls. Instantiate copies a whole tree with those calls held,
 * then activates it.
 */
#include "engine/GameObject.h"

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneBuilder.h"

#include <nlohmann/json.hpp>

#include <array>
#include <atomic>
#include <cmath>

namespace engine {

// --- Component ---

// The object (mid-destruction, perhaps) and its ancestors are still whole here: parents own
// their children, and an object leaves its parent's list before it goes.
Component::~Component() { NoteHierarchyChanged(go_); }

Transform* Component::transform() const { return go_ ? go_->transform() : nullptr; }

const std::string& Component::name() const {
    // Static, so that a reference can be returned for a component that has no object.
    static const std::string none;
    return go_ ? go_->name() : none;
}

void Component::Configure(const nlohmann::json&) {}

// --- Transform ---

namespace {
// Turns v around the z axis and leaves z as it is: (1, 0) by 90 degrees gives (0, 1). An angle of
// 0 returns v exactly, without rounding through cos and sin.
Vector3 Rotate(Vector3 v, float deg) {
    if (deg == 0) return v;
    float r = deg * Mathf::Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
// An axis scaled to 0 has no inverse; it yields 0 here and not an infinity or NaN that would
// spread into positions.
float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }

// Gives the list that owns g: its parent's children, or the current engine's roots. It is null for
// a root when there is no engine. The casts drop the const of the accessors so that
// SetSiblingIndex can reorder the list.
std::vector<std::unique_ptr<GameObject>>* SiblingList(GameObject* g) {
    if (g->parentObject()) return const_cast<std::vector<std::unique_ptr<GameObject>>*>(&g->parentObject()->children());
    if (Engine* e = Engine::Current()) return const_cast<std::vector<std::unique_ptr<GameObject>>*>(&e->roots());
    return nullptr;
}
} // namespace

// Scales, rotates, moves, then lets the parent do the same. With scale 2, rotation 90 and position
// (5, 0), the point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = Rotate(Vector3::Scale(local, localScale_), localEulerZ_) + localPosition_;
    Transform* par = parent();
    return par ? par->TransformPoint(p) : p;
}

// Undoes TransformPoint in the opposite order, parents first: (5, 2) becomes (0, 2), then (2, 0),
// then (1, 0) with the same values.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Transform* par = parent();
    Vector3 p = par ? par->InverseTransformPoint(world) : world;
    p = Rotate(p - localPosition_, -localEulerZ_);
    return {SafeDiv(p.x, localScale_.x), SafeDiv(p.y, localScale_.y), SafeDiv(p.z, localScale_.z)};
}

Vector3 Transform::position() const {
    Transform* par = parent();
    // localPosition_ is already in the parent's space, so this transform's own scale and rotation
    // play no part.
    return par ? par->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    Transform* par = parent();
    localPosition_ = par ? par->InverseTransformPoint(world) : world;
}

float Transform::eulerZ() const {
    Transform* par = parent();
    // Angles are summed without wrapping: 350 under a parent at 20 gives 370.
    return localEulerZ_ + (par ? par->eulerZ() : 0);
}

void Transform::SetEulerZ(float deg) {
    Transform* par = parent();
    localEulerZ_ = deg - (par ? par->eulerZ() : 0);
}

Vector3 Transform::lossyScale() const {
    Transform* par = parent();
    // Multiplies axis by axis and ignores rotation, so under a parent turned by 90 degrees the
    // parent's x scale still goes to x.
    return par ? Vector3::Scale(par->lossyScale(), localScale_) : localScale_;
}

Transform* Transform::parent() const {
    GameObject* p = go_ ? go_->parent_ : nullptr;
    return p ? p->transform() : nullptr;
}

// A transform counts as its own child here, which is how SetParent also refuses to put an object
// under itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* self = go_;
    if (!self || newParent == parent()) return;
    // Such a move would make a cycle of owners, cut off from the roots, in which walks up the
    // parents would not end.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("SetParent: ", self->name(), " cannot become a child of its own descendant");
        return;
    }
    Engine* e = Engine::Current();
    // World values and the active state depend on the present parent, so they are read before the
    // object is moved.
    Vector3 worldPos = position();
    float worldRot = eulerZ();
    Vector3 worldScale = lossyScale();
    bool wasActive = self->activeInHierarchy();

    // Holds the object between two owners, so taking it out of the old list does not destroy it.
    std::unique_ptr<GameObject> owned;
    if (GameObject* old = self->parent_) {
        auto& list = old->children_;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == self) {
                owned = std::move(*it);
                list.erase(it);
                break;
            }
        }
    } else if (e) {
        owned = e->ReleaseRoot(self);
    }
    if (!owned) return;
    // The old ancestors are stamped while parent_ still leads to them; the new ones are stamped
    // after the link is made. For a root the pointer is null and just the global version rises.
    NoteHierarchyChanged(self->parent_);
    self->parent_ = nullptr;
    if (newParent) {
        self->parent_ = newParent->gameObject();
        newParent->gameObject()->children_.push_back(std::move(owned));
        NoteHierarchyChanged(self);
    } else if (e) {
        e->AdoptRoot(std::move(owned));
    }
    // Local values are worked out anew so that the object stays in place. At world x 10 with scale
    // 1, under an unrotated parent at x 4 with scale 2, local x becomes 3 and local scale 0.5.
    // Without the flag the local values are kept and the object may jump.
    if (worldPositionStays) {
        Transform* par = parent();
        localPosition_ = par ? par->InverseTransformPoint(worldPos) : worldPos;
        localEulerZ_ = worldRot - (par ? par->eulerZ() : 0);
        Vector3 ps = par ? par->lossyScale() : Vector3::one();
        localScale_ = {SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y), SafeDiv(worldScale.z, ps.z)};
    }
    // Comes last because OnEnable or OnDisable may run here, and they should see the new parent
    // and the final placement.
    if (e && wasActive != self->activeInHierarchy()) e->OnActiveChanged(self, wasActive);
}

int Transform::childCount() const { return go_ ? static_cast<int>(go_->children_.size()) : 0; }

Transform* Transform::GetChild(int index) const {
    if (!go_ || index < 0 || index >= childCount()) return nullptr;
    return go_->children_[static_cast<size_t>(index)]->transform();
}

// Goes down one level per part: "Arm/Hand" looks for a direct child Arm, then for a direct child
// Hand of it. Inactive objects are found too. The first matching child is taken without turning
// back, so if a second Arm holds the Hand, the result is null.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (auto& child : cur->go_->children_) {
            // An object asked to be destroyed stays in the list until the frame's end, so it has
            // to be passed over here.
            if (child->name() == part && !child->IsDestroyRequested()) {
                next = child->transform();
                break;
            }
        }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

int Transform::GetSiblingIndex() const {
    auto* list = go_ ? SiblingList(go_) : nullptr;
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == go_) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto* list = go_ ? SiblingList(go_) : nullptr;
    if (!list) return;
    int from = GetSiblingIndex();
    // Out-of-range values are drawn to the nearest end, so a large index means last.
    index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == index) return;
    // a root's place among the roots is noted on the root itself
    NoteHierarchyChanged(go_->parent_ ? go_->parent_ : go_);
    auto owned = std::move((*list)[static_cast<size_t>(from)]);
    list->erase(list->begin() + from);
    // The index is the final place, counted after the removal: moving A to 2 in A, B, C leaves B,
    // C, and inserting at 2 gives B, C, A.
    list->insert(list->begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() {
    auto* list = go_ ? SiblingList(go_) : nullptr;
    if (list) SetSiblingIndex(static_cast<int>(list->size()) - 1);
}

void Transform::GetWorldCorners(Vector3 corners[4]) const {
    Vector3 p = position();
    // A plain transform has no extent, so the four corners are the same point.
    for (int i = 0; i < 4; ++i) corners[i] = p;
}

// --- layers ---

namespace {
// The engine's layer names: the built-in ones, then what the game defines.
struct LayerTable {
    LayerTable() {
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
    }
    std::array<std::string, 32> names{};
};
// The table belongs to the current engine, so names defined under one engine are not seen under
// another, which starts from the built-in ones.
std::array<std::string, 32>& LayerNames() { return CurrentState<LayerTable>().names; }
} // namespace

int LayerMask::NameToLayer(const std::string& name) {
    auto& names = LayerNames();
    // Undefined layers have empty names, so without the empty test an empty string would match the
    // first of them, 3. If two layers share a name, the lower number is returned.
    for (size_t i = 0; i < names.size(); ++i)
        if (!name.empty() && names[i] == name) return static_cast<int>(i);
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return "";
    return LayerNames()[static_cast<size_t>(layer)];
}

// A number outside 0 to 31 is ignored. Defining a layer again replaces its name, built-in ones
// included.
void LayerMask::Define(int layer, const std::string& name) {
    if (layer >= 0 && layer < 32) LayerNames()[static_cast<size_t>(layer)] = name;
}

// --- structure changes ---

namespace {
std::atomic<uint64_t> g_hierarchyVersion{1};
std::atomic<uint64_t> g_unplacedVersion{1};
} // namespace

uint64_t HierarchyVersion() { return g_hierarchyVersion.load(std::memory_order_relaxed); }
uint64_t UnplacedHierarchyVersion() { return g_unplacedVersion.load(std::memory_order_relaxed); }

// For a change with no object to stamp. subtreeVersion_ does not show it, so a cache that relies
// on subtree versions must compare UnplacedHierarchyVersion as well.
void NoteHierarchyChanged() {
    g_hierarchyVersion.fetch_add(1, std::memory_order_relaxed);
    g_unplacedVersion.fetch_add(1, std::memory_order_relaxed);
}

void NoteHierarchyChanged(GameObject* at) {
    // fetch_add returns the old value, so 1 is added to get the new one: from 7, v is 8. The
    // object and its ancestors all receive v, so comparing one ancestor's stamp reveals a change
    // anywhere below it, while sibling subtrees keep theirs.
    const uint64_t v = g_hierarchyVersion.fetch_add(1, std::memory_order_relaxed) + 1;
    for (GameObject* g = at; g; g = g->parent_) g->subtreeVersion_ = v;
}

// --- GameObject ---

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    t->go_ = this;
    transform_ = t.get();
    // The transform is component 0. ReplaceTransform writes to that place and CloneTree starts
    // after it, so the order must hold.
    components_.push_back(std::move(t));
    // a new value: an object made where a gone one stood is not taken for it
    NoteHierarchyChanged(this);
}

GameObject::~GameObject() {
    NoteHierarchyChanged(this);
    // Children first, so that nothing points at a freed parent while they go.
    children_.clear();
    // Emptied in the body, while the other members still exist, because ~Component goes through
    // go_ and reads parent_ and the stamps.
    components_.clear();
}

// Returns a pointer that the tree owns: the parent's list or the engine's roots hold the object,
// and the caller must not delete it.
GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    Engine* e = Engine::Current();
    if (!e) {
        Log::Error("GameObject \"", name, "\" cannot be created without a running engine");
        return nullptr;
    }
    auto obj = std::make_unique<GameObject>(name);
    GameObject* raw = obj.get();
    if (parent) {
        raw->parent_ = parent->gameObject();
        parent->gameObject()->children_.push_back(std::move(obj));
        NoteHierarchyChanged(raw);
    } else {
        e->AdoptRoot(std::move(obj));
    }
    return raw;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    NoteHierarchyChanged(this);
    // Under an inactive parent the object's own flag changes but its state in the hierarchy does
    // not, so no life cycle call is made. These calls follow when the parent becomes active.
    if (Engine* e = Engine::Current(); e && was != activeInHierarchy()) e->OnActiveChanged(this, was);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner is set and the component stored before the engine is told, because Awake can run
    // inside OnComponentAttached and may look at its object. On an active object it has thus run
    // before AddComponent returns, unless the life cycle is held.
    raw->go_ = this;
    components_.push_back(std::move(c));
    NoteHierarchyChanged(this);
    if (Engine* e = Engine::Current()) e->OnComponentAttached(raw);
}

Component* GameObject::AddComponent(const std::string& typeName) {
    auto c = ComponentRegistry::Create(typeName);
    if (!c) {
        Log::Error("No component type named \"", typeName, "\"");
        return nullptr;
    }
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
}

// Takes over the local placement, then frees the old transform by assigning to component 0. Raw
// pointers to the old one are no longer valid after this.
void GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
    t->SetLocalPosition(transform_->localPosition());
    t->SetLocalScale(transform_->localScale());
    t->SetLocalEulerZ(transform_->localEulerZ());
    t->go_ = this;
    transform_ = t.get();
    components_[0] = std::move(t);
    NoteHierarchyChanged(this);
}

// Just the root's mark counts, so the answer for an object can change when it is moved under
// another root.
bool GameObject::survivesSceneLoads() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->survivor_;
}

namespace {
// Searches depth first and skips an inactive object with everything under it, as well as one
// waiting to be destroyed.
GameObject* FindIn(GameObject* g, const std::string& name) {
    if (!g->activeSelf() || g->IsDestroyRequested()) return nullptr;
    if (g->name() == name) return g;
    for (size_t i = 0; i < g->children().size(); ++i)
        if (auto* f = FindIn(g->children()[i].get(), name)) return f;
    return nullptr;
}
} // namespace

GameObject* GameObject::Find(const std::string& nameOrPath) {
    Engine* e = Engine::Current();
    if (!e || nameOrPath.empty()) return nullptr;
    std::string path = nameOrPath;
    bool fromRoot = path[0] == '/';
    if (fromRoot) path = path.substr(1);
    size_t slash = path.find('/');
    if (slash == std::string::npos) {
        for (auto& r : e->roots())
            if (auto* f = FindIn(r.get(), path)) return f;
        return nullptr;
    }
    // "UI/Panel/Title" splits into head "UI" and rest "Panel/Title". An object named head is
    // looked for in the tree, and Transform::Find follows the rest from there.
    std::string head = path.substr(0, slash), rest = path.substr(slash + 1);
    std::function<GameObject*(GameObject*)> search = [&](GameObject* g) -> GameObject* {
        if (!g->activeSelf()) return nullptr;
        if (g->name() == head) {
            // Transform::Find also returns inactive objects, so the result is tested here. If it
            // fails, the search goes on with the children and other roots.
            if (Transform* t = g->transform()->Find(rest); t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
        // After a leading slash, just the roots may match the head.
        if (fromRoot) return nullptr;
        for (size_t i = 0; i < g->children().size(); ++i)
            if (auto* f = search(g->children()[i].get())) return f;
        return nullptr;
    };
    for (auto& r : e->roots())
        if (auto* f = search(r.get())) return f;
    return nullptr;
}

// --- free functions ---

namespace {
GameObject* CloneTree(const GameObject* src, Transform* parent) {
    GameObject* copy = GameObject::Create(src->name(), parent);
    if (!copy) return nullptr;
    copy->SetLayer(src->layer());
    copy->SetTag(src->tag());
    // A derived transform (an interface rectangle) comes through its own copy.
    if (auto t = src->transform()->Clone()) {
        copy->SetTransform(std::unique_ptr<Transform>(static_cast<Transform*>(t.release())));
    }
    copy->transform()->SetLocalPosition(src->transform()->localPosition());
    copy->transform()->SetLocalScale(src->transform()->localScale());
    copy->transform()->SetLocalEulerZ(src->transform()->localEulerZ());
    // Starts at 1 because the transform was dealt with above.
    for (size_t i = 1; i < src->components().size(); ++i) {
        const Component* c = src->components()[i].get();
        std::unique_ptr<Component> cc;
        // A registered type is made afresh and given a copy of the original's settings, so values
        // that changed in the original at run time do not come along this way. Other types copy
        // themselves through Clone, and one that returns null is left out with a warning.
        if (!c->TypeName().empty() && ComponentRegistry::Has(c->TypeName())) {
            cc = ComponentRegistry::Create(c->TypeName());
            if (const auto* s = c->settings()) cc->SetSettings(std::make_shared<const nlohmann::json>(*s));
        } else {
            cc = c->Clone();
        }
        if (!cc) {
            Log::Warning("Instantiate: a component of ", src->name(), " cannot be copied");
            continue;
        }
        if (auto* b = ComponentAs<Behaviour>(cc.get()); b) {
            // Carried over before the component is attached, so a disabled original does not lead
            // to OnEnable on the copy.
            if (auto* ob = ComponentAs<Behaviour>(c)) b->SetEnabled(ob->enabled());
        }
        copy->AttachOwned(std::move(cc));
    }
    if (!src->activeSelf()) copy->SetActive(false);
    for (auto& child : src->children()) CloneTree(child.get(), copy->transform());
    return copy;
}
} // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    Engine* e = Engine::Current();
    if (!original || !e) return nullptr;
    // Without the hold, Awake would run as components are attached, before the tree is complete
    // and configured. The hold is a count, so an Instantiate nested in another does not end the
    // outer one's hold.
    e->HoldLifecycle(true);
    GameObject* copy = CloneTree(original, parent);
    if (copy) {
        copy->SetName(original->name() + "(Clone)");
        // With a parent and worldPositionStays false, the local values copied by CloneTree stand,
        // so the copy sits relative to its new parent as the original does to its own.
        if (!parent || worldPositionStays) {
            copy->transform()->SetPosition(original->transform()->position());
            copy->transform()->SetEulerZ(original->transform()->eulerZ());
        }
        SceneBuilder::ConfigureTree(copy);
    }
    e->HoldLifecycle(false);
    if (copy) e->ActivateTree(copy);
    return copy;
}

// This just files a request: the object is still there after the call and goes in RunDestroys. A
// null object, or no current engine, makes the call do nothing.
void Destroy(GameObject* obj, float delay) {
    if (Engine* e = Engine::Current(); e && obj) e->RequestDestroy(obj, delay);
}

void Destroy(Component* c) {
    if (Engine* e = Engine::Current(); e && c) e->RequestDestroy(c);
}

// The mark goes on the root, because survivesSceneLoads reads it there. Passing a child therefore
// keeps the whole tree it belongs to.
void DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    GameObject* root = obj;
    while (root->parentObject()) root = root->parentObject();
    if (root != obj) Log::Warning("DontDestroyOnLoad only works for root objects; keeping ", root->name());
    root->SetSurvivor(true);
}

} // namespace engine
