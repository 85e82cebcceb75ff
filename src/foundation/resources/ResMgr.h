#pragma once
// The one loader in front of the packed resources: every asset it loads stays cached by its path
// for the whole run; synchronous loads return at once, asynchronous ones wait in a queue and run at
// most `ProcessorCount` at a time, reporting to listener objects from the per-frame step.
#include "engine/Behaviour.h"
#include "engine/SingleInstance.h"
#include "engine/assets/Assets.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ResMgr : public engine::Behaviour {
public:
    using AssetRef = std::shared_ptr<engine::Asset>;
    // No type given means a template.
    using AssetType = std::optional<engine::AssetType>;

    class ILoadListeners {
    public:
        virtual ~ILoadListeners() = default;
        virtual void Success(const AssetRef& asset) = 0;
        virtual void Failure() = 0;
    };
    using ListenerRef = std::shared_ptr<ILoadListeners>;

    struct AssetPack {
        engine::AssetType m_AssetType = engine::AssetType::Template;
        bool m_IsKeepInMemory = true;
        AssetRef m_Asset;  // empty when the synchronous load found nothing
    };

    class ResLoadRequest {
    public:
        std::string m_AssetName;
        AssetType m_AssetType;
        std::vector<ListenerRef> m_LstListeners;
        std::shared_ptr<engine::AssetRequest> m_Request;
        bool m_IsKeepInMemory = false;

        AssetRef Asset() const { return m_Request ? m_Request->asset : nullptr; }
        bool IsLoadedDone() const { return m_Request && m_Request->isDone; }
        // An empty listener, or one already in the list, is not added.
        void AddListeners(const ListenerRef& l);
        void LoadAsync();
    };

    static inline engine::SingleInstance<ResMgr> m_Instance;
    static ResMgr* GetInstance() { return m_Instance; }

    static int ProcessorCount() { return m_ProcessorCount; }
    static void SetProcessorCount(int n);

    AssetRef LoadAssetSync(const std::string& assetName, AssetType assetType = std::nullopt);
    void LoadAsset(const std::string& assetName, ListenerRef loadListeners, AssetType assetType = std::nullopt,
                   bool isKeepInMemory = false);
    void ReleaseAsset(const std::string& assetName, bool canRealseKeepInMemory);
    void ReleaseAllAsset();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    const std::map<std::string, AssetPack>& loadedAssets() const { return m_DicLoadedAsset; }
    size_t loadingCount() const { return m_LstLoadingAsset.size(); }
    size_t waitingCount() const { return m_QueWaitLoadAsset.size(); }

private:
    void LoadAssetFinish(ResLoadRequest& req);

    static int m_ProcessorCount;
    std::vector<std::shared_ptr<ResLoadRequest>> m_LstLoadingAsset;
    std::deque<std::shared_ptr<ResLoadRequest>> m_QueWaitLoadAsset;
    std::map<std::string, AssetPack> m_DicLoadedAsset;
};

// Listener made of two optional callbacks.
class LoadListener : public ResMgr::ILoadListeners {
public:
    using SuccessDelegate = std::function<void(const ResMgr::AssetRef&)>;
    using FailureDelegate = std::function<void()>;
    LoadListener(SuccessDelegate onSuccess, FailureDelegate onFailure)
        : OnSuccess(std::move(onSuccess)), OnFailure(std::move(onFailure)) {}
    static std::shared_ptr<LoadListener> Make(SuccessDelegate s, FailureDelegate f = nullptr) {
        return std::make_shared<LoadListener>(std::move(s), std::move(f));
    }
    void Success(const ResMgr::AssetRef& asset) override {
        if (OnSuccess) OnSuccess(asset);
    }
    void Failure() override {
        if (OnFailure) OnFailure();
    }
    SuccessDelegate OnSuccess;
    FailureDelegate OnFailure;
};

// Builds sprite objects from the sprite of a template, straight from the packed resources.
class ResourceManager : public engine::Behaviour {
public:
    static engine::GameObject* CreateSprite(const std::string& path);
    static engine::GameObject* CreateSprite(const std::string& path, int order);
    static engine::GameObject* CreateSprite(const std::string& path, engine::Transform* parent, int order);
    static engine::GameObject* CreateSprite(const std::string& path, engine::Transform* parent, int order,
                                            const std::string& layername);
};
