#include "YvLib/YvOBB.h"

#include <cfloat>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/base/Log.h"

namespace {

// Axis of the edge from corner i to corner i + 1, or false when the edge has no finite, non-zero length.
inline bool edgeAxis(const VECTOR2* vertex, int i, VECTOR2& axis) {
    VECTOR2 edge;
    Vec2Sub(edge, vertex[i], vertex[(i + 1) & 3]);
    float length = 0.0f;
    Vec2Length(length, edge);
    // Written so that NaN fails too.
    if (!(length > 0.0f) || !(length <= FLT_MAX)) {
        axis = VECTOR2{};
        return false;
    }
    VECTOR2 unit;
    Vec2Div(unit, edge, length);
    axis.x = -unit.y;
    axis.y = unit.x;
    return true;
}

#if defined(__SSE2__)

// The four axes of one box tested at once, four lanes wide. Every lane performs the same float
// operations as the scalar description (subtract, square and add, square root, divide, multiply and add
// for each projection), so the answers are bit for bit those of edgeAxis and a corner-by-corner scan:
// the float square root equals the double one rounded to float.
//
// True when an axis of `axesOf` separates the boxes, or when `axesOf` has an unusable edge.
inline bool separatedOnAxesOf(const VECTOR2* axesOf, const VECTOR2* other) {
    const __m128 a01 = _mm_loadu_ps(&axesOf[0].x);  // x0 y0 x1 y1
    const __m128 a23 = _mm_loadu_ps(&axesOf[2].x);  // x2 y2 x3 y3
    const __m128 ax = _mm_shuffle_ps(a01, a23, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 ay = _mm_shuffle_ps(a01, a23, _MM_SHUFFLE(3, 1, 3, 1));
    const __m128 ex = _mm_sub_ps(ax, _mm_shuffle_ps(ax, ax, _MM_SHUFFLE(0, 3, 2, 1)));
    const __m128 ey = _mm_sub_ps(ay, _mm_shuffle_ps(ay, ay, _MM_SHUFFLE(0, 3, 2, 1)));
    const __m128 length = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey)));
    const __m128 usable =
        _mm_and_ps(_mm_cmpgt_ps(length, _mm_setzero_ps()), _mm_cmple_ps(length, _mm_set1_ps(FLT_MAX)));
    if (_mm_movemask_ps(usable) != 0xF)
        return true;
    const __m128 nx = _mm_sub_ps(_mm_setzero_ps(), _mm_div_ps(ey, length));
    const __m128 ny = _mm_div_ps(ex, length);

    auto dot = [&](const VECTOR2& corner) {
        return _mm_add_ps(_mm_mul_ps(_mm_set1_ps(corner.x), nx), _mm_mul_ps(_mm_set1_ps(corner.y), ny));
    };
    const __m128 a0 = dot(axesOf[0]), a1 = dot(axesOf[1]), a2 = dot(axesOf[2]), a3 = dot(axesOf[3]);
    const __m128 b0 = dot(other[0]), b1 = dot(other[1]), b2 = dot(other[2]), b3 = dot(other[3]);
    const __m128 minA = _mm_min_ps(_mm_min_ps(a0, a1), _mm_min_ps(a2, a3));
    const __m128 maxA = _mm_max_ps(_mm_max_ps(a0, a1), _mm_max_ps(a2, a3));
    const __m128 minB = _mm_min_ps(_mm_min_ps(b0, b1), _mm_min_ps(b2, b3));
    const __m128 maxB = _mm_max_ps(_mm_max_ps(b0, b1), _mm_max_ps(b2, b3));
    // "not <=" and "not >=" are true for NaN, so a corner that is not finite never reads as overlap.
    const __m128 apart = _mm_or_ps(_mm_cmpnle_ps(minA, maxB), _mm_cmpnge_ps(maxA, minB));
    return _mm_movemask_ps(apart) != 0;
}

#else

inline void project(const VECTOR2* vertex, const VECTOR2& axis, float& min, float& max) {
    float d = 0.0f;
    Vec2Dot(d, vertex[0], axis);
    min = max = d;
    for (int i = 1; i < 4; ++i) {
        Vec2Dot(d, vertex[i], axis);
        max = d > max ? d : max;
        min = d < min ? d : min;
    }
}

inline bool separatedOnAxesOf(const VECTOR2* axesOf, const VECTOR2* other) {
    for (int i = 0; i < 4; ++i) {
        VECTOR2 axis;
        if (!edgeAxis(axesOf, i, axis))
            return true;
        float minA, maxA, minB, maxB;
        project(axesOf, axis, minA, maxA);
        project(other, axis, minB, maxB);
        if (!(minA <= maxB) || !(maxA >= minB))
            return true;
    }
    return false;
}

#endif

}  // namespace

void YvOBB::setVertex(int index, float x, float y) {
    if (index < 0 || index > 3) {
        engine::logAssert(
            "YvLib/YvOBB: void YvOBB::setVertex(int, float, float): The index must be from 0 to 3");
        return;
    }
    vertex_[index].x = x;
    vertex_[index].y = y;
}

bool YvOBB::getAxies(VECTOR2 axies[4]) const {
    bool usable = true;
    for (int i = 0; i < 4; ++i)
        usable = edgeAxis(vertex_, i, axies[i]) && usable;
    return usable;
}

YvProjection YvOBB::getYvProjection(const VECTOR2& axis) const {
    float d = 0.0f;
    Vec2Dot(d, vertex_[0], axis);
    float min = d, max = d;
    for (int i = 1; i < 4; ++i) {
        Vec2Dot(d, vertex_[i], axis);
        if (d > max)
            max = d;
        else if (d < min)
            min = d;
    }
    return {min, max};
}

bool YvOBB::isCollidWithYvOBB(const YvOBB& other) const {
    // This box's four axes first; the other box's are computed only when those do not separate. The
    // answer is the same as computing all eight first.
    if (separatedOnAxesOf(vertex_, other.vertex_))
        return false;
    return !separatedOnAxesOf(other.vertex_, vertex_);
}
