/*
 * Maps progress to an eased value and finds a curve by its name. EaseValue settles both ends
 * first, so the formulas see just the open range between 0 and 1. The bounce forms are all built
 * from OutBounce. EaseFromName depends on its name table having the same order as the enum.
 */
#include "engine/tween/Ease.h"

#include "engine/Math.h"

#include <cmath>
#include <string>

namespace engine {
namespace {
// Four parabolas of equal steepness that meet at 1. The first reaches 1 at t = 1/2.75; the later
// ones dip to 0.75, 0.9375 and 0.984375, so each bounce is a quarter as deep as the one before.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
} // namespace

float EaseValue(Ease e, float t, float s) {
    constexpr float PI = Mathf::PI;
    // Gives exact ends where a formula would miss them: InExpo at 0 would yield 2^-10, about
    // 0.001. It also keeps the square roots below from negative arguments.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (e) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * PI / 2);
    case Ease::OutSine: return std::sin(t * PI / 2);
    case Ease::InOutSine: return -(std::cos(PI * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // The in-out forms run the in curve to 0.5 and its mirror image from there: 0.25 gives 0.125
    // and 0.75 gives 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
    case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo: return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
        return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
    // The sine's shift puts it at -1 when t reaches 1, so the curve arrives at 1 without a jump.
    case Ease::InElastic: return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * PI / 3));
    case Ease::OutElastic: return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * PI / 3)) + 1;
    case Ease::InOutElastic: {
        const float c = 2 * PI / 4.5f;
        return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                        : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c)) / 2 + 1;
    }
    // s sets how far the curve backs away first: with the default, t = 0.5 gives about -0.088;
    // with s = 0 this is plain InCubic.
    case Ease::InBack: return (s + 1) * t * t * t - s * t * t;
    case Ease::OutBack: {
        float u = t - 1;
        return 1 + (s + 1) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
        float c = s * 1.525f;
        return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c + 1) * 2 * t - c)) / 2
                        : (std::pow(2 * t - 2, 2.0f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
    }
    // The in form is the out form turned round in both time and value.
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    return t;
}

bool EaseFromName(const std::string& name, Ease& out) {
    static const char* kNames[] = {"Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad",
                                   "InCubic", "OutCubic", "InOutCubic", "InQuart", "OutQuart", "InOutQuart",
                                   "InQuint", "OutQuint", "InOutQuint", "InExpo", "OutExpo", "InOutExpo",
                                   "InCirc", "OutCirc", "InOutCirc", "InElastic", "OutElastic", "InOutElastic",
                                   "InBack", "OutBack", "InOutBack", "InBounce", "OutBounce", "InOutBounce"};
    // InOutBounce must stay the last enumerator, and a new curve needs its name at the same place
    // in the table. Matching is case-sensitive.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i)
        if (name == kNames[i]) {
            out = static_cast<Ease>(i);
            return true;
        }
    out = Ease::Linear;
    return false;
}

} // namespace engine
