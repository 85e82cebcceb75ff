/*
 * Keeps the first live component as the instance and turns a request for the exit dialog into a
 * recorded call, noting when no instance exists.
 */
#include "services/server/AdsGameController.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "services/standin/StandInCalls.h"

void AdsGameController::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Log::Info("AdsGameController: a second copy removes itself; the first stays");
        engine::Destroy(gameObject());
        return;
    }
    Instance = engine::Ref<AdsGameController>(this);
}

void AdsGameController::OnDestroy() {
    // A second copy that is destroyed must leave the first one's reference in place.
    if (Instance.get() == this) Instance.reset();
}

void AdsGameController::EnableAdsGame() {
    StandInCalls::Record("AdsGameController", "EnableAdsGame", Instance ? "" : "no dialog in this scene");
}

ENGINE_REGISTER_COMPONENT(AdsGameController)
