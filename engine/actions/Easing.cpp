/*
 * Computes eased fractions from one In formula per curve. easeValue() derives Out and InOut by
 * mirroring that formula, so a new curve needs only its In form and, if it takes a parameter, a
 * default.
 */
#include "engine/actions/Easing.h"

#include <cmath>

#include "engine/base/Geometry.h"

namespace engine {

namespace {

// Four parabolas of equal steepness that meet at 1. As k is 2.75 squared, the first reaches 1 at t
// = 1/2.75; the later ones dip to 0.75, 0.9375 and 0.984375, each bounce a quarter as deep as the
// one before.
float bounceOut(float t) {
    constexpr float k = 7.5625f;
    if (t < 1.0f / 2.75f)
        return k * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

// The In form of each curve; Out and InOut are built from it, except where the closed form is clearer.
float easeIn(EaseCurve curve, float t, float p) {
    switch (curve) {
        case EaseCurve::Power:
            // pow() of a negative base with a fractional rate is NaN, so the sign is put back
            // afterwards: t = -0.5 at rate 2 gives -0.25.
            return std::pow(std::fabs(t), p) * (t < 0.0f ? -1.0f : 1.0f);
        case EaseCurve::Sine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case EaseCurve::Exponential:
            // The formula alone gives 1/1024 at t = 0, so the ends are pinned.
            return t <= 0.0f ? 0.0f : (t >= 1.0f ? 1.0f : std::exp2(10.0f * (t - 1.0f)));
        case EaseCurve::Back:
            // Negative while t is below p / (p + 1), about 0.63 for the default.
            return t * t * ((p + 1.0f) * t - p);
        case EaseCurve::Bounce:
            return 1.0f - bounceOut(1.0f - t);
        case EaseCurve::Elastic: {
            if (t <= 0.0f || t >= 1.0f)
                return t <= 0.0f ? 0.0f : 1.0f;
            // A quarter-period shift makes the sine -1 at u = 0, so the curve arrives at 1.
            const float s = p / 4.0f;
            const float u = t - 1.0f;
            return -std::exp2(10.0f * u) * std::sin((u - s) * 2.0f * kPi / p);
        }
    }
    return t;
}

}  // namespace

float defaultEaseParameter(EaseCurve curve) {
    switch (curve) {
        case EaseCurve::Power:
            return 2.0f;
        case EaseCurve::Back:
            return 1.70158f;
        case EaseCurve::Elastic:
            return 0.3f;
        default:
            return 0.0f;
    }
}

float easeValue(EaseCurve curve, EaseMode mode, float t, float parameter) {
    switch (mode) {
        case EaseMode::In:
            return easeIn(curve, t, parameter);
        case EaseMode::Out:
            return 1.0f - easeIn(curve, 1.0f - t, parameter);
        case EaseMode::InOut:
            if (t < 0.5f)
                return 0.5f * easeIn(curve, 2.0f * t, parameter);
            // The second half is the first turned about (0.5, 0.5). Power at rate 2 and t = 0.75
            // takes easeIn(0.5) = 0.25 and returns 0.875.
            return 1.0f - 0.5f * easeIn(curve, 2.0f - 2.0f * t, parameter);
    }
    return t;
}

}  // namespace engine
