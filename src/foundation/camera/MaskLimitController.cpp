/*
 * Registers OnComplete_Show under its name, so an event can call it to deactivate the object.
 */
#include "foundation/camera/MaskLimitController.h"

#include "engine/ComponentRegistry.h"

void MaskLimitController::Awake() { RegisterInvokable("OnComplete_Show", [this] { OnComplete_Show(); }); }

void MaskLimitController::OnComplete_Show() { gameObject()->SetActive(false); }

ENGINE_REGISTER_COMPONENT(MaskLimitController)
