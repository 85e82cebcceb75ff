#include "services/server/AssetsStorage.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"

ENGINE_REGISTER_COMPONENT(AGAssetsStorage)
ENGINE_REGISTER_COMPONENT(NAVAssetsStorage)
ENGINE_REGISTER_COMPONENT(MGAssetsStorage)

namespace {

template <class T> void ClaimInstance(T* self, engine::Ref<T>& instance, const char* type) {
    if (instance && instance.get() != self) {
        engine::Log::Warning(type, ": an instance exists already; the copy on '", self->gameObject()->name(),
                             "' removes itself");
        engine::Destroy(self->gameObject());
        return;
    }
    instance = self;
}

template <class T> void ReleaseInstance(T* self, engine::Ref<T>& instance) {
    if (instance.get() == self) instance.reset();
}

} // namespace

void AGAssetsStorage::Awake() { ClaimInstance(this, Instance, "AGAssetsStorage"); }
void AGAssetsStorage::OnDestroy() { ReleaseInstance(this, Instance); }
void AGAssetsStorage::CreateArrayStructItems(int iNum) {
    engine::Log::Info("Create AG: ", iNum);
    AppItemStorage::CreateArrayStructItems(iNum);
}
void AGAssetsStorage::SetDataForStruct(int iIndex, std::shared_ptr<engine::Sprite> spriteTmp, const std::string& strNameTmp,
                                       const std::string& strPackTmp) {
    if (AGAppItemInfo* item = At(iIndex)) *item = {std::move(spriteTmp), strNameTmp, strPackTmp};
}

void NAVAssetsStorage::Awake() { ClaimInstance(this, Instance, "NAVAssetsStorage"); }
void NAVAssetsStorage::OnDestroy() { ReleaseInstance(this, Instance); }
void NAVAssetsStorage::CreateArrayStructItems(int iNum) {
    engine::Log::Info("Create NAV: ", iNum);
    AppItemStorage::CreateArrayStructItems(iNum);
}
void NAVAssetsStorage::SetDataForStruct(int iIndex, std::shared_ptr<engine::Sprite> spriteTmp, const std::string& strNameTmp,
                                        const std::string& strPackTmp) {
    if (NAVAppItemInfo* item = At(iIndex)) *item = {std::move(spriteTmp), strNameTmp, strPackTmp};
}

void MGAssetsStorage::Awake() { ClaimInstance(this, Instance, "MGAssetsStorage"); }
void MGAssetsStorage::OnDestroy() { ReleaseInstance(this, Instance); }
void MGAssetsStorage::SetDataForStruct(int iIndex, std::shared_ptr<engine::Sprite> spriteTmp, const std::string& strNameTmp,
                                       const std::string& strDesTmp, const std::string& strPackTmp) {
    if (MGAppItemInfo* item = At(iIndex)) *item = {std::move(spriteTmp), strNameTmp, strDesTmp, strPackTmp};
}
