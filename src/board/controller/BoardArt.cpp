/*
 * Walks a level's data and asks for pictures and effects ahead of play, in two independent passes.
 * The first goes through the level's colours, the rainbow piece and then the views already in the
 * scene, so it has to run after the board's pieces exist. The second goes through the particle
 * manager and picks effects by which layers hold data and which kinds of piece they list. Both
 * turn the 1-based colour into the 0-based number used in file names.
 */
#include "board/controller/BoardArt.h"

#include "board/pieces/SpriteView.h"

#include "data/level/Configure.h"
#include "data/level/LevelModel.h"

#include "foundation/resources/ParticleManager.h"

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
    // A count of 0 still loads one colour and a count of 9 loads six; with 4, c runs from 1 to 4
    // and the cookie pictures end in 0 to 3.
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

void PreloadLevelEffects(const LevelModel& level) {
    ParticleManager* pm = ParticleManager::Instance();
    // Without a manager the whole pass is skipped, including the plain loads, though those are
    // static calls.
    if (!pm) return;
    auto pooled = [pm](const std::string& path) { pm->Preload(path); };
    auto plain = [](const std::string& path) { ParticleManager::PreloadArt(path); };
    const int colours = std::clamp(level.ColorCount, 1, 6);
    for (int c = 1; c <= colours; ++c) pooled("Effects/hd/effect_destroy_f" + std::to_string(c - 1));
    for (const char* path : {"Effects/Common/effect_shuxiao_jianhua1", "Effects/Common/effect_hengxiao_jianhua1",
                             "Effects/Common/BombExplosion_S", "Effects/Common/effect_collect"})
        pooled(path);
    if (!level.jellyLayerData.empty()) {
        pooled("Effects/hd/effect_destroy_jelly1");
        pooled("Effects/hd/effect_destroy_jelly2");
    }
    if (!level.lockLayerData.empty()) {
        plain("Effects/hd/effect_destroy_lock1");
        plain("Effects/hd/effect_destroy_lock2");
    }
    if (!level.oilLayerData.empty() || !level.movableOilLayerData.empty()) plain("Effects/Common/effect_xiaochu_move_oil");
    using K = ItemKinds;
    bool stones = false, moving = false, coconuts = false, chocolate = false, eggs = false, timebombs = false;
    // Both item layers are read, since a piece listed only in the second needs its effects too.
    // The flags are independent, so one kind of piece may set several.
    for (const auto* layer : {&level.itemLayerData, &level.hideConfigItemLayerData})
        for (ItemType t : *layer) {
            stones = stones || K::IsStone(t);
            moving = moving || K::IsMoveStaticStone(t);
            coconuts = coconuts || K::IsCoconut(t);
            chocolate = chocolate || K::IsChocolate(t);
            eggs = eggs || K::IsEggName(t);
            timebombs = timebombs || K::IsTimebombName(t);
        }
    if (stones) {
        pooled("Effects/hd/effect_xiaochu_stone1");
        for (int n = 2; n <= 5; ++n) plain("Effects/hd/effect_xiaochu_stone" + std::to_string(n));
        plain("Effects/hd/effect_xiaochu_stone_oil");
    }
    if (moving) {
        // With both flags set, stone1 is asked for twice and stone2 both ways, plain above and
        // pooled here; neither block relies on the other having run.
        pooled("Effects/hd/effect_xiaochu_stone1");
        pooled("Effects/hd/effect_xiaochu_stone2");
    }
    if (coconuts) {
        plain("Effects/hd/effect_xiaochu_move_stone1");
        plain("Effects/hd/effect_xiaochu_move_stone2");
    }
    if (chocolate) plain("Effects/Common/effect_xiaochu_chocolate");
    if (eggs)
        for (int c = 1; c <= colours; ++c) pooled("Effects/Common/effect_egg_f" + std::to_string(c - 1));
    if (timebombs) pooled("Effects/Common/effect_shijianboom");
}
