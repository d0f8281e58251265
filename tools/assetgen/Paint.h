#pragma once

#include <cairo.h>

#include "Color.h"

// The house style: flat colours with a soft light from the upper left, and a dark ink outline.
// Every shape function builds a path on the context; `shade` fills it and draws the outline.
struct Style {
    Color ink{0.10, 0.08, 0.12, 1};  // outline colour
    double outline = 2.5;            // outline width, pixels
    double light = 0.22;             // how much the lit side is lightened, 0..1
    double shadow = 0.30;            // how much the far side is darkened, 0..1
};

namespace paint {

// A limb: a tapered capsule from (x0, y0) with radius r0 to (x1, y1) with radius r1.
void capsule(cairo_t* cr, double x0, double y0, double r0, double x1, double y1, double r1);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// A closed polygon through the points (x, y pairs).
void polygon(cairo_t* cr, const double* xy, int count);

// Fills the current path with `base`, lit from the upper left across the path's extents, then strokes it
// with the style's ink. Clears the path.
void shade(cairo_t* cr, const Color& base, const Style& style);
// Same light, no outline (details inside an outlined shape).
void shadeNoInk(cairo_t* cr, const Color& base, const Style& style);
// Flat fill of the current path; clears it.
void flat(cairo_t* cr, const Color& c);
// Stroke of the current path with round joins; clears it.
void stroke(cairo_t* cr, const Color& c, double width);
// A soft radial glow centred at (cx, cy): `c` at the centre fading to transparent at radius r.
void glow(cairo_t* cr, double cx, double cy, double r, const Color& c);

}  // namespace paint
