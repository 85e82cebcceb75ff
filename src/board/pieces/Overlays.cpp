/*
 * Registers the overlay components with the engine and zeroes the moving oil's z rotation on
 * Update.
 */
#include "board/pieces/Overlays.h"

#include "engine/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(Jelly)
ENGINE_REGISTER_COMPONENT(Lock)
ENGINE_REGISTER_COMPONENT(Oil)
ENGINE_REGISTER_COMPONENT(Footcloth)
ENGINE_REGISTER_COMPONENT(MovableOil)

void MovableOil::Update() { transform()->SetEulerZ(0); }
