/*
 * Pools skeletal animation objects by path and then by skin, and lists those in use. GetSpine
 * takes a parked object or instantiates one, then stamps it with its path, skin and animation
 * through its SpinePoolObject. Recircle on that component uses the stamped path to choose the
 * manager, moves the object under it and has it parked. The two managers share the pool code, and
 * each keeps a single claimed instance across scene loads.
 */
#include "foundation/resources/SpineManager.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "foundation/resources/ResMgr.h"

#include <nlohmann/json.hpp>

namespace {
// Objects with this path return to SpriteSpineManager and get a fixed sorting order; all other
// paths go to SpineManager.
constexpr const char* kSymbolPath = "Prefabs/SpineAnim/SpineSymbol";

bool Usable(const engine::Ref<engine::GameObject>& r) { return r && !r->IsDestroyRequested(); }

// A parked object stays active (its tracks are cleared every frame) but must never be drawn:
// without a track it would still show its skin where its manager stands.
void ShowSkeleton(engine::GameObject* g, bool on) {
    // An object may carry either kind of skeleton component, so each is switched only if present.
    if (auto* sk = g->GetComponent<engine::SkeletonAnimation>()) sk->SetEnabled(on);
    if (auto* sg = g->GetComponent<engine::SkeletonGraphic>()) sg->SetEnabled(on);
}
} // namespace

engine::GameObject* SpinePools::GetSpine(const std::string& path, const std::string& skin, const std::string& animation) {
    engine::GameObject* obj = nullptr;
    if (auto p = pools.find(path); p != pools.end()) {
        if (auto s = p->second.find(skin); s != p->second.end() && !s->second.empty()) {
            // Held as a Ref, because popping the queue destroys the entry that front() refers to.
            engine::Ref<engine::GameObject> oldest = s->second.front();
            s->second.pop_front();
            // an object destroyed while parked is never handed out again
            if (Usable(oldest)) obj = oldest.get();
        }
    }
    if (!obj) {
        ResMgr::AssetRef asset;
        if (ResMgr* rm = ResMgr::GetInstance()) {
            asset = rm->LoadAssetSync(path);
        } else {
            asset = engine::Assets::Load(path, engine::AssetType::Template);
        }
        obj = asset ? engine::Instantiate(asset) : nullptr;
        if (!obj) {
            engine::Log::Error("No skeletal animation at ", path);
            return nullptr;
        }
    }
    // A reused object already has the component; a new one may lack it. Without it the object
    // could not be parked again, as RecircleSpine ignores objects that have none.
    auto* spo = obj->GetComponent<SpinePoolObject>();
    if (!spo) spo = obj->AddComponent<SpinePoolObject>();
    spo->Init(path, skin, animation);
    if (ResetsScale()) obj->transform()->SetLocalScale({1, 1, 1});
    listObjectUsing.emplace_back(obj);
    return obj;
}

void SpinePools::RecircleSpine(engine::GameObject* obj) {
    if (!obj) return;
    auto* spo = obj->GetComponent<SpinePoolObject>();
    if (!spo) return;
    // The queue comes from the values stamped by Init, so an object returns to the pool it was
    // requested from. Indexing creates the queue on first use.
    auto& queue = pools[spo->path][spo->skin];
    bool parked = false;
    for (auto& r : queue) parked = parked || r.get() == obj;
    if (!parked) queue.emplace_back(obj);  // returned twice, it is still parked once
    for (auto it = listObjectUsing.begin(); it != listObjectUsing.end(); ++it)
        if (it->get() == obj) {
            listObjectUsing.erase(it);
            break;
        }
}

void SpinePools::RecircleAllUsingSpineObject() {
    std::vector<size_t> noted;
    // Recircle leads back to RecircleSpine, which erases the object from this same list. Going
    // from the back keeps the unvisited entries in place, and the bound is tested again because
    // the list may have shrunk.
    for (size_t i = listObjectUsing.size(); i-- > 0;) {
        if (i >= listObjectUsing.size()) continue;
        engine::GameObject* g = listObjectUsing[i].get();
        if (!g) continue;  // destroyed with its scene
        if (auto* spo = g->GetComponent<SpinePoolObject>()) {
            spo->Recircle();
        } else {
            noted.push_back(i);
        }
    }
    // noted entries have the highest indices first, so erasing keeps the others' places
    for (size_t i : noted)
        if (i < listObjectUsing.size()) listObjectUsing.erase(listObjectUsing.begin() + static_cast<long>(i));
}

void SpineManager::Awake() {
    // An instance that fails to claim the slot stops here and is not marked to survive scene
    // loads.
    if (!Instance.Claim(this)) return;
    engine::DontDestroyOnLoad(gameObject());
}

void SpineManager::OnDestroy() { Instance.Release(this); }

void SpriteSpineManager::Awake() {
    if (!Instance.Claim(this)) return;
    engine::DontDestroyOnLoad(gameObject());
}

void SpriteSpineManager::OnDestroy() { Instance.Release(this); }

void SpinePoolObject::Configure(const nlohmann::json& s) {
    strAction_Create = s.value("strAction_Create", strAction_Create);
    strAction_Ideal = s.value("strAction_Ideal", strAction_Ideal);
}

void SpinePoolObject::Init(const std::string& p, const std::string& s, const std::string& animation) {
    path = p;
    skin = s;
    animPlaying = animation;
    // Must be cleared on reuse, or Update would go on wiping the tracks of an animation that has
    // just been set. Showing the skeleton undoes the hiding done by Recircle.
    inPool = false;
    ShowSkeleton(gameObject(), true);
}

engine::SkeletonAnimation* SpinePoolObject::Skeleton() {
    // Looked up on demand, so an animation can be set before Start has filled the reference.
    if (!skeletonAnimation) skeletonAnimation = engine::Ref<engine::SkeletonAnimation>(GetComponent<engine::SkeletonAnimation>());
    return skeletonAnimation.get();
}

void SpinePoolObject::Recircle() {
    if (path == kSymbolPath) {
        // Restores the skin as the object's name, in case a user renamed it while it was out of
        // the pool.
        if (gameObject()->name() != skin) gameObject()->SetName(skin);
        if (SpriteSpineManager* m = SpriteSpineManager::Instance) {
            transform()->SetParent(m->transform());
            transform()->SetLocalPosition({0, 0, 0});
            transform()->SetEulerZ(0);
            m->RecircleSpine(gameObject());
        }
    } else if (SpineManager* m = SpineManager::Instance) {
        transform()->SetParent(m->transform());
        transform()->SetLocalPosition({0, 0, 0});
        // Position and rotation about z are reset, scale is not; GetSpine resets the scale for
        // pools that ask for it.
        transform()->SetEulerZ(0);
        m->RecircleSpine(gameObject());
    }
    // Runs even when no manager exists: the object is then hidden and its tracks are cleared, but
    // it sits in no queue.
    inPool = true;
    ShowSkeleton(gameObject(), false);
}

void SpinePoolObject::SetAnimation(const std::string& animName, bool loop) {
    engine::SkeletonAnimation* sk = Skeleton();
    if (!sk || !sk->GetAnimationState()) {
        engine::Log::Error("SpinePoolObject on ", name(), " has no skeletal animation to play ", animName);
        return;
    }
    sk->GetAnimationState()->SetAnimation(0, animName, loop);
}

// Plays the animation named in the GetSpine call, looping.
void SpinePoolObject::SetAnimation() { SetAnimation(animPlaying, true); }

// Plays once. Calling SetAnimation_Normal afterwards queues the looping idle animation behind it
// on the same track.
void SpinePoolObject::SetAnimation_Create() { SetAnimation(strAction_Create, false); }

void SpinePoolObject::SetAnimation_Normal() {
    engine::SkeletonAnimation* sk = Skeleton();
    if (!sk || !sk->GetAnimationState()) {
        engine::Log::Error("SpinePoolObject on ", name(), " has no skeletal animation to queue ", strAction_Ideal);
        return;
    }
    // Adds to track 0 instead of replacing what plays there, so the current animation is not cut
    // off.
    sk->GetAnimationState()->AddAnimation(0, strAction_Ideal, true, 0);
}

void SpinePoolObject::Start() {
    skeletonAnimation = engine::Ref<engine::SkeletonAnimation>(GetComponent<engine::SkeletonAnimation>());
    if (auto* sk = skeletonAnimation.get()) {
        // The skin is named before Initialize and also set on the skeleton afterwards. Init does
        // not apply it on reuse, and need not: pools are split by skin, so an object comes back
        // with the skin it already wears.
        sk->player.initialSkinName = skin;
        sk->Initialize(false);
        if (auto* s = sk->GetSkeleton()) s->SetSkin(skin);
    }
    if (path == kSymbolPath) {
        auto* mr = GetComponent<engine::MeshRenderer>();
        if (!mr) mr = gameObject()->AddComponent<engine::MeshRenderer>();
        mr->sortingOrder = 3;
    }
}

void SpinePoolObject::Update() {
    if (!inPool) return;
    engine::SkeletonAnimation* sk = skeletonAnimation.get();
    // Clears only when a track exists, so an idle parked object costs just this check. Before
    // Start the reference may still be empty, and nothing happens.
    if (sk && sk->GetAnimationState() && sk->GetAnimationState()->trackCount() > 0) sk->GetAnimationState()->ClearTracks();
}

ENGINE_REGISTER_COMPONENT(SpineManager)
ENGINE_REGISTER_COMPONENT(SpriteSpineManager)
ENGINE_REGISTER_COMPONENT(SpinePoolObject)
