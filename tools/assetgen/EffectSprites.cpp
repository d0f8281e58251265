/*
 * Draws one small effect picture from a JSON description. The "kind" field picks a branch, and the
 * other fields set its size, colours and counts. Most branches build a cairo path and then fill it
 * with a gradient or a paint helper, so each path has to be finished before the fill that uses it.
 * Shapes are laid out from the centre and the half size, so they mostly scale with the picture,
 * though some margins and parts are in fixed pixels.
 */
#include "EffectSprites.h"

#include <cmath>

#include "Paint.h"

namespace {

// An absent key takes the fallback, while a malformed colour text becomes magenta.
Color col(const nlohmann::json& d, const char* key, const char* fallback) {
    return Color::parse(d.value(key, std::string(fallback)));
}

// Fills the current path and clears it, so a path must be built before each call. Beyond radius r
// the outer colour simply continues, as cairo pads gradients by default.
void radial(cairo_t* cr, double cx, double cy, double r, const Color& inner, const Color& outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern; this drops ours.
    cairo_pattern_destroy(p);
}

// Walks 2 * points corners, alternating between the tips at r1 and the notches at r0, and leaves
// the path for the caller to fill. The first corner is a tip at angle phase; y grows downwards, so
// -M_PI / 2 points it up. Five points put a corner every 36 degrees.
void starPath(cairo_t* cr, double cx, double cy, int points, double r0, double r1, double phase) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double a = phase + i * M_PI / points;
        const double r = (i % 2 == 0) ? r1 : r0;
        const double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

}  // namespace

// Draws into a local image and moves it to out only at the end, so an unknown kind leaves out
// untouched. Fields of the wrong type throw, and the caller has to catch that.
bool drawEffectSprite(const nlohmann::json& d, Image* out, std::string* error) {
    const std::string kind = d.value("kind", "");
    const int size = d.value("size", 64);
    // "size" gives a square, and "width" or "height" replaces one side of it.
    const int w = d.value("width", size), h = d.value("height", size);
    Image img(w, h);
    Painter p(img);
    cairo_t* cr = p;
    // r is half the shorter side, so shapes built on it fit inside a picture that is not square.
    const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0;
    const Color c = col(d, "color", "#ffffff"), c2 = col(d, "color2", "#ffffff");
    Style style;
    // Only the arrow, knife and ball kinds use this outline; other outlined kinds set their own.
    style.outline = d.value("outline", 2.0);
    if (kind == "spark") {
        paint::glow(cr, cx, cy, r, c.withAlpha(0.7));
        // Notches at 0.12 r against tips at 0.95 r make thin needles rather than a solid star.
        starPath(cr, cx, cy, d.value("points", 4), r * 0.12, r * 0.95, -M_PI / 2);
        radial(cr, cx, cy, r * 0.95, Color{1, 1, 1, 1}, c.withAlpha(0.9));
        paint::ellipse(cr, cx, cy, r * 0.18, r * 0.18);
        paint::flat(cr, Color{1, 1, 1, 1});
    } else if (kind == "burst") {
        const int rays = d.value("points", 12);
        // Odd rays are shorter and turned by 0.12 radians, so the burst looks uneven. At size 64
        // the even tips reach 31.36 and the odd ones 24. All rays gather in one path and are
        // filled together.
        for (int i = 0; i < rays; ++i) {
            const double a = i * 2 * M_PI / rays + (i % 2) * 0.12;
            const double r0 = r * 0.3, r1 = r * ((i % 2) ? 0.75 : 0.98), hw = 0.09;
            cairo_new_sub_path(cr);
            cairo_move_to(cr, cx + std::cos(a - hw) * r0, cy + std::sin(a - hw) * r0);
            cairo_line_to(cr, cx + std::cos(a) * r1, cy + std::sin(a) * r1);
            cairo_line_to(cr, cx + std::cos(a + hw) * r0, cy + std::sin(a + hw) * r0);
            cairo_close_path(cr);
        }
        radial(cr, cx, cy, r, Color{1, 1, 1, 1}, c.withAlpha(0.85));
        paint::glow(cr, cx, cy, r * 0.45, c2);
    } else if (kind == "ring") {
        // Thickness is a share of r: at size 64 the default is 5.12, so the band runs from radius
        // 25.88 to 31.
        const double thick = d.value("thickness", 0.16) * r;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r - 1, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        // The inner circle runs the opposite way, so cairo's default winding rule leaves the
        // middle empty. The new sub-path before it avoids a line joining the two circles.
        cairo_arc_negative(cr, cx, cy, r - 1 - thick, 2 * M_PI, 0);
        // The gradient spans just the band, from clear at the inner edge to white at the outer
        // one.
        cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, r - 1 - thick, cx, cy, r - 1);
        cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0.0);
        cairo_pattern_add_color_stop_rgba(g, 0.6, c.r, c.g, c.b, 0.9);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 1);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    } else if (kind == "slash" || kind == "cross") {
        // A cross is the slash drawn a second time with the opposite tilt.
        const int n = kind == "cross" ? 2 : 1;
        for (int i = 0; i < n; ++i) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, i == 0 ? -0.6 : 0.6);
            cairo_new_sub_path(cr);
            cairo_move_to(cr, -r * 0.95, 0);
            // The upper edge bows out more than the lower one, which gives a thin blade with
            // pointed ends.
            cairo_curve_to(cr, -r * 0.3, -r * 0.2, r * 0.3, -r * 0.2, r * 0.95, 0);
            cairo_curve_to(cr, r * 0.3, r * 0.06, -r * 0.3, r * 0.06, -r * 0.95, 0);
            cairo_close_path(cr);
            // Restoring keeps the path, whose points are already transformed, but puts the
            // coordinates back so that cx, cy in the gradient below mean the picture's centre
            // again.
            cairo_restore(cr);
            radial(cr, cx, cy, r, Color{1, 1, 1, 1}, c.withAlpha(0.5));
        }
        paint::glow(cr, cx, cy, r * 0.5, c.withAlpha(0.6));
    } else if (kind == "puff") {
        const int blobs = d.value("points", 6);
        for (int i = 0; i < blobs; ++i) {
            // Steps of 2.4 radians, about 137 degrees, scatter successive blobs around the centre
            // instead of lining them up. Their radii cycle through 0.32, 0.38 and 0.44 of r.
            const double a = i * 2.4, rr = r * (0.32 + 0.06 * (i % 3));
            const double bx = cx + std::cos(a) * r * 0.42, by = cy + std::sin(a) * r * 0.36;
            paint::ellipse(cr, bx, by, rr, rr * 0.92);
            // The gradient starts up and to the left of the blob, so the puff seems lit from
            // there.
            radial(cr, bx - rr * 0.3, by - rr * 0.3, rr * 1.4, c.lighter(0.3),
                   c.darker(0.25).withAlpha(0.85));
        }
        // One more blob goes over the middle, on top of the ring of others.
        paint::ellipse(cr, cx, cy, r * 0.42, r * 0.4);
        radial(cr, cx - r * 0.1, cy - r * 0.1, r * 0.6, c.lighter(0.35), c.darker(0.2).withAlpha(0.9));
    } else if (kind == "glow") {
        paint::glow(cr, cx, cy, r, c);
    } else if (kind == "shard") {
        // Corners are x, y pairs in the order top, right, bottom, left.
        const double pts[] = {cx, 1.0, cx + r * 0.42, cy, cx, h - 1.0, cx - r * 0.42, cy};
        paint::polygon(cr, pts, 4);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0.9);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    } else if (kind == "chevron") {
        // Three arrow heads pointing right: the walk-on hint.
        for (int i = 0; i < 3; ++i) {
            // The heads start at 8, 38 and 68 percent of the width, and the last one ends at 92.
            const double x0 = w * (0.08 + 0.3 * i), x1 = x0 + w * 0.24;
            // The fourth corner is the notch in the back of the head.
            const double pts[] = {x0, h * 0.12, x1, cy, x0, h * 0.88, x0 + w * 0.1, cy};
            paint::polygon(cr, pts, 4);
            Style s2;
            s2.outline = 3;
            // The colour moves from c through an even blend to c2, left to right.
            paint::shade(cr, c.mix(c2, i / 2.0), s2);
        }
    } else if (kind == "pillar") {
        cairo_rectangle(cr, 0, 0, w, h);
        // The first layer fades across the width, with a near-white core in the middle.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0);
        cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0.95);
        cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_pattern_t* v = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgba(v, 0, c.r, c.g, c.b, 0.0);
        cairo_pattern_add_color_stop_rgba(v, 0.7, c.r, c.g, c.b, 0.5);
        cairo_pattern_add_color_stop_rgba(v, 1, c.r, c.g, c.b, 0.8);
        // DEST_IN keeps the pixels already drawn and multiplies them by the new alpha, so only the
        // alpha of this second gradient counts. The core ends up at 0.95 * 0.8 = 0.76 at the
        // bottom and clear at the top.
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
        cairo_set_source(cr, v);
        cairo_fill(cr);
        cairo_pattern_destroy(v);
    } else if (kind == "star") {
        paint::glow(cr, cx, cy, r, c.withAlpha(0.5));
        starPath(cr, cx, cy, 5, r * 0.4, r * 0.85, -M_PI / 2);
        Style s2;
        s2.outline = 2;
        // The outline is a dark shade of the star's own colour instead of the default ink.
        s2.ink = c.darker(0.55);
        paint::shade(cr, c.lighter(0.3), s2);
    } else if (kind == "flame") {
        paint::glow(cr, cx, cy, r, c.withAlpha(0.8));
        // Seven steps of 0.9 radians go about once round the centre.
        for (int i = 0; i < 7; ++i) {
            const double a = i * 0.9, rr = r * (0.3 + 0.05 * (i % 3));
            paint::ellipse(cr, cx + std::cos(a) * r * 0.35, cy + std::sin(a) * r * 0.3, rr, rr);
            // Every disc uses the same gradient around the picture's centre, not its own, so the
            // overlapping discs read as one flame.
            radial(cr, cx, cy, r * 0.8, Color::parse("#fff6c0"), c2.withAlpha(0.9));
        }
    } else if (kind == "ellipse") {
        // A ground ring seen from the side, drawn white so the game's colour tints it.
        const double rx = w / 2.0 - 2, ry = h / 2.0 - 2;
        paint::ellipse(cr, cx, cy, rx, ry);
        paint::stroke(cr, c.withAlpha(0.95), d.value("thickness", 3.0));
        paint::ellipse(cr, cx, cy, rx * 0.75, ry * 0.75);
        radial(cr, cx, cy, rx, c.withAlpha(0.45), c.withAlpha(0.0));
    } else if (kind == "gem") {
        // The quality sign over an enemy: a faceted gem drawn light grey, tinted by the game.
        const double pts[] = {cx, 2.0, w - 3.0, cy * 0.8, cx, h - 2.0, 3.0, cy * 0.8};
        paint::polygon(cr, pts, 4);
        Style s2;
        s2.outline = 2.5;
        // The grey is fixed; "color" has no effect on this kind.
        paint::shade(cr, Color{0.9, 0.9, 0.92, 1}, s2);
        const double facet[] = {cx, 5.0, w - 8.0, cy * 0.8, cx, cy * 1.05, 8.0, cy * 0.8};
        paint::polygon(cr, facet, 4);
        paint::flat(cr, Color{1, 1, 1, 0.7});
    } else if (kind == "shadow") {
        // Always black, whatever "color" says, fading outwards from 0.45 opacity.
        paint::ellipse(cr, cx, cy, w / 2.0 - 1, h / 2.0 - 1);
        radial(cr, cx, cy, w / 2.0, Color{0, 0, 0, 0.45}, Color{0, 0, 0, 0.0});
    } else if (kind == "rays") {
        const int rays = d.value("points", 10);
        for (int i = 0; i < rays; ++i) {
            // Each ray fills 45 percent of its slice: with 10 rays, 16.2 of 36 degrees.
            const double a = i * 2 * M_PI / rays, hw = M_PI / rays * 0.45;
            cairo_new_sub_path(cr);
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + std::cos(a - hw) * r, cy + std::sin(a - hw) * r);
            cairo_line_to(cr, cx + std::cos(a + hw) * r, cy + std::sin(a + hw) * r);
            cairo_close_path(cr);
        }
        radial(cr, cx, cy, r, c.withAlpha(0.9), c.withAlpha(0.0));
    } else if (kind == "arrow") {
        // Shaft, head and fletching, pointing right.
        const Color shaft = col(d, "color", "#a0703c"), head = col(d, "color2", "#d5dde4");
        const Color feather = col(d, "color3", "#f4f1e8");
        // Fixed pixels at both ends mean that only the shaft stretches with the width. It runs
        // from 10 to w - 16, and the head drawn next covers its end.
        paint::roundRect(cr, 10, cy - 2.2, w - 26, 4.4, 2);
        paint::shade(cr, shaft, style);
        const double tip[] = {w - 2.0, cy, w - 18.0, cy - 7.0, w - 15.0, cy, w - 18.0, cy + 7.0};
        paint::polygon(cr, tip, 4);
        paint::shade(cr, head, style);
        // The sign mirrors the feather above and below the shaft.
        for (int s : {-1, 1}) {
            const double f[] = {2.0,  cy + s * 8.0, 16.0, cy + s * 1.5,
                                24.0, cy + s * 1.5, 12.0, cy + s * 8.0};
            paint::polygon(cr, f, 4);
            paint::shade(cr, feather, style);
        }
        if (d.value("glow", false))
            paint::glow(cr, w - 14.0, cy, h / 2.0, col(d, "color4", "#fff3a0").withAlpha(0.7));
    } else if (kind == "knife") {
        // The blade comes first so that the handle and then the pommel cover its base.
        const double pts[] = {w - 2.0, cy, w * 0.45, cy - 6.0, w * 0.4, cy + 5.0};
        paint::polygon(cr, pts, 3);
        paint::shade(cr, col(d, "color2", "#d5dde4"), style);
        paint::roundRect(cr, 4, cy - 3.5, w * 0.4, 7, 3);
        paint::shade(cr, col(d, "color", "#8b2d2d"), style);
        paint::ellipse(cr, 6, cy, 4, 4);
        paint::shade(cr, Color::parse("#d4a63a"), style);
    } else if (kind == "ball" || kind == "cannonball") {
        // Room is left for the outline: at size 32 with outline 2, rr is 14 for a ball and 13 for
        // a cannonball.
        const double rr = r - style.outline - (kind == "ball" ? 0 : 1);
        if (kind == "ball") {
            // The streak behind the ball is drawn first and fades out to the left, which suits a
            // ball flying right.
            paint::roundRect(cr, 1, cy - rr * 0.5, cx, rr, rr * 0.5);
            cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, cx, 0);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.9, 0.6, 0);
            cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.9, 0.6, 0.8);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        }
        // The ball sits towards the right end at half of rr, while a cannonball fills the centre.
        const double bx = kind == "ball" ? w - rr - 3 : cx;
        paint::ellipse(cr, bx, cy, rr * (kind == "ball" ? 0.5 : 1.0), rr * (kind == "ball" ? 0.5 : 1.0));
        paint::shade(cr, c, style);
        if (kind == "cannonball") {
            paint::ellipse(cr, cx - rr * 0.35, cy - rr * 0.35, rr * 0.25, rr * 0.18);
            paint::flat(cr, Color{1, 1, 1, 0.55});
            // Fuse spark so the spin is visible.
            paint::glow(cr, cx + rr * 0.7, cy - rr * 0.7, rr * 0.6, Color::parse("#ffcf40"));
        }
    } else if (kind == "iceball") {
        paint::glow(cr, cx, cy, r, c.withAlpha(0.6));
        // With phase 0 the first of the six tips points right.
        starPath(cr, cx, cy, 6, r * 0.45, r * 0.78, 0);
        Style s2;
        s2.outline = 2;
        s2.ink = c.darker(0.6);
        paint::shade(cr, c.lighter(0.4), s2);
        paint::ellipse(cr, cx - r * 0.15, cy - r * 0.15, r * 0.16, r * 0.12);
        paint::flat(cr, Color{1, 1, 1, 0.9});
    } else {
        *error = "unknown effect picture kind \"" + kind + "\"";
        return false;
    }
    // Flushing completes pending cairo drawing before the pixels are handed on.
    cairo_surface_flush(img.surface());
    *out = std::move(img);
    return true;
}
