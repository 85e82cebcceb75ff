/*
 * Fills the three stores one record at a time: CreateArrayStructItems must size a store first, and
 * SetDataForStruct then overwrites the record at its index. Each store claims its static Instance
 * in Awake and gives it up in OnDestroy.
 */
#include "services/server/AssetsStorage.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"

ENGINE_REGISTER_COMPONENT(AGAssetsStorage)
ENGINE_REGISTER_COMPONENT(NAVAssetsStorage)
ENGINE_REGISTER_COMPONENT(MGAssetsStorage)


void AGAssetsStorage::Awake() { Instance.Claim(this); }
void AGAssetsStorage::OnDestroy() { Instance.Release(this); }
// Hides the base method of the same name to log the size first; the base call makes the array.
void AGAssetsStorage::CreateArrayStructItems(int iNum) {
    engine::Log::Info("Create AG: ", iNum);
    AppItemStorage::CreateArrayStructItems(iNum);
}
void AGAssetsStorage::SetDataForStruct(int iIndex, std::shared_ptr<engine::Sprite> spriteTmp, const std::string& strNameTmp,
                                       const std::string& strPackTmp) {
    // At gives null before the array exists and for an index outside it, so such a record is
    // dropped.
    if (AGAppItemInfo* item = At(iIndex)) *item = {std::move(spriteTmp), strNameTmp, strPackTmp};
}

void NAVAssetsStorage::Awake() { Instance.Claim(this); }
void NAVAssetsStorage::OnDestroy() { Instance.Release(this); }
void NAVAssetsStorage::CreateArrayStructItems(int iNum) {
    engine::Log::Info("Create NAV: ", iNum);
    AppItemStorage::CreateArrayStructItems(iNum);
}
void NAVAssetsStorage::SetDataForStruct(int iIndex, std::shared_ptr<engine::Sprite> spriteTmp, const std::string& strNameTmp,
                                        const std::string& strPackTmp) {
    if (NAVAppItemInfo* item = At(iIndex)) *item = {std::move(spriteTmp), strNameTmp, strPackTmp};
}

void MGAssetsStorage::Awake() { Instance.Claim(this); }
void MGAssetsStorage::OnDestroy() { Instance.Release(this); }
void MGAssetsStorage::SetDataForStruct(int iIndex, std::shared_ptr<engine::Sprite> spriteTmp, const std::string& strNameTmp,
                                       const std::string& strDesTmp, const std::string& strPackTmp) {
    // The values follow the member order of MGAppItemInfo; swapped texts would still compile.
    if (MGAppItemInfo* item = At(iIndex)) *item = {std::move(spriteTmp), strNameTmp, strDesTmp, strPackTmp};
}
