#include "foundation/scenes/GameScenes.h"

#include "engine/Engine.h"
#include "engine/render/DrawList.h"

void RegisterGameScenes(engine::Engine& engine) {
    for (const char* name : {"Splash", "LevelSelect", "Play", "EmptyScene", "LoadingScene"}) engine.RegisterScene(name);
}

void DefineGameLayers() {
    engine::LayerMask::Define(8, "FX");
    engine::LayerMask::Define(9, "UI2");
    // What flies to the interface and what the tutorial lifts draws above the board.
    engine::SortingLayer::Define("UI", 1);
}
