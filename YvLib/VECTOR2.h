#pragma once

#include <cmath>

// Plain two-float vector used by the box geometry. Kept apart from engine::Point so that the overlap
// arithmetic stays a handful of inline float operations with no engine type in between.
struct VECTOR2 {
    float x = 0.0f;
    float y = 0.0f;
};

// Each helper writes its result through the first argument.

inline void Vec2Sub(VECTOR2& out, const VECTOR2& a, const VECTOR2& b) {
    out.x = a.x - b.x;
    out.y = a.y - b.y;
}

inline void Vec2Div(VECTOR2& out, const VECTOR2& a, float s) {
    out.x = a.x / s;
    out.y = a.y / s;
}

inline void Vec2Dot(float& out, const VECTOR2& a, const VECTOR2& b) {
    out = a.x * b.x + a.y * b.y;
}

// Square root of the float sum of squares taken in double precision, then rounded to float (which gives
// the same bits as a float square root).
inline void Vec2Length(float& out, const VECTOR2& a) {
    out = static_cast<float>(std::sqrt(static_cast<double>(a.x * a.x + a.y * a.y)));
}

// a divided by its length. A zero vector gives NaN components: callers that may meet one check the length
// first (YvOBB does).
inline void Vec2Normalize(VECTOR2& out, const VECTOR2& a) {
    float length = 0.0f;
    Vec2Length(length, a);
    Vec2Div(out, a, length);
}
