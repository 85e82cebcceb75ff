#include "board/controller/BoardArt.h"

#include "board/pieces/SpriteView.h"

#include "data/level/Configure.h"
#include "data/level/LevelModel.h"

#include "engine/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"

#include <algorithm>

void PreloadLevelArt(const LevelModel& level) {
    using K = ItemKinds;
    auto load = [](const std::string& path) { engine::Sprite::LoadForWorld(path); };
    auto special = [&](ItemType kind) {
        // the animated look, and the plain picture where the kind has one
        load(Configure::SpineSymbol + "/" + Configure::GetSpineSymbolSkinName(kind));
        if (auto it = Configure::TypeResourcePathDict.find(kind); it != Configure::TypeResourcePathDict.end()) load(it->second);
    };
    int colours = std::clamp(level.ColorCount, 1, 6);
    for (int c = 1; c <= colours; ++c) {
        load(Configure::cookiePrefix + std::to_string(c - 1));
        for (ItemType kind : {K::RowBreakerOf(c), K::ColumnBreakerOf(c), K::BombBreakerOf(c)}) special(kind);
    }
    special(ItemType::CookieRainbow);
    // and what the board just built shows, so the first frame rasterises nothing
    if (engine::RenderDevice::Current())
        for (SpriteView* view : engine::FindObjectsOfType<SpriteView>()) view->LoadIfChanged();
}
