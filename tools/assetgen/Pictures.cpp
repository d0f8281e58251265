/*
 * Paints small standalone battle pictures in code and returns each as an Image, leaving the
 * writing to the caller. The bar frame and its fill share one pair of size constants, so they
 * change together. Shapes come from the paint functions, with cairo gradients set up directly
 * where the light is not the house style.
 */
#include "Pictures.h"

#include <cmath>

namespace pictures {

namespace {
constexpr int kBarW = 104, kBarH = 14;
}

Image barFrame(const Style& style) {
    Image img(kBarW, kBarH);
    Painter p(img);
    paint::roundRect(p, 1.5, 1.5, kBarW - 3, kBarH - 3, 5);
    paint::flat(p, Color{0.12, 0.10, 0.14, 0.85});
    // The fill above consumed the path, so it is built again for the outline. Centred 1.5 pixels
    // in and 2 wide, the stroke covers 0.5 to 2.5 and stays inside the picture.
    paint::roundRect(p, 1.5, 1.5, kBarW - 3, kBarH - 3, 5);
    paint::stroke(p, style.ink, 2.0);
    return img;
}

Image barFill(const Color& base, bool back) {
    // Sized to sit inside the frame with one pixel of the frame showing all round.
    const int w = kBarW - 6, h = kBarH - 6;
    // The fill comes out at 98 by 8 pixels for the 104 by 14 frame.
    Image img(w, h);
    Painter p(img);
    // The back layer uses a paler tone of the same base and gets no highlight, which sets it apart
    // from the front layer.
    const Color c = back ? base.lighter(0.55) : base;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    const Color top = c.lighter(0.35), bottom = c.darker(0.25);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 0.45, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    paint::roundRect(p, 0, 0, w, h, 3);
    cairo_set_source(p, g);
    cairo_fill(p);
    cairo_pattern_destroy(g);
    if (!back) {
        paint::roundRect(p, 2, 1, w - 4, 2, 1);
        paint::flat(p, Color{1, 1, 1, 0.45});
    }
    return img;
}

Image coin(const Style& style, int size) {
    Image img(size, size);
    Painter p(img);
    // The radius leaves room for the outline: size 40 with a 2.5 outline gives r = 17.5, and the
    // stroke's outer edge reaches 18.75 of the 20 available. The face, hole and glint are
    // fractions of r and scale with the coin.
    const double c = size / 2.0, r = size / 2.0 - style.outline;
    const Color gold = Color::parse("#f2b632");
    // Rim, then face, then an embossed square hole and a glint.
    paint::ellipse(p, c, c, r, r);
    paint::shade(p, gold.darker(0.15), style);
    paint::ellipse(p, c - 0.5, c - 0.5, r * 0.74, r * 0.74);
    paint::shadeNoInk(p, gold.lighter(0.15), style);
    const double s = r * 0.26;
    paint::roundRect(p, c - s, c - s, 2 * s, 2 * s, 1.5);
    paint::flat(p, gold.darker(0.5));
    paint::ellipse(p, c - r * 0.4, c - r * 0.45, r * 0.18, r * 0.11);
    paint::flat(p, Color{1, 1, 0.9, 0.85});
    return img;
}

Image streak() {
    const int w = 40, h = 128;
    Image img(w, h);
    Painter p(img);
    // The gradient runs across the width only: transparent at both sides, opaque in the middle,
    // the same at every height.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 0.95, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_rectangle(p, 0, 0, w, h);
    cairo_set_source(p, g);
    cairo_fill(p);
    cairo_pattern_destroy(g);
    return img;
}

}  // namespace pictures
