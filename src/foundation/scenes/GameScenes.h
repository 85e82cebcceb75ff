#pragma once
// Every scene of the game, registered with the engine at start-up.
namespace engine {
class Engine;
}

void RegisterGameScenes(engine::Engine& engine);
