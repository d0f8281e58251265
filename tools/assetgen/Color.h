#pragma once

#include <string>

// A colour with straight (not premultiplied) channels in 0..1.
struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    // "#rrggbb" or "#rrggbbaa"; anything else gives opaque magenta and sets *ok to false.
    static Color parse(const std::string& text, bool* ok = nullptr);

    // Towards white (amount 0..1).
    [[nodiscard]] Color lighter(double amount) const;
    // Towards black (amount 0..1), with a slight shift to blue so shadows read cool, not muddy.
    [[nodiscard]] Color darker(double amount) const;
    [[nodiscard]] Color mix(const Color& other, double t) const;
    [[nodiscard]] Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
};
