#include "foundation/scenes/GameScenes.h"

#include "engine/Engine.h"

void RegisterGameScenes(engine::Engine& engine) {
    for (const char* name : {"Splash", "LevelSelect", "Play", "EmptyScene", "LoadingScene"}) engine.RegisterScene(name);
}

void DefineGameLayers() {
    engine::LayerMask::Define(8, "FX");
    engine::LayerMask::Define(9, "UI2");
}
