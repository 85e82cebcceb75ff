/*
 * Chooses between opening the level panel and starting the level directly. Without the panel's
 * template, Open carries out the start steps itself and changes the scene last.
 */
#include "screens/map/PreLevelPanelPlaceholder.h"

#include "data/level/Configure.h"
#include "data/level/LevelLoader.h"
#include "data/player/GameDataManager.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "foundation/resources/SpineManager.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "services/events/PellumEventManager.h"

// Needs both a path for the panel type and a .json resource that resolves from it.
bool PreLevelPanelPlaceholder::PanelExists() {
    auto path = UITemplatePath(UIType::LevelInfo);
    return path && engine::Resources::Resolve(*path, {".json"}).has_value();
}

void PreLevelPanelPlaceholder::Open(int level) {
    if (PanelExists()) {
        if (UIManager::Instance) UIManager::Instance->ShowPanel(UIType::LevelInfo);
        return;
    }
    // A second press while the switch waits changes nothing.
    if (LoadingManager::instance && LoadingManager::instance->state() != LoadingManager::State::Idle) return;
    engine::Log::Info("No pre-level panel yet: level ", level, " starts at once");
    if (LevelLoader::Instance) {
        LevelLoader::Instance->CancelCheckError();
        LevelLoader::Instance->CheckMissingTargetAndDo();
    }
    // The state test above returns early while a switch is under way, so a second press neither
    // sends this event again nor rewrites the last played level.
    PellumEventManager::Instance()->PellumStartLevel(level);
    if (GameDataManager::Instance) GameDataManager::Instance->SetLastPlayedLevelNumber(level);
    if (SpineManager::Instance) SpineManager::Instance->RecircleAllUsingSpineObject();
    LoadingManager::Instance()->LoadScene(Configure::LevelPlay);
}
