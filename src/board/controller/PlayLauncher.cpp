/*
 * Makes sure a level loader exists, loads the level into it and then switches scene, so that the
 * play scene finds its level already loaded.
 */
#include "board/controller/PlayLauncher.h"

#include "data/level/Configure.h"
#include "data/level/LevelLoader.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

bool OpenPlayLevel(int level) {
    if (!LevelLoader::Instance) {
        engine::GameObject* holder = engine::GameObject::Create("LevelLoader");
        if (!holder) return false;
        holder->AddComponent<LevelLoader>();
    }
    // The instance is tested again because creating the component above need not have set it.
    if (!LevelLoader::Instance || !LevelLoader::Instance->LoadLevel(level, false)) {
        engine::Log::Error("Level ", level, " cannot be opened");
        return false;
    }
    engine::SceneManager::LoadScene(Configure::LevelPlay);
    return true;
}
