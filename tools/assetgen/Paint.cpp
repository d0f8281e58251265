/*
 * Builds cairo paths for basic shapes and paints them with the house light and ink. A caller first
 * adds a shape to the current path, then calls one painting function, which consumes that path;
 * painting the same shape twice means building it twice. glow is the exception: it makes and fills
 * its own circle.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace paint {

void capsule(cairo_t* cr, double x0, double y0, double r0, double x1, double y1, double r1) {
    const double dx = x1 - x0, dy = y1 - y0;
    const double len = std::sqrt(dx * dx + dy * dy);
    // With both ends at one point there is no direction to follow, so the larger circle stands for
    // the limb.
    if (len < 1e-6) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x0, y0, std::max(r0, r1), 0, 2 * M_PI);
        cairo_close_path(cr);
        return;
    }
    const double a = std::atan2(dy, dx);
    // Tangent angle offset for circles of different radii.
    const double s = std::asin(std::clamp((r0 - r1) / len, -1.0, 1.0));
    // cairo_arc joins its start to the current point with a straight line, which gives the limb's
    // two sides. Equal radii make s zero and both arcs half circles.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1, y1, r1, a - M_PI / 2 - s, a + M_PI / 2 + s);
    cairo_arc(cr, x0, y0, r0, a + M_PI / 2 + s, a + 3 * M_PI / 2 - s);
    cairo_close_path(cr);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // The radius is held to half the shorter side, so the corner arcs can't overlap: a 96 by 96
    // box asked for radius 50 gets 48 and becomes a circle.
    const double r = std::min(radius, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale would put the cairo context into an error state, so an empty ellipse adds
    // nothing to the path.
    if (rx <= 0 || ry <= 0)
        return;
    // The path keeps its shape after the restore, while the scale is gone, so a later outline has
    // the same width all round.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void polygon(cairo_t* cr, const double* xy, int count) {
    if (count < 2)
        return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, xy[0], xy[1]);
    for (int i = 1; i < count; ++i)
        cairo_line_to(cr, xy[2 * i], xy[2 * i + 1]);
    cairo_close_path(cr);
}

namespace {
void setSource(cairo_t* cr, const Color& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void lightFill(cairo_t* cr, const Color& base, const Style& style) {
    double x0, y0, x1, y1;
    // The light runs along the diagonal of the path's bounding box, so it depends on the whole
    // current path, including shapes added earlier.
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    const Color lit = base.lighter(style.light);
    const Color dark = base.darker(style.shadow);
    cairo_pattern_add_color_stop_rgba(p, 0.0, lit.r, lit.g, lit.b, lit.a);
    cairo_pattern_add_color_stop_rgba(p, 0.45, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 1.0, dark.r, dark.g, dark.b, dark.a);
    cairo_set_source(cr, p);
    // The path is kept because shade still has to stroke it; the other caller, shadeNoInk, clears
    // it itself.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}
}  // namespace

void shade(cairo_t* cr, const Color& base, const Style& style) {
    lightFill(cr, base, style);
    // The ink goes on last and is centred on the path, so half its width covers the edge of the
    // fill.
    setSource(cr, style.ink);
    cairo_set_line_width(cr, style.outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void shadeNoInk(cairo_t* cr, const Color& base, const Style& style) {
    lightFill(cr, base, style);
    cairo_new_path(cr);
}

void flat(cairo_t* cr, const Color& c) {
    setSource(cr, c);
    cairo_fill(cr);
}

void stroke(cairo_t* cr, const Color& c, double width) {
    setSource(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void glow(cairo_t* cr, double cx, double cy, double r, const Color& c) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0.0, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 0.4, c.r, c.g, c.b, c.a * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1.0, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    // Drops a path left over from the caller, which would otherwise be filled with the glow too.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace paint
