/*
 * Loads interface templates and finds the canvas they are placed under. The resource manager is
 * asked first, and the packed resources are read directly when there is no manager.
 */
#include "foundation/ui/UITemplates.h"

#include "engine/Log.h"
#include "foundation/resources/ResMgr.h"

namespace uitemplates {

std::shared_ptr<engine::TemplateAsset> Load(const std::string& path, const char* who) {
    std::shared_ptr<engine::Asset> asset;
    if (ResMgr* res = ResMgr::GetInstance())
        asset = res->LoadAssetSync(path);
    else
        asset = engine::Assets::Load(path, engine::AssetType::Template);
    // The cast gives null both for a missing asset and for one of another type, so both end in the
    // same log line.
    auto tpl = std::dynamic_pointer_cast<engine::TemplateAsset>(asset);
    if (!tpl) engine::Log::Error(who, ": the template \"", path, "\" cannot be loaded; nothing is opened");
    return tpl;
}

engine::GameObject* FindCanvasUI2() { return engine::GameObject::Find("CanvasUI2"); }

} // namespace uitemplates
