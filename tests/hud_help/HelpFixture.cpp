/*
 * Builds a small booster bar in two passes. A JSON description first gives the objects, canvases
 * and particles; code then adds a recording button to each one, links its effect and hands the bar
 * to the board and the overlay. Both must already be set, so tests call this after Open, and
 * before the tutorial starts so that it finds the bar.
 */
#include "hud_help/HelpFixture.h"

#include "engine/SceneBuilder.h"

#include <nlohmann/json.hpp>

namespace helptest {

void HelpTest::AddBoosterBar() {
    using nlohmann::json;
    json kids = json::array();
    const char* names[] = {"BoosterSingle", "BoosterBomb", "BoosterSame"};
    for (int k = 0; k < 3; ++k) {
        // The x positions come out as -100, 0 and 100. Each button has its own sorted canvas, with
        // the count two orders above it, so a lift can be checked on both.
        kids.push_back({{"name", names[k]},
                        {"rect", {{"size", {90, 90}}, {"position", {-100 + 100 * k, 0}}}},
                        {"components", {{{"type", "Canvas"}, {"overrideSorting", true}, {"sortingOrder", 20}}}},
                        {"children",
                         {{{"name", "Count"},
                           {"rect", {{"size", {30, 30}}, {"position", {30, 30}}}},
                           {"components", {{{"type", "Canvas"}, {"overrideSorting", true}, {"sortingOrder", 22}}}}},
                          {{"name", "Effect"},
                           {"active", false},
                           {"children",
                            {{{"name", "Sparks"},
                              {"components", {{{"type", "ParticleSystem"}, {"sortingLayer", "UI"}, {"sortingOrder", 5}}}}}}}}}}});
    }
    json desc = {{"name", "UIBottom"},
                 {"components",
                  {{{"type", "Canvas"}, {"renderMode", "ScreenSpaceOverlay"}, {"sortingOrder", 20}},
                   {{"type", "CanvasScaler"}, {"referenceResolution", {540, 960}}, {"matchWidthOrHeight", 1}}}},
                 {"children",
                  {{{"name", "Booster"},
                    {"rect", {{"anchorMin", {0.5, 0}}, {"anchorMax", {0.5, 0}}, {"size", {280, 110}}, {"position", {0, 120}}}},
                    {"components", {{{"type", "Booster"}}}},
                    {"children", kids}}}}};
    engine::GameObject* root = engine::SceneBuilder::Build(desc, nullptr, "help fixture");
    // A failed ASSERT returns to the test with the bar not yet handed over.
    ASSERT_NE(root, nullptr);
    bar = root->transform()->Find("Booster")->gameObject()->GetComponent<Booster>();
    ASSERT_NE(bar, nullptr);
    // In the same order as names, since index k pairs the two lists.
    const BoosterType types[] = {BoosterType::SingleDestroy, BoosterType::BombDestroy, BoosterType::SameDestroy};
    for (int k = 0; k < 3; ++k) {
        engine::GameObject* b = bar->transform()->Find(names[k])->gameObject();
        auto* item = b->AddComponent<FakeBoosterItem>();
        item->boosterType = types[k];
        engine::GameObject* fx = b->transform()->Find("Effect")->gameObject();
        item->effect = fx;
        // Kept by button name, so a test can read the particles' order while the effect is
        // inactive.
        sparks[names[k]] = fx->transform()->Find("Sparks")->gameObject()->GetComponent<engine::ParticleSystem>();
        buttons[names[k]] = item;
        bar->boosterItems.emplace_back(item);
    }
    board->boosterUI = bar;
    help->booster = bar;
    Step();
}

} // namespace helptest
