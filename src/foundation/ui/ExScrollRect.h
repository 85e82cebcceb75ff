#pragma once
// A vertical scroll view with soft top and bottom edges.
#include "engine/Behaviour.h"

class ExScrollRect : public engine::Behaviour {
public:
    static constexpr float kEdgeSize = 2000;
    void Start() override;
};
