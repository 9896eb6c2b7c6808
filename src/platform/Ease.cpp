/*
 * Maps progress to an eased fraction, pinning both ends to exactly 0 and 1 before a curve is
 * chosen.
 */
#include "platform/Ease.h"

#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979f;

float OutBack(float t) {
    // Working back from the end gives 0 at t = 0 and 1 at t = 1; halfway it is already past the
    // end, at about 1.088.
    const float v = t - 1.0f;
    return v * v * (2.70158f * v + 1.70158f) + 1.0f;
}
float OutExpo(float t) { return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t); }
}  // namespace

float Evaluate(Ease ease, float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::EaseOutBack: return OutBack(t);
        case Ease::EaseOutExpo: return OutExpo(t);
        case Ease::EaseInQuad: return t * t;
        case Ease::EaseOutQuad: return t * (2.0f - t);
        // Both halves give 0.5 at t = 0.5, so the curve has no jump.
        case Ease::EaseInOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::EaseInOutSine: return 0.5f * (1.0f - std::cos(kPi * t));
        case Ease::EaseOutSine: return std::sin(t * kPi * 0.5f);
    }
    return t;
}
