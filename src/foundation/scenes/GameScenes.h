#pragma once
// Every scene and named layer of the game, given to the engine at start-up.
namespace engine {
class Engine;
}

void RegisterGameScenes(engine::Engine& engine);
// The game's own layers: "FX" for effects, "UI2" for panels and popups.
void DefineGameLayers();
