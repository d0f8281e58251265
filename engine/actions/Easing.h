#pragma once

namespace engine {

// Shapes of easing curves. Each maps the elapsed fraction t in 0..1 to an eased fraction with f(0) = 0
// and f(1) = 1; Back and Elastic leave 0..1 on the way.
enum class EaseCurve {
    Power,        // t^rate; parameter: rate > 0, default 2
    Sine,         // quarter sine wave; no parameter
    Exponential,  // 2^(10 (t - 1)); no parameter
    Back,         // pulls back before going; parameter: overshoot, default 1.70158 (10% back)
    Bounce,       // bounces off the end like a dropped ball; no parameter
    Elastic,      // springs past the end and settles; parameter: period in fractions of the duration,
                  // > 0, default 0.3 (smaller periods oscillate faster)
};

// In: the curve as written (slow start). Out: mirrored (slow end). InOut: In on the first half, Out on the
// second.
enum class EaseMode { In, Out, InOut };

[[nodiscard]] float defaultEaseParameter(EaseCurve curve);
// The eased fraction of t (not clamped: t outside 0..1 is passed through the formulas).
[[nodiscard]] float easeValue(EaseCurve curve, EaseMode mode, float t, float parameter);

}  // namespace engine
