/*
 * Hands the scroll view on its own object to VerticalSoftMaskScrollRect when it starts; without
 * one, nothing happens.
 */
#include "foundation/ui/ExScrollRect.h"

#include "engine/ComponentRegistry.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/ui/VerticalSoftMaskScrollRect.h"

void ExScrollRect::Start() {
    if (auto* view = GetComponent<engine::ScrollRect>()) VerticalSoftMaskScrollRect::Create(view, kEdgeSize);
}

ENGINE_REGISTER_COMPONENT(ExScrollRect)
