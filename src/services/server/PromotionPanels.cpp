#include "services/server/PromotionPanels.h"

#include "engine/Application.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/server/AssetsStorage.h"
#include "services/server/DataManager.h"
#include "services/server/PanelParts.h"
#include "services/server/StoreLink.h"

#include <charconv>

ENGINE_REGISTER_COMPONENT(AdsGameController)
ENGINE_REGISTER_COMPONENT(AdsNativeGameController)
ENGINE_REGISTER_COMPONENT(MoreGameController)
ENGINE_REGISTER_COMPONENT(MGItemManager)
ENGINE_REGISTER_COMPONENT(DemoControllerBtn)

using engine::Log;

namespace {

// A random record of the store into the panel: its picture (when it has one), name and package.
// An empty or unfilled store leaves the panel as it is.
template <class Store>
void RandomPick(Store* store, engine::Ref<engine::Image>& image, std::string& name, std::string& pack) {
    if (!store || store->Count() == 0) return;
    auto* item = store->At(engine::Random::Range(0, store->Count()));
    if (item->spriteSS && image) image->sprite = item->spriteSS;
    name = item->strName;
    pack = item->strPack;
}

void OpenStore(const std::string& pack) {
    if (pack.empty()) {
        Log::Warning("No app is chosen yet: no store page is opened");
        return;
    }
    StoreLink::OpenStorePage(pack);
}

std::string ShortestDecimal(float value) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

} // namespace

// --- exit dialog ---

void AdsGameController::Configure(const nlohmann::json& s) {
    componentPath_ = PanelParts::Path(s, "objAdsGameComponent", "Content");
    imagePath_ = PanelParts::Path(s, "m_ImgSS", "Content/ImageSS");
}

void AdsGameController::Awake() {
    if (!Instance.Claim(this)) return;
    objAdsGameComponent = engine::Ref<engine::GameObject>(PanelParts::Object(this, componentPath_, "AdsGameController"));
    m_ImgSS = engine::Ref<engine::Image>(PanelParts::Get<engine::Image>(this, imagePath_, "AdsGameController"));
    RegisterInvokable("OnClickBtn_Yes", [this] { OnClickBtn_Yes(); });
    RegisterInvokable("OnClickBtn_No", [this] { OnClickBtn_No(); });
    RegisterInvokable("OnClickBtn_Close", [this] { OnClickBtn_Close(); });
}

void AdsGameController::OnDestroy() {
    Instance.Release(this);
}

void AdsGameController::EnableAdsGame() { OpenAdsGame(); }

void AdsGameController::OpenAdsGame() {
    PanelParts::PlayClick();
    RandomPick(AGAssetsStorage::Instance.get(), m_ImgSS, m_strName, m_strPackName);
    if (objAdsGameComponent) objAdsGameComponent->SetActive(true);
}

void AdsGameController::DisableAdsGame() {
    if (objAdsGameComponent) objAdsGameComponent->SetActive(false);
}

void AdsGameController::OnClickBtn_Yes() {
    PanelParts::PlayClick();
    OpenStore(m_strPackName);
}

void AdsGameController::OnClickBtn_No() {
    PanelParts::PlayClick();
    engine::Application::Quit();
}

void AdsGameController::OnClickBtn_Close() {
    PanelParts::PlayClick();
    DisableAdsGame();
}

// --- native panel ---

void AdsNativeGameController::Configure(const nlohmann::json& s) {
    imagePath_ = PanelParts::Path(s, "m_ImgSS", "ImageSS");
    textPath_ = PanelParts::Path(s, "txText");
}

void AdsNativeGameController::Awake() {
    // A later panel stays, without becoming the instance.
    Instance.Claim(this, engine::DuplicateRule::StayOut);
    m_ImgSS = engine::Ref<engine::Image>(PanelParts::Get<engine::Image>(this, imagePath_, "AdsNativeGameController"));
    if (!textPath_.empty()) txText = engine::Ref<engine::Text>(PanelParts::Get<engine::Text>(this, textPath_, "AdsNativeGameController"));
    RegisterInvokable("OnClickBtn_Yes", [this] { OnClickBtn_Yes(); });
    RegisterInvokable("OnClickBtn_No", [this] { OnClickBtn_No(); });
    RegisterInvokable("OnClickBtn_Close", [this] { OnClickBtn_Close(); });
}

void AdsNativeGameController::OnEnable() { OpenAdsGame(); }

void AdsNativeGameController::OnDestroy() {
    Instance.Release(this);
}

void AdsNativeGameController::OpenAdsGame() {
    RandomPick(NAVAssetsStorage::Instance.get(), m_ImgSS, m_strName, m_strPackName);
}

void AdsNativeGameController::OnClickBtn_Yes() {
    PanelParts::PlayClick();
    OpenStore(m_strPackName);
}

void AdsNativeGameController::OnClickBtn_No() { engine::Application::Quit(); }

// --- more-games panel ---

void MoreGameController::Configure(const nlohmann::json& s) {
    versionPath_ = PanelParts::Path(s, "m_txVersion", "Panel/Version");
    prefMGItem = PanelParts::Path(s, "prefMGItem", prefMGItem);
    contentPath_ = PanelParts::Path(s, "m_pRectContent", "Panel/Scroll/Viewport/Content");
    componentPaths_ = PanelParts::Paths(s, "arrObjComponent");
}

void MoreGameController::Awake() {
    if (!Instance.Claim(this)) return;
    m_txVersion = engine::Ref<engine::Text>(PanelParts::Get<engine::Text>(this, versionPath_, "MoreGameController"));
    if (engine::GameObject* content = PanelParts::Object(this, contentPath_, "MoreGameController"))
        m_pRectContent = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(content->transform()));
    arrObjComponent.clear();
    for (auto& p : componentPaths_)
        if (engine::GameObject* go = PanelParts::Object(this, p, "MoreGameController")) arrObjComponent.emplace_back(go);
    RegisterInvokable("EnableMoreGame", [this] { EnableMoreGame(); });
    RegisterInvokable("DisableMoreGame", [this] { DisableMoreGame(); });
}

void MoreGameController::Start() { DisableMoreGame(); }

void MoreGameController::OnDestroy() {
    Instance.Release(this);
}

void MoreGameController::EnableMoreGame() { OpenMoreGame(); }

int MoreGameController::RowCount() const {
    if (!m_pRectContent) return 0;
    int n = 0;
    for (auto& child : m_pRectContent->gameObject()->children())
        if (!child->IsDestroyRequested()) ++n;
    return n;
}

void MoreGameController::ClearContent() {
    if (!m_pRectContent) return;
    for (auto& child : m_pRectContent->gameObject()->children()) {
        child->SetActive(false);
        engine::Destroy(child.get());
    }
}

void MoreGameController::OpenMoreGame() {
    ClearContent();
    if (m_txVersion) m_txVersion->text = "Version " + ShortestDecimal(DataManager::GetClientVersion());
    MGAssetsStorage* store = MGAssetsStorage::Instance.get();
    int rows = store ? store->Count() : 0;
    if (m_pRectContent) {
        m_pRectContent->SetSizeDelta({0, 170.0f * static_cast<float>(rows) + 110.0f});
        for (int i = 0; i < rows; ++i) {
            engine::GameObject* row = engine::SceneBuilder::InstantiateTemplate(prefMGItem, m_pRectContent.get());
            if (!row) break;  // the template is missing: logged by the loader
            const MGAppItemInfo* item = store->At(i);
            if (auto* view = row->GetComponent<MGItemManager>())
                view->SetItemInfo(i, item->spriteIcon, item->strName, item->strDescription, item->strPack);
        }
    }
    for (auto& go : arrObjComponent)
        if (go) go->SetActive(true);
}

void MoreGameController::DisableMoreGame() {
    for (auto& go : arrObjComponent)
        if (go) go->SetActive(false);
}

// --- one row ---

void MGItemManager::Configure(const nlohmann::json& s) {
    iconPath_ = PanelParts::Path(s, "m_ImgIcon", iconPath_);
    namePath_ = PanelParts::Path(s, "m_txName", namePath_);
    descriptionPath_ = PanelParts::Path(s, "m_txDescription", descriptionPath_);
}

void MGItemManager::FindParts() {
    if (partsFound_) return;
    partsFound_ = true;
    m_ImgIcon = engine::Ref<engine::Image>(PanelParts::Get<engine::Image>(this, iconPath_, "MGItemManager"));
    m_txName = engine::Ref<engine::Text>(PanelParts::Get<engine::Text>(this, namePath_, "MGItemManager"));
    m_txDescription = engine::Ref<engine::Text>(PanelParts::Get<engine::Text>(this, descriptionPath_, "MGItemManager"));
}

void MGItemManager::Awake() {
    FindParts();
    RegisterInvokable("OnClickItem", [this] { OnClickItem(); });
}

void MGItemManager::SetItemInfo(int /*iIndex*/, const std::shared_ptr<engine::Sprite>& spriteIcon, const std::string& strName,
                                const std::string& strDes, const std::string& strPack) {
    // Rows are filled while the panel may still be hidden, before they woke.
    FindParts();
    if (spriteIcon && m_ImgIcon) m_ImgIcon->sprite = spriteIcon;
    if (m_txName) m_txName->text = strName.empty() ? "App Name Loading..." : strName;
    if (m_txDescription) m_txDescription->text = strDes;
    m_strPackage = strPack;
}

void MGItemManager::OnClickItem() {
    PanelParts::PlayClick();
    Log::Info("CLick Android");
    OpenStore(m_strPackage);
}

// --- demonstration buttons ---

void DemoControllerBtn::Awake() {
    RegisterInvokable("OnClick_BtnMoreGame", [this] { OnClick_BtnMoreGame(); });
    RegisterInvokable("OnClick_BtnAdsGame", [this] { OnClick_BtnAdsGame(); });
}

void DemoControllerBtn::OnClick_BtnMoreGame() {
    if (MoreGameController::Instance) MoreGameController::Instance->EnableMoreGame();
}

void DemoControllerBtn::OnClick_BtnAdsGame() {
    if (AdsGameController::Instance) AdsGameController::Instance->EnableAdsGame();
}
