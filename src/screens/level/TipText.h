#pragma once
// The coin tip's rise and fade, on its text and on its image.
#include "engine/Behaviour.h"
#include "engine/ui/Graphic.h"

#include <optional>

class TipText : public engine::Behaviour {
public:
    static constexpr float kRise = 50;
    static constexpr float kStep = 0.5f;
    static constexpr float kHold = 1;

    // Rises by 50 while it fades in, holds, rises by 50 more while it fades out. Every tip rises
    // from the height the graphic rested at before its first tip.
    void FlyTo(engine::Graphic* graphic);
    static void FlyOn(engine::Graphic* graphic);

private:
    std::optional<float> restY_;
};
