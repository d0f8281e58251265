/*
 * Computes easing curves from closed formulas and translates them to and from their file names
 * through one constant table. ease() settles both ends before its switch, so the formulas only see
 * fractions strictly between 0 and 1. Nothing is stored between calls.
 */
#include "engine/armature/Tween.h"

#include <array>
#include <cmath>
#include <utility>

#include "engine/base/Geometry.h"

namespace engine {

namespace {

// Read in both directions, by fromName() and name(). A new TweenType needs a row here and a larger
// array size, or its name is rejected on reading and written as "linear".
constexpr std::array<std::pair<std::string_view, TweenType>, 16> kNames{{
    {"linear", TweenType::Linear},
    {"step", TweenType::Step},
    {"sineIn", TweenType::SineIn},
    {"sineOut", TweenType::SineOut},
    {"sineInOut", TweenType::SineInOut},
    {"quadIn", TweenType::QuadIn},
    {"quadOut", TweenType::QuadOut},
    {"quadInOut", TweenType::QuadInOut},
    {"cubicIn", TweenType::CubicIn},
    {"cubicOut", TweenType::CubicOut},
    {"cubicInOut", TweenType::CubicInOut},
    {"backIn", TweenType::BackIn},
    {"backOut", TweenType::BackOut},
    {"backInOut", TweenType::BackInOut},
    {"bounceOut", TweenType::BounceOut},
    {"elasticOut", TweenType::ElasticOut},
}};

// Overshoot of the back curves (about 10 %).
constexpr float kBack = 1.70158f;

// Four parabolas joined where each reaches 1. Since n equals d squared, the first lands on 1 at t
// = 1/d; the second dips to 0.75 at 1.5/d and is back at 0.25 + 0.75 = 1 at 2/d. Changing one
// constant alone breaks the joins.
float bounceOut(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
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

}  // namespace

// The early returns make the ends exact: the elastic formula by itself would give about 1.0005 at
// 1.
float Tween::ease(TweenType type, float t) {
    if (!(t > 0.0f))
        return 0.0f;  // also NaN
    if (t >= 1.0f)
        return 1.0f;
    switch (type) {
        case TweenType::Linear:
            return t;
        case TweenType::Step:
            return 0.0f;
        case TweenType::SineIn:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case TweenType::SineOut:
            return std::sin(t * kPi * 0.5f);
        case TweenType::SineInOut:
            return 0.5f * (1.0f - std::cos(t * kPi));
        case TweenType::QuadIn:
            return t * t;
        case TweenType::QuadOut:
            return t * (2.0f - t);
        case TweenType::QuadInOut:
            // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case TweenType::CubicIn:
            return t * t * t;
        case TweenType::CubicOut: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case TweenType::CubicInOut: {
            if (t < 0.5f)
                return 4.0f * t * t * t;
            float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case TweenType::BackIn:
            // Negative until t reaches about 0.63; at 0.5 it gives about -0.088.
            return t * t * ((kBack + 1.0f) * t - kBack);
        // BackIn mirrored, 1 - BackIn(1 - t), so 0.5 gives about 1.088.
        case TweenType::BackOut: {
            float u = t - 1.0f;
            return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
        }
        case TweenType::BackInOut: {
            // Each half is drawn at half height, which would halve the overshoot too. The larger
            // factor doubles it to about 20 % first, so about 10 % remains.
            constexpr float s = kBack * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f)
                return 0.5f * (u * u * ((s + 1.0f) * u - s));
            u -= 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case TweenType::BounceOut:
            return bounceOut(t);
        case TweenType::ElasticOut: {
            constexpr float period = 0.3f;
            return std::pow(2.0f, -10.0f * t) * std::sin((t - period / 4.0f) * (2.0f * kPi) / period) + 1.0f;
        }
    }
    // Reached only by a value that is none of the enumerators; it is treated as linear.
    return t;
}

std::optional<TweenType> Tween::fromName(std::string_view name) {
    for (const auto& [text, type] : kNames) {
        if (text == name)
            return type;
    }
    return std::nullopt;
}

const char* Tween::name(TweenType type) {
    for (const auto& [text, t] : kNames) {
        // data() can serve as a C string because every name in the table is a whole string
        // literal.
        if (t == type)
            return text.data();
    }
    return "linear";
}

}  // namespace engine
