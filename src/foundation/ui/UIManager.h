#pragma once
// The registry of the meta panels: opens a panel by type from its template under "CanvasUI2",
// keeps at most one open panel per type and forgets it when it closes. Long-lived; reached through
// `Instance`.
#include "foundation/ui/UIType.h"

#include "engine/Behaviour.h"
#include "engine/SingleInstance.h"

#include <map>
#include <optional>
#include <string>

class BaseUIPanel;
class PopupOpener;

class UIManager : public engine::Behaviour {
public:
    // A later registry stays out of the slot and dies with its scene.
    static inline engine::SingleInstance<UIManager> Instance;

    // The open panel of each type.
    std::map<UIType, engine::Ref<engine::GameObject>> m_DicPanels;
    static inline const std::string uiPathRoot = "Prefabs/UI/";
    // The scene's pre-level panel and booster purchase panel, by object path in the scene file;
    // the game opens both through the registry and never reads these.
    engine::Ref<BaseUIPanel> levelInfoUI;
    engine::Ref<BaseUIPanel> buyGameBeforeItemUI;
    // Opens the free-coins-by-video popup; the opener on the registry's own object when not set.
    engine::Ref<PopupOpener> videoFreeCoinPopup;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void OnDestroy() override;

    // The store type opens the free-coins popup instead.
    void ShowPanel(UIType type);
    // Nothing when no panel was opened (no template, already open, no "CanvasUI2").
    engine::GameObject* ShowAndGetPanel(UIType type);
    void HidePanel(UIType type, bool destroy);
    engine::GameObject* GetPanel(UIType type) const;
    std::optional<std::string> GetUIPath(UIType type) const { return UITemplatePath(type); }
    void ShowMenu_FreeCoinByVideo();

private:
    std::string levelInfoPath_, buyGameBeforeItemPath_;
};
