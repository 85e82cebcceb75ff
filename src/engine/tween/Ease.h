#pragma once
// Easing curves: the usual families (sine, quad, cubic, quart, quint, expo, circ, elastic, back,
// bounce) in their in, out and in-out forms, taking 0..1 to 0..1 (elastic and back overshoot).
#include <functional>
#include <string>

namespace engine {

enum class Ease {
    Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc, InElastic, OutElastic, InOutElastic, InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce
};

float EaseValue(Ease ease, float t, float overshoot = 1.70158f);
// By name ("OutQuad"); Linear and false when unknown.
bool EaseFromName(const std::string& name, Ease& out);

} // namespace engine
