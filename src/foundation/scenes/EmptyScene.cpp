/*
 * Adds up frame times until they pass kWait, then loads once; the end flag stops later frames
 * asking again.
 */
#include "foundation/scenes/EmptyScene.h"

#include "engine/ComponentRegistry.h"
#include "engine/Scene.h"
#include "engine/Time.h"

void EmptyScene::Update() {
    timer += engine::Time::deltaTime();
    if (timer > kWait && !end) {
        end = true;
        engine::SceneManager::LoadScene("Splash");
    }
}

ENGINE_REGISTER_COMPONENT(EmptyScene)
