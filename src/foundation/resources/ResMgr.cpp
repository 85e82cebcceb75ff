/*
 * Loads assets by name and keeps the results in a cache that both loading paths consult first. A
 * synchronous load fills the cache before it returns. An asynchronous one joins a request for the
 * same name or enters the waiting queue; Update moves requests from there to the loading list,
 * polls them and reports to their listeners. The sprite helpers at the end read templates directly
 * and do not use this cache.
 */
#include "foundation/resources/ResMgr.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <thread>

int ResMgr::m_ProcessorCount = 1;

// Keeps at least one load slot, even when hardware_concurrency cannot tell and returns 0; a count
// of 16 becomes 8.
void ResMgr::SetProcessorCount(int n) { m_ProcessorCount = std::clamp(n, 1, 8); }

void ResMgr::ResLoadRequest::AddListeners(const ListenerRef& l) {
    if (!l) return;
    // Compares the shared pointers, so two separate listener objects with equal callbacks are both
    // kept.
    if (std::find(m_LstListeners.begin(), m_LstListeners.end(), l) != m_LstListeners.end()) return;
    m_LstListeners.push_back(l);
}

void ResMgr::ResLoadRequest::LoadAsync() {
    // The default is written back into the request, where LoadAssetFinish reads the type again for
    // the cache entry.
    if (!m_AssetType) m_AssetType = engine::AssetType::Template;
    m_Request = engine::Assets::LoadAsync(m_AssetName, *m_AssetType);
}

void ResMgr::Awake() {
    // A later loader removes itself: two loaders would split the cache and the queue.
    if (!m_Instance.Claim(this)) return;
    SetProcessorCount(static_cast<int>(std::thread::hardware_concurrency()));
    engine::DontDestroyOnLoad(gameObject());
}

void ResMgr::OnDestroy() {
    m_Instance.Release(this);
}

ResMgr::AssetRef ResMgr::LoadAssetSync(const std::string& assetName, AssetType assetType) {
    // The name alone is the key: a cached entry answers whatever type is asked for.
    if (auto it = m_DicLoadedAsset.find(assetName); it != m_DicLoadedAsset.end()) return it->second.m_Asset;
    engine::AssetType type = assetType.value_or(engine::AssetType::Template);
    AssetRef asset = assetName.empty() ? nullptr : engine::Assets::Load(assetName, type);
    // a miss is kept too: later loads of the name answer at once
    m_DicLoadedAsset[assetName] = AssetPack{type, true, asset};
    return asset;
}

// Checks the cache, the running loads and the waiting queue in that order, so one name has at most
// one open request. For an empty or cached name the listener is called before this method returns;
// otherwise it hears from Update. A caller that joins an open request adds only its listener: the
// type and keep flag of the first caller stand.
void ResMgr::LoadAsset(const std::string& assetName, ListenerRef l, AssetType assetType, bool isKeepInMemory) {
    if (assetName.empty()) {
        if (l) l->Failure();
        return;
    }
    if (auto it = m_DicLoadedAsset.find(assetName); it != m_DicLoadedAsset.end()) {
        if (l) l->Success(it->second.m_Asset);
        return;
    }
    for (auto& r : m_LstLoadingAsset)
        if (r->m_AssetName == assetName) {
            r->AddListeners(l);
            return;
        }
    for (auto& r : m_QueWaitLoadAsset)
        if (r->m_AssetName == assetName) {
            r->AddListeners(l);
            return;
        }
    auto req = std::make_shared<ResLoadRequest>();
    req->m_AssetName = assetName;
    req->m_AssetType = assetType;
    req->m_IsKeepInMemory = isKeepInMemory;
    req->AddListeners(l);
    m_QueWaitLoadAsset.push_back(req);
}

void ResMgr::LoadAssetFinish(ResLoadRequest& req) {
    AssetRef asset = req.Asset();
    for (auto& l : req.m_LstListeners) {
        if (asset) {
            l->Success(asset);
            // A synchronous load may have cached the name while this request was running; that
            // entry then stays, together with its keep flag.
            if (!m_DicLoadedAsset.count(req.m_AssetName))
                m_DicLoadedAsset[req.m_AssetName] = AssetPack{req.m_AssetType.value_or(engine::AssetType::Template), req.m_IsKeepInMemory, asset};
        } else {
            l->Failure();
        }
    }
}

void ResMgr::Update() {
    // Walks from the back, so that erasing an entry does not shift those still to be visited.
    for (size_t i = m_LstLoadingAsset.size(); i-- > 0;) {
        if (i >= m_LstLoadingAsset.size()) continue;  // a listener changed the list
        auto req = m_LstLoadingAsset[i];
        if (!req->IsLoadedDone()) continue;
        // The request leaves the list before its listeners run, since they may start or query
        // loads themselves. The local shared pointer keeps it alive until they are done.
        m_LstLoadingAsset.erase(m_LstLoadingAsset.begin() + static_cast<long>(i));
        LoadAssetFinish(*req);
    }
    // Fills free slots in order of arrival: with a limit of 4, three loads running and two
    // waiting, one starts now and the other stays queued.
    while (static_cast<int>(m_LstLoadingAsset.size()) < ProcessorCount() && !m_QueWaitLoadAsset.empty()) {
        auto req = m_QueWaitLoadAsset.front();
        m_QueWaitLoadAsset.pop_front();
        m_LstLoadingAsset.push_back(req);
        req->LoadAsync();
    }
}

void ResMgr::ReleaseAsset(const std::string& assetName, bool canRealseKeepInMemory) {
    auto it = m_DicLoadedAsset.find(assetName);
    if (it == m_DicLoadedAsset.end()) return;
    // Synchronous loads are cached with the keep flag set, so they go only when the caller passes
    // true. Erasing drops just the cache's reference; the asset lives on while others hold it.
    if (!it->second.m_IsKeepInMemory || canRealseKeepInMemory) m_DicLoadedAsset.erase(it);
}

void ResMgr::ReleaseAllAsset() { m_DicLoadedAsset.clear(); }

ENGINE_REGISTER_COMPONENT(ResMgr)

// --- ResourceManager ---

engine::GameObject* ResourceManager::CreateSprite(const std::string& path) { return CreateSprite(path, nullptr, 0); }

engine::GameObject* ResourceManager::CreateSprite(const std::string& path, int order) { return CreateSprite(path, nullptr, order); }

engine::GameObject* ResourceManager::CreateSprite(const std::string& path, engine::Transform* parent, int order) {
    return CreateSprite(path, parent, order, "default");
}

engine::GameObject* ResourceManager::CreateSprite(const std::string& path, engine::Transform* parent, int order,
                                                  const std::string& layername) {
    // The object is named after the last path segment: "UI/Icons/star" gives "star", and a path
    // without a slash is used whole.
    auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    if (!go) return nullptr;
    go->transform()->SetLocalPosition({0, 0, 0});
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    auto tpl = engine::Assets::Load<engine::TemplateAsset>(path);
    if (!tpl) {
        // A missing template is logged, yet the object is still returned, with its layer and order
        // set but no sprite assigned.
        engine::Log::Error("path is null: ", path);
    } else {
        renderer->sprite = tpl->RendererSprite();
    }
    renderer->sortingLayerName = layername;
    renderer->sortingOrder = order;
    return go;
}
