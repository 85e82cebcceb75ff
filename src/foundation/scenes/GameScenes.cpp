#include "foundation/scenes/GameScenes.h"

#include "engine/Engine.h"

void RegisterGameScenes(engine::Engine& engine) {
    for (const char* name : {"Splash", "LevelSelect", "Play", "EmptyScene", "LoadingScene"}) engine.RegisterScene(name);
}
