#pragma once
// The display entries that the server layer makes from the app list: the exit dialog's
// (AGAssetsStorage), the native panel's (NAVAssetsStorage) and the more-games rows'
// (MGAssetsStorage). Each keeps one static Instance (a later copy removes itself). `m_pStructItem`
// is unset until the list is processed; a record is filled when its picture download ends.
#include "engine/Behaviour.h"
#include "engine/SingleInstance.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct AGAppItemInfo {
    std::shared_ptr<engine::Sprite> spriteSS;
    std::string strName;
    std::string strPack;
};
using NAVAppItemInfo = AGAppItemInfo;

struct MGAppItemInfo {
    std::shared_ptr<engine::Sprite> spriteIcon;
    std::string strName;
    std::string strDescription;
    std::string strPack;
};

template <class Item> class AppItemStorage : public engine::Behaviour {
public:
    std::optional<std::vector<Item>> m_pStructItem;

    // Replaces the array with `iNum` empty records.
    void CreateArrayStructItems(int iNum) { m_pStructItem = std::vector<Item>(static_cast<size_t>(std::max(iNum, 0))); }
    int Count() const { return m_pStructItem ? static_cast<int>(m_pStructItem->size()) : 0; }
    Item* At(int i) {
        if (!m_pStructItem || i < 0 || i >= Count()) return nullptr;
        return &(*m_pStructItem)[static_cast<size_t>(i)];
    }
};

class AGAssetsStorage : public AppItemStorage<AGAppItemInfo> {
public:
    static inline engine::SingleInstance<AGAssetsStorage> Instance;
    void Awake() override;
    void OnDestroy() override;
    void CreateArrayStructItems(int iNum);
    void SetDataForStruct(int iIndex, std::shared_ptr<engine::Sprite> spriteTmp, const std::string& strNameTmp,
                          const std::string& strPackTmp);
};

class NAVAssetsStorage : public AppItemStorage<NAVAppItemInfo> {
public:
    static inline engine::SingleInstance<NAVAssetsStorage> Instance;
    void Awake() override;
    void OnDestroy() override;
    void CreateArrayStructItems(int iNum);
    void SetDataForStruct(int iIndex, std::shared_ptr<engine::Sprite> spriteTmp, const std::string& strNameTmp,
                          const std::string& strPackTmp);
};

class MGAssetsStorage : public AppItemStorage<MGAppItemInfo> {
public:
    static inline engine::SingleInstance<MGAssetsStorage> Instance;
    void Awake() override;
    void OnDestroy() override;
    void SetDataForStruct(int iIndex, std::shared_ptr<engine::Sprite> spriteTmp, const std::string& strNameTmp,
                          const std::string& strDesTmp, const std::string& strPackTmp);
};
