/*
 * Loads a template by path and prepares its renderer's sprite for the interface. A failed load, an
 * asset of another type and a template without a sprite all end in the same null result.
 */
#include "screens/panels/TemplateSprite.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/assets/Assets.h"
#include "foundation/resources/ResMgr.h"

#include <set>

std::shared_ptr<engine::Sprite> TemplateSprite(const std::string& path) {
    std::shared_ptr<engine::TemplateAsset> tpl;
    if (ResMgr* res = ResMgr::GetInstance())
        tpl = std::dynamic_pointer_cast<engine::TemplateAsset>(res->LoadAssetSync(path));
    else
        tpl = engine::Assets::Load<engine::TemplateAsset>(path);
    std::shared_ptr<engine::Sprite> sprite = tpl ? tpl->RendererSprite() : nullptr;
    // Shown on the interface: rasterised at its picture's size, not at the board's.
    if (sprite) engine::Sprite::PrepareForInterface(*sprite);
    if (!sprite) {
        struct Warned {
            std::set<std::string> paths;
        };
        // insert().second is true only when the path is new to the set, so repeated requests log
        // once.
        if (engine::CurrentState<Warned>().paths.insert(path).second) engine::Log::Error("No picture in the template \"", path, "\"");
    }
    return sprite;
}
