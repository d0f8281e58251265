/*
 * Joins rectangles, inverts and applies transforms, rounds colours to bytes and reads geometry
 * from text. The three public parsers share parseShape, which walks the text against a small
 * pattern and fills the caller's float array. Each parser then builds its type from that array, or
 * logs the text and returns a zero value.
 */
#include "engine/base/Geometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/base/Log.h"

namespace engine {

Rect Rect::unionWith(const Rect& o) const {
    // Only zero size at exactly (0,0) counts as empty. A zero-size rectangle at (5,5) still
    // stretches the union: joined with {0,0,2,2} it gives {0,0,5,5}.
    const bool selfEmpty = size.width == 0.0f && size.height == 0.0f && origin == Point{};
    const bool otherEmpty = o.size.width == 0.0f && o.size.height == 0.0f && o.origin == Point{};
    if (selfEmpty)
        return o;
    if (otherEmpty)
        return *this;
    float x0 = std::min(minX(), o.minX());
    float y0 = std::min(minY(), o.minY());
    float x1 = std::max(maxX(), o.maxX());
    float y1 = std::max(maxY(), o.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

Transform2D Transform2D::inverted() const {
    float det = a * d - b * c;
    // A zero determinant means the plane collapses to a line or point, so no inverse exists and
    // the identity stands in for it.
    if (det == 0.0f)
        return identity();
    float inv = 1.0f / det;
    Transform2D r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // The translation is undone through the inverted matrix: scale 2 with tx 10 has det 4, so r.a
    // is 0.5 and r.tx is (0 - 2 * 10) * 0.25 = -5.
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

Rect Transform2D::applyToRect(const Rect& r) const {
    Point p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                  apply({r.maxX(), r.maxY()})};
    // Rotation or a negative scale can make any corner the extreme one, so all four are compared.
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Point& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Color ColorF::toBytes() const {
    auto channel = [](float v) {
        v = std::clamp(v, 0.0f, 1.0f);
        // Adding 0.5 before the cut rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives
        // 255.5, cut to 255.
        return static_cast<unsigned char>(v * 255.0f + 0.5f);
    };
    return {channel(r), channel(g), channel(b), channel(a)};
}

namespace {

// Reads the numbers of a brace expression in order; false when the text is not of the given shape.
// `shape` uses 'n' for a number and the literal braces and commas of the expected text.
bool parseShape(std::string_view text, std::string_view shape, float* out) {
    std::size_t i = 0;
    int n = 0;
    auto skipSpace = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
    };
    for (char expected : shape) {
        skipSpace();
        if (expected == 'n') {
            const char* begin = text.data() + i;
            const char* end = text.data() + text.size();
            float value = 0.0f;
            // from_chars skips no leading spaces, hence skipSpace before it, and it stops at
            // `end`, so the view needs no terminating zero.
            auto [ptr, ec] = std::from_chars(begin, end, value);
            // "nan" and "inf" read as numbers but place nothing anywhere.
            if (ec != std::errc() || ptr == begin || !std::isfinite(value))
                return false;
            i += static_cast<std::size_t>(ptr - begin);
            out[n++] = value;
        } else {
            if (i >= text.size() || text[i] != expected)
                return false;
            ++i;
        }
    }
    skipSpace();
    // Leftover text is an error: "{1,2} " passes, "{1,2}x" does not.
    return i == text.size();
}

}  // namespace

Point parsePoint(std::string_view text) {
    float v[2];
    if (!parseShape(text, "{n,n}", v)) {
        ENGINE_LOG_WARN("geometry", "malformed point text \"%.*s\"", static_cast<int>(text.size()),
                        text.data());
        return {};
    }
    return {v[0], v[1]};
}

Size parseSize(std::string_view text) {
    float v[2];
    if (!parseShape(text, "{n,n}", v)) {
        ENGINE_LOG_WARN("geometry", "malformed size text \"%.*s\"", static_cast<int>(text.size()),
                        text.data());
        return {};
    }
    return {v[0], v[1]};
}

Rect parseRect(std::string_view text) {
    float v[4];
    if (!parseShape(text, "{{n,n},{n,n}}", v)) {
        ENGINE_LOG_WARN("geometry", "malformed rectangle text \"%.*s\"", static_cast<int>(text.size()),
                        text.data());
        return {};
    }
    return {v[0], v[1], v[2], v[3]};
}

}  // namespace engine
