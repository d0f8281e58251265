// Drawing helpers for the interface pictures: one flat style with soft gradients, a glossy highlight and dark
// outlines, on cairo image surfaces (y down, origin top-left, units = pixels).
#pragma once

#include <cairo.h>

#include <string>

namespace uigen {

struct Rgb {
    double r = 1, g = 1, b = 1, a = 1;

    static Rgb hex(const std::string& text);         // "#rrggbb" or "#rrggbbaa"; white when malformed
    [[nodiscard]] Rgb lighter(double amount) const;  // towards white, 0..1
    [[nodiscard]] Rgb darker(double amount) const;   // towards black, 0..1
    [[nodiscard]] Rgb grey() const;                  // same lightness, no colour
    [[nodiscard]] Rgb alpha(double a2) const { return {r, g, b, a2}; }
};

inline const Rgb kInk{0.10, 0.07, 0.05, 1.0};   // outlines
inline const Rgb kGold{0.91, 0.71, 0.30, 1.0};  // rims and borders
inline const Rgb kNavy{0.13, 0.18, 0.29, 1.0};  // panel body

class Painter {
  public:
    explicit Painter(cairo_t* cr) : cr_(cr) {}
    [[nodiscard]] cairo_t* cr() const { return cr_; }

    void set(const Rgb& c) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a); }
    void roundRect(double x, double y, double w, double h, double r);
    void circle(double cx, double cy, double radius);
    // Fills the current path with a vertical gradient from `top` at y0 to `bottom` at y1 (keeps the path).
    void fillVertical(const Rgb& top, const Rgb& bottom, double y0, double y1);
    void fillRadial(const Rgb& inner, const Rgb& outer, double cx, double cy, double r0, double r1);
    void strokeKeep(const Rgb& c, double width);
    // White sheen over the upper part of the current path's extents (keeps the path).
    void gloss(double y0, double y1, double strength);

    // A named icon drawn into the square of side `size` centred on (cx, cy); false for an unknown name.
    bool glyph(const std::string& name, double cx, double cy, double size, const Rgb& color);

  private:
    cairo_t* cr_;
};

}  // namespace uigen
