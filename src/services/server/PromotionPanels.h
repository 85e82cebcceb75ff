#pragma once
// The panels that offer the maker's other apps, from the stores the server layer fills:
// - the exit dialog (AdsGameController): one random app; yes opens its store page, no quits the
//   game, close hides the dialog;
// - the native panel (AdsNativeGameController): a random app each time it is shown;
// - the more-games panel (MoreGameController) with one row (MGItemManager) per app.
// A store page opens only for a well-formed package id; an empty one opens nothing.
#include "engine/Behaviour.h"
#include "engine/SingleInstance.h"
#include "engine/render/Sprite.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class Text;
class RectTransform;
} // namespace engine

class AdsGameController : public engine::Behaviour {
public:
    static inline engine::SingleInstance<AdsGameController> Instance;

    engine::Ref<engine::GameObject> objAdsGameComponent;
    engine::Ref<engine::Image> m_ImgSS;
    std::string m_strName;
    std::string m_strPackName;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void OnDestroy() override;

    void EnableAdsGame();
    void OpenAdsGame();
    void DisableAdsGame();
    void OnClickBtn_Yes();
    void OnClickBtn_No();
    void OnClickBtn_Close();

private:
    std::string componentPath_, imagePath_;
};

class AdsNativeGameController : public engine::Behaviour {
public:
    static inline engine::SingleInstance<AdsNativeGameController> Instance;

    engine::Ref<engine::Image> m_ImgSS;
    engine::Ref<engine::Text> txText;
    std::string m_strName;
    std::string m_strPackName;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void OpenAdsGame();
    void OnClickBtn_Yes();
    void OnClickBtn_No();
    void OnClickBtn_Close() {}
    void DisableAdsGame() {}

private:
    std::string imagePath_, textPath_;
};

class MoreGameController : public engine::Behaviour {
public:
    static inline engine::SingleInstance<MoreGameController> Instance;

    engine::Ref<engine::Text> m_txVersion;
    std::string prefMGItem = "Prefabs/UI/MGItem";
    engine::Ref<engine::RectTransform> m_pRectContent;
    std::vector<engine::Ref<engine::GameObject>> arrObjComponent;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void EnableMoreGame();
    void OpenMoreGame();
    void DisableMoreGame();
    void ClearContent();
    // The rows now under the content.
    int RowCount() const;

private:
    std::string versionPath_, contentPath_;
    std::vector<std::string> componentPaths_;
};

class MGItemManager : public engine::Behaviour {
public:
    engine::Ref<engine::Image> m_ImgIcon;
    engine::Ref<engine::Text> m_txName;
    engine::Ref<engine::Text> m_txDescription;
    std::string m_strPackage;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;

    void SetItemInfo(int iIndex, const std::shared_ptr<engine::Sprite>& spriteIcon, const std::string& strName,
                     const std::string& strDes, const std::string& strPack);
    void OnClickItem();

private:
    void FindParts();
    std::string iconPath_ = "Icon", namePath_ = "Name", descriptionPath_ = "Description";
    bool partsFound_ = false;
};

// Buttons of the demonstration scene.
class DemoControllerBtn : public engine::Behaviour {
public:
    void Awake() override;
    void OnClick_BtnMoreGame();
    void OnClick_BtnAdsGame();
};
