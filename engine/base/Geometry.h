#pragma once

#include <cmath>
#include <string_view>

namespace engine {

// A point or vector in points (design units). Origin bottom-left, y up, unless a comment says otherwise.
struct Point {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Point() = default;
    constexpr Point(float x_, float y_) : x(x_), y(y_) {}

    constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator-() const { return {-x, -y}; }
    constexpr Point operator*(float s) const { return {x * s, y * s}; }
    constexpr Point operator/(float s) const { return {x / s, y / s}; }
    Point& operator+=(Point o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Point& operator-=(Point o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Point& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Point&) const = default;

    [[nodiscard]] float length() const { return std::sqrt(x * x + y * y); }
    [[nodiscard]] constexpr float lengthSquared() const { return x * x + y * y; }
    [[nodiscard]] float distanceTo(Point o) const { return (*this - o).length(); }
    [[nodiscard]] constexpr float dot(Point o) const { return x * o.x + y * o.y; }
    [[nodiscard]] constexpr float cross(Point o) const { return x * o.y - y * o.x; }
    // Unit vector in the same direction; the zero vector stays zero.
    [[nodiscard]] Point normalized() const {
        float len = length();
        return len > 0.0f ? Point{x / len, y / len} : Point{};
    }
    // Angle of the vector in radians, counter-clockwise from +x.
    [[nodiscard]] float angleRadians() const { return std::atan2(y, x); }
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
};

// Axis-aligned rectangle; origin is the lower-left corner.
struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    [[nodiscard]] constexpr float minX() const { return origin.x; }
    [[nodiscard]] constexpr float minY() const { return origin.y; }
    [[nodiscard]] constexpr float maxX() const { return origin.x + size.width; }
    [[nodiscard]] constexpr float maxY() const { return origin.y + size.height; }
    [[nodiscard]] constexpr float midX() const { return origin.x + size.width * 0.5f; }
    [[nodiscard]] constexpr float midY() const { return origin.y + size.height * 0.5f; }
    [[nodiscard]] constexpr Point center() const { return {midX(), midY()}; }
    // Edges count as inside.
    [[nodiscard]] constexpr bool contains(Point p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    [[nodiscard]] constexpr bool intersects(const Rect& o) const {
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    // Smallest rectangle holding both; an empty rectangle (zero size at the origin) is ignored.
    [[nodiscard]] Rect unionWith(const Rect& o) const;
};

// 2D affine transform mapping (x, y) to (a x + c y + tx, b x + d y + ty).
struct Transform2D {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static constexpr Transform2D identity() { return {}; }
    static Transform2D translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

    [[nodiscard]] constexpr Point apply(Point p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // this ∘ inner: first inner, then this.
    [[nodiscard]] constexpr Transform2D operator*(const Transform2D& inner) const {
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    [[nodiscard]] Transform2D inverted() const;
    // Bounding box of a transformed rectangle.
    [[nodiscard]] Rect applyToRect(const Rect& r) const;
    bool operator==(const Transform2D&) const = default;
};

// Colour with 8-bit channels. Alpha 255 is opaque.
struct Color {
    unsigned char r = 255, g = 255, b = 255, a = 255;

    constexpr Color() = default;
    constexpr Color(unsigned char r_, unsigned char g_, unsigned char b_, unsigned char a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color white() { return {255, 255, 255, 255}; }
    static constexpr Color black() { return {0, 0, 0, 255}; }
    static constexpr Color red() { return {255, 0, 0, 255}; }
    static constexpr Color green() { return {0, 255, 0, 255}; }
    static constexpr Color blue() { return {0, 0, 255, 255}; }
    static constexpr Color transparent() { return {0, 0, 0, 0}; }
};

// Colour with float channels in 0..1.
struct ColorF {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr ColorF() = default;
    constexpr ColorF(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    explicit constexpr ColorF(Color c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    [[nodiscard]] Color toBytes() const;
    constexpr bool operator==(const ColorF&) const = default;
};

constexpr float kPi = 3.14159265358979323846f;
constexpr float degreesToRadians(float degrees) {
    return degrees * kPi / 180.0f;
}
constexpr float radiansToDegrees(float radians) {
    return radians * 180.0f / kPi;
}

// Parses "{x,y}" (spaces allowed). Malformed text (also a number that is not finite) gives the zero point
// and a log line.
Point parsePoint(std::string_view text);
// Parses "{w,h}" like a point.
Size parseSize(std::string_view text);
// Parses "{{x,y},{w,h}}". Malformed text gives the zero rectangle and a log line.
Rect parseRect(std::string_view text);

}  // namespace engine
