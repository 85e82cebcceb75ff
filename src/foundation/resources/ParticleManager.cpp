/*
 * Keeps finished effect objects in one queue per resource path, so that a spawn can wake a parked
 * copy instead of building one. SpawnParticle takes from the front of a queue and RecycleParticle
 * adds at the back, which the self-parking component calls once its play time is over. Timed
 * removals sit in a separate list that Update works through each frame. Recycling cancels such a
 * removal, so an object is not destroyed while it waits in its pool.
 */
#include "foundation/resources/ParticleManager.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "foundation/resources/ResMgr.h"
#include "foundation/util/Util.h"

#include <nlohmann/json.hpp>

namespace {
constexpr const char* kAlwaysNew = "Effects/Common/effect_same_fly1";
constexpr float kTimedRemoval = 5;

// Goes through the shared loader when there is one, so a repeated spawn finds the template in its
// cache; otherwise it reads the asset directly.
ResMgr::AssetRef LoadTemplate(const std::string& path) {
    if (ResMgr* rm = ResMgr::GetInstance()) return rm->LoadAssetSync(path);
    return engine::Assets::Load(path, engine::AssetType::Template);
}

// The pictures a template's components name ("sprite"), its children's included.
void PrepareSprites(const nlohmann::json& obj) {
    // Anything but a JSON object ends this branch of the recursion, so odd entries in a children
    // array are passed over.
    if (!obj.is_object()) return;
    if (auto cs = obj.find("components"); cs != obj.end() && cs->is_array())
        for (const auto& c : *cs)
            if (auto sp = c.find("sprite"); c.is_object() && sp != c.end() && sp->is_string())
                engine::Sprite::LoadForWorld(sp->get<std::string>());
    if (auto kids = obj.find("children"); kids != obj.end() && kids->is_array())
        for (const auto& k : *kids) PrepareSprites(k);
}
} // namespace

// Looks for an instance in three steps: the one already claimed, then a scene object of that name
// whose component can be claimed, then a newly created one.
ParticleManager* ParticleManager::Instance() {
    if (instance) return instance;
    if (engine::GameObject* g = engine::GameObject::Find("ParticleManager")) {
        if (auto* pm = g->GetComponent<ParticleManager>(); pm && instance.Claim(pm)) return instance;
    }
    return instance.GetOrCreate("ParticleManager");
}

void ParticleManager::Awake() { instance.Claim(this); }

void ParticleManager::OnDestroy() { instance.Release(this); }

engine::GameObject* ParticleManager::NewInstance(const std::string& path, engine::Vector3 spawnPos) {
    ResMgr::AssetRef asset = LoadTemplate(path);
    if (!asset) {
        engine::Log::Error("No effect at ", path);
        return nullptr;
    }
    engine::GameObject* g = engine::Instantiate(asset);
    if (!g) return nullptr;
    g->transform()->SetPosition(spawnPos);
    g->transform()->SetEulerZ(0);
    return g;
}

engine::GameObject* ParticleManager::SpawnParticle(const std::string& path, engine::Vector3 spawnPos,
                                                   engine::Transform* parent, float destroyAfter) {
    engine::GameObject* go = nullptr;
    if (path != kAlwaysNew) {
        auto it = goPools.find(path);
        if (it != goPools.end() && !it->second.empty()) {
            // The entry leaves the queue before it is checked, so a dead one is discarded here and
            // a new copy is made for this spawn.
            engine::Ref<engine::GameObject> oldest = it->second.front();
            it->second.pop_front();
            // a parked object that was removed meanwhile is never handed out again
            if (oldest && !oldest->IsDestroyRequested()) go = oldest.get();
        }
    }
    if (!go) go = NewInstance(path, spawnPos);
    if (!go) return nullptr;
    go->SetActive(true);
    // A pooled object still hangs under the manager at this point. Detaching it first means that a
    // spawn without a parent ends up at the top level.
    go->transform()->SetParent(nullptr);
    int fx = engine::LayerMask::NameToLayer("FX");
    if (fx >= 0) Util::SetLayerRecursively(go, fx);
    for (auto* ps : go->GetComponentsInChildren<engine::ParticleSystem>(true))
        if (!ps->isPlaying()) ps->Play(false);
    // The meaning of spawnPos depends on the parent: an offset local to it when one is given, a
    // world position otherwise.
    if (parent) {
        go->transform()->SetParent(parent);
        go->transform()->SetLocalPosition(spawnPos);
    } else {
        go->transform()->SetPosition(spawnPos);
    }
    // destroyAfter acts as a switch, not as a duration: -1 at time 12 gives a due time of 17,
    // while a value of 3 schedules nothing.
    if (destroyAfter == -1 || destroyAfter == -2) removals_.push_back({engine::Ref<engine::GameObject>(go), engine::Time::time() + kTimedRemoval});
    return go;
}

void ParticleManager::RecycleParticle(const std::string& path, engine::GameObject* go) {
    if (!go) return;
    // parked again: a timed removal of this object no longer applies
    for (auto& r : removals_)
        if (r.obj.get() == go) r.obj.reset();
    go->transform()->SetParent(transform());
    const std::string clone = "(Clone)";
    std::string name = go->name();
    // Strips every marker, so "hit(Clone)(Clone)" becomes "hit". A name that begins with the
    // marker is left alone.
    if (auto at = name.find(clone); at != std::string::npos && at > 0) {
        for (auto p = name.find(clone); p != std::string::npos; p = name.find(clone)) name.erase(p, clone.size());
        go->SetName(name);
    }
    go->SetActive(false);
    auto& queue = goPools[path];
    // A second entry for the same object would let two later spawns share it.
    for (auto& r : queue)
        if (r.get() == go) return;  // already parked
    queue.emplace_back(go);
}

void ParticleManager::Preload(const std::string& path) {
    if (path == kAlwaysNew) return;  // never taken from a pool
    if (auto it = goPools.find(path); it != goPools.end())
        for (auto& parked : it->second)
            if (parked && !parked->IsDestroyRequested()) return;
    if (engine::GameObject* g = NewInstance(path, {})) RecycleParticle(path, g);
}

void ParticleManager::PreloadArt(const std::string& path) {
    ResMgr::AssetRef asset = LoadTemplate(path);
    // The cast yields null for a missing asset as well as for one that is not a template, so both
    // end in the error below.
    if (auto* tpl = dynamic_cast<const engine::TemplateAsset*>(asset.get())) {
        PrepareSprites(tpl->description());
        if (auto sprite = tpl->RendererSprite()) engine::Sprite::Prepare(*sprite);
    } else {
        engine::Log::Error("No effect at ", path);
    }
}

void ParticleManager::Update() {
    float now = engine::Time::time();
    for (auto& r : removals_)
        if (r.obj && now >= r.due) {
            engine::Destroy(r.obj.get());
            r.obj.reset();
        }
    // Sweeps out entries emptied above, those cancelled by recycling and those whose object is
    // gone. Erasing after the loop leaves its iteration undisturbed.
    removals_.erase(std::remove_if(removals_.begin(), removals_.end(), [](const Removal& r) { return !r.obj; }), removals_.end());
}

ENGINE_REGISTER_COMPONENT(ParticleManager)

void FXSelfDestroy::Configure(const nlohmann::json& s) {
    path = s.value("path", path);
    destroyTime = s.value("destroyTime", destroyTime);
}

void FXSelfDestroy::Update() {
    // The comparison is strict: with destroyTime 5 and steps of 0.5, the tenth step reaches 5.0
    // and keeps playing, the eleventh parks the effect. The timer restarts at zero because the
    // same object is spawned again later.
    timer += engine::Time::deltaTime();
    if (timer > destroyTime) {
        timer = 0;
        if (auto* pm = ParticleManager::Instance()) pm->RecycleParticle(path, gameObject());
    }
}

ENGINE_REGISTER_COMPONENT(FXSelfDestroy)
