/*
 * Converts hex colour text to channels in 0..1 and derives lighter, darker and blended colours as
 * new values.
 */
#include "Color.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Gives -1 for a character that is not a hex digit, which parse uses to reject the text.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
}  // namespace

Color Color::parse(const std::string& text, bool* ok) {
    const bool shapeOk = (text.size() == 7 || text.size() == 9) && text[0] == '#';
    int v[4] = {0, 0, 0, 255};
    bool good = shapeOk;
    // Each step reads two digits after the '#': "#ff8000" gives 255, 128, 0, and alpha keeps its
    // preset 255.
    for (size_t i = 0; good && i + 1 < text.size(); i += 2) {
        const int hi = hexDigit(text[i + 1]);
        const int lo = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
        if (hi < 0 || lo < 0) {
            good = false;
            break;
        }
        v[i / 2] = hi * 16 + lo;
    }
    if (ok)
        *ok = good;
    if (!good)
        return {1, 0, 1, 1};
    return {v[0] / 255.0, v[1] / 255.0, v[2] / 255.0, v[3] / 255.0};
}

Color Color::lighter(double amount) const {
    return {r + (1 - r) * amount, g + (1 - g) * amount, b + (1 - b) * amount, a};
}

// Blue gets up to 0.06 back, hence the cap at 1: b 0.5 with amount 0.5 gives 0.28.
Color Color::darker(double amount) const {
    const double k = 1 - amount;
    return {r * k, g * k, std::min(1.0, b * k + 0.06 * amount), a};
}

Color Color::mix(const Color& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}
