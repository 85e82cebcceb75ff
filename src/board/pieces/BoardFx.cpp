/*
 * Makes effect objects from a template path, either through the particle pools or as a fresh copy.
 * Each function can return null, so callers must test the result.
 */
#include "board/pieces/BoardFx.h"

#include "foundation/resources/ParticleManager.h"
#include "foundation/resources/ResMgr.h"
#include "foundation/util/Util.h"

#include "engine/Log.h"
#include "engine/assets/Assets.h"

namespace boardfx {

engine::GameObject* Pooled(const std::string& path, engine::Vector3 position, engine::Transform* parent) {
    ParticleManager* pm = ParticleManager::Instance();
    return pm ? pm->SpawnParticle(path, position, parent, -2) : nullptr;
}

engine::GameObject* Copy(const std::string& path) {
    ResMgr::AssetRef asset;
    // Without a resource manager the template is loaded straight from the engine's assets.
    if (ResMgr* rm = ResMgr::GetInstance()) asset = rm->LoadAssetSync(path, engine::AssetType::Template);
    else asset = engine::Assets::Load(path, engine::AssetType::Template);
    return asset ? engine::Instantiate(asset) : nullptr;
}

engine::GameObject* Plain(const std::string& path, engine::Vector3 position) {
    engine::GameObject* g = Copy(path);
    if (!g) {
        engine::Log::Error("No effect at ", path);
        return nullptr;
    }
    g->transform()->SetPosition(position);
    // If the layer "FX" is not defined, the copy keeps the layers of its template.
    if (int fx = engine::LayerMask::NameToLayer("FX"); fx >= 0) Util::SetLayerRecursively(g, fx);
    // The returned object lives 3 seconds at most, so callers must not hold a raw pointer longer.
    engine::Destroy(g, 3);
    return g;
}

} // namespace boardfx
