/*
 * Opens panels by type and records each in m_DicPanels, which decides whether a type may be opened
 * again. ShowAndGetPanel resolves the path, loads the template, instantiates it under the canvas
 * and stores the copy; HidePanel takes the entry out. The store type leaves this path in ShowPanel
 * and goes to a popup opener, whose popup is not recorded in the map. The object that claims
 * Instance in Awake outlives scene changes, while its panels may go with their scene, so entries
 * can hold empty references.
 */
#include "foundation/ui/UIManager.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "foundation/ui/BaseUIPanel.h"
#include "foundation/ui/Popup.h"
#include "foundation/ui/UITemplates.h"

#include "engine/ui/UIEvent.h"

#include <nlohmann/json.hpp>

void UIManager::Configure(const nlohmann::json& s) {
    levelInfoPath_ = s.value("levelInfoUI", levelInfoPath_);
    buyGameBeforeItemPath_ = s.value("buyGameBeforeItemUI", buyGameBeforeItemPath_);
}

namespace {
engine::Ref<BaseUIPanel> ScenePanel(engine::GameObject* from, const std::string& path) {
    // An unset path is a normal case and gives an empty reference without a warning.
    if (path.empty()) return {};
    engine::GameObject* go = engine::ResolveObjectPath(from, path);
    if (!go) go = engine::GameObject::Find(path);
    BaseUIPanel* panel = go ? go->GetComponent<BaseUIPanel>() : nullptr;
    if (!panel) engine::Log::Warning("UIManager: no panel at \"", path, "\"");
    return engine::Ref<BaseUIPanel>(panel);
}
} // namespace

void UIManager::Awake() {
    if (!levelInfoUI) levelInfoUI = ScenePanel(gameObject(), levelInfoPath_);
    if (!buyGameBeforeItemUI) buyGameBeforeItemUI = ScenePanel(gameObject(), buyGameBeforeItemPath_);
    if (!videoFreeCoinPopup) videoFreeCoinPopup = engine::Ref<PopupOpener>(GetComponent<PopupOpener>());
    // The fields above are filled before the claim, so a registry that loses the slot has them
    // too.
    if (!Instance.Claim(this, engine::DuplicateRule::StayOut)) return;  // dies with its scene
    engine::DontDestroyOnLoad(gameObject());
}

void UIManager::OnDestroy() {
    Instance.Release(this);
}

void UIManager::ShowPanel(UIType type) {
    // Only this method redirects the store; ShowAndGetPanel called with the same type opens the
    // store's own template.
    if (type == UIType::Store) {
        ShowMenu_FreeCoinByVideo();
        return;
    }
    ShowAndGetPanel(type);
}

engine::GameObject* UIManager::ShowAndGetPanel(UIType type) {
    auto path = UITemplatePath(type);
    if (!path) return nullptr;
    // A live entry means the type is already open, and the caller gets nothing rather than the
    // existing panel, which GetPanel returns. A dead entry must be erased, since emplace below
    // does not replace an existing key.
    if (auto it = m_DicPanels.find(type); it != m_DicPanels.end()) {
        // A panel that went with its scene no longer counts as open.
        if (it->second) return nullptr;
        m_DicPanels.erase(it);
    }
    engine::GameObject* canvas = uitemplates::FindCanvasUI2();
    if (!canvas) return nullptr;
    auto tpl = uitemplates::Load(*path, "UIManager");
    if (!tpl) return nullptr;
    engine::GameObject* panel = tpl->Instantiate(canvas->transform());
    if (!panel) return nullptr;
    int layer = engine::LayerMask::NameToLayer("UI2");
    if (layer >= 0) panel->SetLayer(layer);
    if (!panel->activeSelf()) panel->SetActive(true);
    // The panel is recorded before Show runs, so code called from Show already finds it through
    // GetPanel.
    m_DicPanels.emplace(type, engine::Ref<engine::GameObject>(panel));
    if (auto* base = panel->GetComponent<BaseUIPanel>()) base->Show();
    return panel;
}

void UIManager::HidePanel(UIType type, bool destroy) {
    auto it = m_DicPanels.find(type);
    if (it == m_DicPanels.end()) return;
    // The reference is copied because erasing the entry destroys the one in the map. With destroy
    // false the object stays in the scene, yet its type counts as closed and can be opened again.
    engine::Ref<engine::GameObject> panel = it->second;
    m_DicPanels.erase(it);
    if (panel && destroy) engine::Destroy(panel.get());
}

engine::GameObject* UIManager::GetPanel(UIType type) const {
    auto it = m_DicPanels.find(type);
    return it == m_DicPanels.end() ? nullptr : it->second.get();
}

void UIManager::ShowMenu_FreeCoinByVideo() {
    // The popup is not in m_DicPanels, so a copy already open is recognised by its object name.
    if (engine::GameObject::Find("FreeCoinByVideo(Clone)")) return;
    if (!videoFreeCoinPopup) {
        engine::Log::Error("UIManager: no opener for the free-coins popup");
        return;
    }
    videoFreeCoinPopup->OpenPopup(true);
}

ENGINE_REGISTER_COMPONENT(UIManager)
