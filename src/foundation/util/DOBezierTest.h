#pragma once
// A demonstration of the Bezier flight path: each press of the first mouse button puts
// `moveObject` on `point1` and flies it along the curve through `point2` to `point3`.
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/tween/Ease.h"

#include <string>
#include <vector>

class DOBezierTest : public engine::Behaviour {
public:
    engine::Ease easeType = engine::Ease::Linear;
    int segament = 20;
    float duration = 2;
    engine::Ref<engine::Transform> point1, point2, point3;
    engine::Ref<engine::Transform> moveObject;
    std::vector<engine::Vector3> path;  // the last flight's points

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Update() override;

private:
    std::string paths_[4];  // point1, point2, point3, moveObject
};
