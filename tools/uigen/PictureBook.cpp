/*
 * Reads a list of picture descriptions and renders each one to a PNG, or to a bitmap font with its
 * page picture. parse() stores one checked entry per line; draw() wraps an entry's properties in
 * Params, picks the size, hands over to the drawing function for its style and writes the result.
 * Params notes which keys are asked for, so unknown keys can be reported only once the style has
 * read its options: after drawing for pictures, before it for fonts. Apart from fonts, draw()
 * takes a non-empty error string as failure, so callers must pass it in empty.
 */
#include "PictureBook.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <set>
#include <sstream>

#include "LayoutWriter.h"
#include "Painter.h"

namespace uigen {

namespace {

constexpr double kPi = std::numbers::pi;

// Gives typed access to a picture's properties and records each key asked for. The getters do not
// stop on a bad value: they note the key, return something drawable and leave it to ok() to report
// the problem.
class Params {
  public:
    Params(const Props& p, std::string where) : props_(p), where_(std::move(where)) {}
    // The key counts as known even when it is absent and the fallback is used. Exactly one number
    // is accepted, so "640,360" is noted as bad although it parses.
    double num(const std::string& key, double fallback) {
        used_.insert(key);
        const std::string* v = findProp(props_, key);
        std::vector<double> n;
        if (!v) {
            return fallback;
        }
        if (!parseNumbers(*v, n) || n.size() != 1) {
            bad_ = key;
            return fallback;
        }
        return n[0];
    }
    // parseColor serves only as the check here, and its channels are dropped; the conversion is
    // done by Rgb::hex. The fallback is not checked, so it must be well formed or it comes out
    // white.
    Rgb color(const std::string& key, const std::string& fallback) {
        used_.insert(key);
        const std::string* v = findProp(props_, key);
        int rgba[4];
        bool alpha = false;
        if (v && !parseColor(*v, rgba, alpha)) {
            bad_ = key;
        }
        return Rgb::hex(v ? *v : fallback);
    }
    std::string text(const std::string& key, const std::string& fallback) {
        used_.insert(key);
        const std::string* v = findProp(props_, key);
        return v ? *v : fallback;
    }
    // Call this after the last read, since a key not yet asked for is reported as unknown. Unknown
    // keys take precedence over bad values.
    bool ok(std::string& error) const {
        for (const auto& [k, v] : props_) {
            if (!used_.count(k)) {
                error = where_ + ": unknown key '" + k + "'";
                return false;
            }
        }
        if (!bad_.empty()) {
            error = where_ + ": bad value for '" + bad_ + "'";
            return false;
        }
        return true;
    }

  private:
    // Held by reference, so the property list must outlive this object.
    const Props& props_;
    std::string where_;
    std::set<std::string> used_;
    // The key of the latest rejected value, as a later one overwrites it; empty means no value was
    // rejected.
    std::string bad_;
};

// Deterministic pseudo-random numbers for scenery.
struct Lcg {
    // The whole state: the same seed gives the same sequence, and with it the same scenery on each
    // run.
    uint32_t s;
    double next() {
        // Unsigned arithmetic wraps at 32 bits by definition, and the generator depends on that.
        s = s * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones in a generator of this kind, and divides the
        // remaining 24 by 2^24, so results run from 0 up to but not including 1.
        return (s >> 8) / 16777216.0;
    }
};

// state: normal, pressed (darker, a little lower) or disabled (grey)
Rgb stateColor(const Rgb& c, const std::string& state) {
    if (state == "pressed") {
        return c.darker(0.22);
    }
    if (state == "disabled") {
        // The grey is darkened too: #f0a030 has a lightness of 0.67 and ends up at 0.57 in all
        // three channels.
        return c.grey().darker(0.15);
    }
    // Any other state keeps the colour. drawCard counts on this for "selected", which it shows by
    // other means.
    return c;
}

// Stacks a dark lip, the body, its sheen and outline, a thin inner highlight and the icon. At h =
// 64 the normal body covers y = 3 to 57 over a lip that ends at 61, so 4 pixels show below;
// pressed, the body moves to 6 to 63 and covers the lip's lower edge.
void drawButton(Painter& p, double w, double h, Rgb color, const std::string& state, double radius,
                const std::string& glyph, double glyphSize) {
    cairo_t* cr = p.cr();
    Rgb c = stateColor(color, state);
    double inset = 3, drop = state == "pressed" ? 1 : 4;
    double bodyH = h - inset * 2 - drop;
    double top = inset + (state == "pressed" ? 3 : 0);
    // Lower lip gives depth.
    p.roundRect(inset, inset + drop, w - 2 * inset, bodyH, radius);
    p.set(c.darker(0.45));
    cairo_fill(cr);
    p.roundRect(inset, top, w - 2 * inset, bodyH, radius);
    // Fill, sheen and outline share the path from the line above. The outline comes last so that
    // the sheen does not whiten the ink.
    p.fillVertical(c.lighter(0.25), c.darker(0.12), top, top + bodyH);
    p.gloss(top, top + bodyH, 0.45);
    p.strokeKeep(kInk, 3);
    cairo_new_path(cr);
    // Lies 3.5 inside the body to clear the inner half of the outline. The radius shrinks with it,
    // but not below 1.
    p.roundRect(inset + 3.5, top + 3.5, w - 2 * inset - 7, bodyH - 7, std::max(1.0, radius - 3));
    p.strokeKeep(Rgb{1, 1, 1, 0.35}, 1.5);
    cairo_new_path(cr);
    if (!glyph.empty()) {
        // Centred on the body, not the picture, so the icon sinks with the button: at h = 64 from
        // y = 30 to 34.5. The result is ignored because draw() checks the name itself.
        p.glyph(glyph, w / 2, top + bodyH / 2, glyphSize, Rgb{1, 1, 1, 1});
    }
}

void drawRound(Painter& p, double d, Rgb color, const std::string& state, const std::string& glyph,
               double glyphSize, Rgb glyphColor, Rgb rim) {
    cairo_t* cr = p.cr();
    Rgb c = stateColor(color, state);
    // The margin of 3 leaves room for the outline and for the shadow, which sits 2 lower: at d =
    // 64 the radius is 29 and the shadow ends at y = 63.
    double cx = d / 2, cy = d / 2, r = d / 2 - 3;
    p.circle(cx, cy + 2, r);
    p.set(Rgb{0, 0, 0, 0.35});
    cairo_fill(cr);
    p.circle(cx, cy, r);
    p.fillVertical(stateColor(rim, state).lighter(0.3), stateColor(rim, state).darker(0.25), cy - r, cy + r);
    p.strokeKeep(kInk, 3);
    cairo_new_path(cr);
    double ri = r * 0.82;
    p.circle(cx, cy, ri);
    // The light centre lies above the middle. The bottom of the face is 1.4 * ri away from it,
    // past the gradient's end at 1.2 * ri, so it gets the plain dark colour.
    p.fillRadial(c.lighter(0.3), c.darker(0.25), cx, cy - ri * 0.4, ri * 0.1, ri * 1.2);
    p.strokeKeep(kInk.alpha(0.8), 2);
    p.gloss(cy - ri, cy + ri, 0.4);
    cairo_new_path(cr);
    if (!glyph.empty()) {
        // A glyphSize of 0 means automatic: d = 64 gives ri = 23.8 and an icon of about 26. Only
        // the icon moves when pressed; the disc stays.
        p.glyph(glyph, cx, cy + (state == "pressed" ? 1.5 : 0), glyphSize > 0 ? glyphSize : ri * 1.1,
                stateColor(glyphColor, state));
    }
}

// Painted from back to front: shadow, rim, body, a hairline inside the body, then the studs. Each
// layer clears the path before the next one starts.
void drawPanel(Painter& p, double w, double h, Rgb body, Rgb border, double radius) {
    cairo_t* cr = p.cr();
    p.roundRect(4, 8, w - 8, h - 10, radius);
    p.set(Rgb{0, 0, 0, 0.35});
    cairo_fill(cr);
    p.roundRect(3, 3, w - 6, h - 8, radius);
    p.fillVertical(border.lighter(0.3), border.darker(0.3), 3, h - 5);
    p.strokeKeep(kInk, 3);
    cairo_new_path(cr);
    // The rim is 3.5% of the shorter side but at least 8 pixels: 600 by 400 gives 14, while 200 by
    // 100 would give 3.5 and gets 8.
    double b = std::max(8.0, std::min(w, h) * 0.035);
    // Reducing the corner radius by the rim's width keeps the inner and outer corners concentric,
    // so the rim looks equally wide all round.
    p.roundRect(3 + b, 3 + b, w - 6 - 2 * b, h - 8 - 2 * b, std::max(2.0, radius - b));
    p.fillVertical(body.lighter(0.12), body.darker(0.2), 3 + b, h - 5 - b);
    p.strokeKeep(kInk.alpha(0.9), 2);
    cairo_new_path(cr);
    p.roundRect(3 + b + 4, 3 + b + 4, w - 14 - 2 * b, h - 16 - 2 * b, std::max(2.0, radius - b - 4));
    p.strokeKeep(border.alpha(0.45), 1.5);
    cairo_new_path(cr);
    // Studs in the corners of the rim.
    for (double x : {3 + b / 2, w - 3 - b / 2}) {
        for (double y : {3 + b / 2, h - 5 - b / 2}) {
            p.circle(x, y, b * 0.32);
            p.fillRadial(Rgb{1, 1, 0.9, 1}, border.darker(0.2), x - 1, y - 1, 0, b * 0.35);
            p.strokeKeep(kInk, 1.2);
            cairo_new_path(cr);
        }
    }
}

void drawInset(Painter& p, double w, double h, Rgb color, double radius) {
    cairo_t* cr = p.cr();
    p.roundRect(1.5, 1.5, w - 3, h - 3, radius);
    // Darker at the top than at the bottom, the reverse of the raised shapes, which makes the
    // field look sunken.
    p.fillVertical(color.darker(0.25), color, 0, h);
    p.strokeKeep(Rgb{1, 1, 1, 0.18}, 1.5);
    cairo_new_path(cr);
    p.roundRect(3, 3, w - 6, h - 6, std::max(1.0, radius - 2));
    p.strokeKeep(Rgb{0, 0, 0, 0.35}, 2);
    cairo_new_path(cr);
}

void drawFrame(Painter& p, double s, Rgb color, const std::string& kind, const std::string& glyph) {
    cairo_t* cr = p.cr();
    if (kind == "select") {
        // Counts down so that the solid ring, k = 0, is painted last and over the three faint
        // ones. Those lie 1 to 3 pixels further in and overlap into a soft inner glow. The middle
        // stays transparent and no icon is drawn.
        for (int k = 3; k >= 0; --k) {
            p.roundRect(2 + k, 2 + k, s - 4 - 2 * k, s - 4 - 2 * k, 10);
            p.strokeKeep(color.alpha(k == 0 ? 1.0 : 0.25), k == 0 ? 4 : 3);
            cairo_new_path(cr);
        }
        return;
    }
    p.roundRect(3, 3, s - 6, s - 6, s * 0.14);
    p.fillVertical(color.lighter(0.35), color.darker(0.3), 3, s - 3);
    p.strokeKeep(kInk, 2.5);
    cairo_new_path(cr);
    double b = s * 0.1;
    p.roundRect(3 + b, 3 + b, s - 6 - 2 * b, s - 6 - 2 * b, s * 0.08);
    // Only "empty" is special here; any other kind, including the default "item", gets the lighter
    // field.
    Rgb inner = kind == "empty" ? Rgb::hex("#1b2233") : Rgb::hex("#243049");
    p.fillRadial(inner.lighter(0.12), inner.darker(0.3), s / 2, s / 2, 0, s * 0.6);
    p.strokeKeep(kInk.alpha(0.8), 1.5);
    cairo_new_path(cr);
    if (!glyph.empty()) {
        // The icon is drawn opaque into a group and then painted once at 28%. Giving its parts
        // that alpha one by one would let overlapping parts show through each other.
        cairo_push_group(cr);
        p.glyph(glyph, s / 2, s / 2, s * 0.5, Rgb{1, 1, 1, 1});
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.28);
    }
}

void drawBar(Painter& p, double w, double h, Rgb color, const std::string& kind) {
    cairo_t* cr = p.cr();
    double r = h / 2;
    // The track is the groove and any other kind is the filling. The filling is inset by 3 where
    // the track is inset by 1, so at equal picture size it lies within the track's gold edge.
    if (kind == "track") {
        p.roundRect(1, 1, w - 2, h - 2, r);
        p.fillVertical(Rgb::hex("#0c0f18"), Rgb::hex("#2a3146"), 1, h - 1);
        p.strokeKeep(kGold.darker(0.1), 2);
        cairo_new_path(cr);
        return;
    }
    // The radius is again half the reduced height: h = 30 gives a height of 24 and a radius of 12,
    // so the ends stay fully round.
    p.roundRect(3, 3, w - 6, h - 6, r - 3);
    p.fillVertical(color.lighter(0.35), color.darker(0.25), 3, h - 3);
    p.gloss(3, h - 3, 0.5);
    cairo_new_path(cr);
}

void drawRibbon(Painter& p, double w, double h, Rgb color) {
    cairo_t* cr = p.cr();
    double tail = h * 0.55, fold = h * 0.25;
    // Tails behind.
    for (int side = 0; side < 2; ++side) {
        // dir turns the same points into a left tail growing rightwards and a right tail growing
        // leftwards.
        double x0 = side == 0 ? 2 : w - 2, dir = side == 0 ? 1 : -1;
        cairo_move_to(cr, x0, fold + 4);
        cairo_line_to(cr, x0 + dir * tail, fold + 4);
        cairo_line_to(cr, x0 + dir * tail, h - 2);
        cairo_line_to(cr, x0, h - 2);
        // The notch of the swallowtail: halfway between the tail's top and bottom edges and 35% of
        // its length inwards.
        cairo_line_to(cr, x0 + dir * tail * 0.35, (fold + h) / 2 + 1);
        cairo_close_path(cr);
        p.set(color.darker(0.35));
        cairo_fill_preserve(cr);
        p.strokeKeep(kInk, 2.5);
        cairo_new_path(cr);
    }
    // Starts 6 before the tail length, while the tails begin at x = 2, so the body covers the last
    // 8 pixels of both. At h = 60 the left tail ends at 35 and the body starts at 27.
    p.roundRect(tail - 6, 2, w - 2 * tail + 12, h - fold - 2, 6);
    p.fillVertical(color.lighter(0.25), color.darker(0.15), 2, h - fold);
    p.gloss(2, h - fold, 0.35);
    p.strokeKeep(kInk, 3);
    cairo_new_path(cr);
    p.roundRect(tail, 7, w - 2 * tail, h - fold - 12, 4);
    p.strokeKeep(kGold.alpha(0.8), 1.5);
    cairo_new_path(cr);
}

void drawRim(Painter& p, double d, Rgb color) {
    cairo_t* cr = p.cr();
    double c = d / 2, r = c - 5;
    // With two circles in one path, the even-odd rule leaves the inner one unfilled, so the
    // picture has a transparent hole. Under the default rule it would be filled, as both circles
    // run the same way round.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    p.circle(c, c, r);
    p.circle(c, c, r - d * 0.09);
    p.fillVertical(color.lighter(0.35), color.darker(0.35), c - r, c + r);
    p.strokeKeep(kInk, 3);
    cairo_new_path(cr);
    // Fill rules stay set in the context, so the default is put back for the shapes that follow.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (int k = 0; k < 8; ++k) {
        double a = k * kPi / 4 + kPi / 8;
        // The middle of the band, which is 0.09 * d wide. At d = 200 the band spans radius 77 to
        // 95 and the rivets sit at 86.
        double rm = r - d * 0.045;
        p.circle(c + rm * std::cos(a), c + rm * std::sin(a), d * 0.018);
        p.set(kInk.alpha(0.7));
        cairo_fill(cr);
    }
}

void drawRing(Painter& p, double d, Rgb color) {
    cairo_t* cr = p.cr();
    double c = d / 2;
    for (double r : {c - 4, c * 0.78, c * 0.55}) {
        p.circle(c, c, r);
        // The exact comparison works because the first list entry is computed from the same
        // expression; it gives the outermost circle the thicker line.
        p.strokeKeep(color, r == c - 4 ? 4 : 2.5);
        cairo_new_path(cr);
    }
    // Runes between the outer rings: short strokes and dots, evenly spaced.
    for (int k = 0; k < 24; ++k) {
        double a = k * 2 * kPi / 24;
        // The strokes stay between the two outer rings: at d = 200 they run from radius 82 to 91,
        // with the rings at 78 and 96. The added 0.08 radians at the outer end slants them.
        double r0 = c * 0.82, r1 = c - 9;
        double x0 = c + r0 * std::cos(a), y0 = c + r0 * std::sin(a);
        double x1 = c + r1 * std::cos(a + 0.08), y1 = c + r1 * std::sin(a + 0.08);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        p.strokeKeep(color.alpha(0.85), 2.5);
        cairo_new_path(cr);
        if (k % 2 == 0) {
            // 0.665 is halfway between the inner rings at 0.55 and 0.78, and every second step
            // gets a dot, 12 in all.
            p.circle(c + c * 0.665 * std::cos(a), c + c * 0.665 * std::sin(a), 3);
            p.set(color);
            cairo_fill(cr);
        }
    }
    // A six-pointed star in the middle.
    for (int t = 0; t < 2; ++t) {
        for (int k = 0; k < 3; ++k) {
            // The second triangle is turned by 60 degrees against the first, and its corners lie
            // on the innermost ring as well.
            double a = -kPi / 2 + t * kPi / 3 + k * 2 * kPi / 3;
            double x = c + c * 0.55 * std::cos(a), y = c + c * 0.55 * std::sin(a);
            if (k == 0) {
                cairo_move_to(cr, x, y);
            } else {
                cairo_line_to(cr, x, y);
            }
        }
        cairo_close_path(cr);
        p.strokeKeep(color.alpha(0.7), 2);
        cairo_new_path(cr);
    }
}

void drawGlow(Painter& p, double d, Rgb color) {
    cairo_t* cr = p.cr();
    p.circle(d / 2, d / 2, d / 2);
    // Fades to the same colour at zero alpha exactly at the picture's edge, so the glow has no
    // visible border.
    p.fillRadial(color, color.alpha(0), d / 2, d / 2, 0, d / 2);
    cairo_new_path(cr);
}

// Gathers all the wedges in one path and fills them once with a shared fade. A count of zero or
// less skips the loop and leaves the picture transparent.
void drawRays(Painter& p, double d, Rgb color, int count) {
    cairo_t* cr = p.cr();
    double c = d / 2;
    cairo_pattern_t* pat = cairo_pattern_create_radial(c, c, 0, c, c, c);
    cairo_pattern_add_color_stop_rgba(pat, 0, color.r, color.g, color.b, color.a);
    cairo_pattern_add_color_stop_rgba(pat, 1, color.r, color.g, color.b, 0);
    for (int k = 0; k < count; ++k) {
        double a = k * 2 * kPi / count;
        cairo_move_to(cr, c, c);
        // A wedge takes 45% of its share of the circle: with 12 rays each share is 30 degrees and
        // the wedge 13.5. The arc also adds the straight side out from the centre, as there is a
        // current point.
        cairo_arc(cr, c, c, c, a - kPi / count * 0.45, a + kPi / count * 0.45);
        cairo_close_path(cr);
    }
    cairo_set_source(cr, pat);
    cairo_fill(cr);
    cairo_pattern_destroy(pat);
}

void drawMedallion(Painter& p, double d, Rgb color, const std::string& glyph, const std::string& state) {
    cairo_t* cr = p.cr();
    Rgb c = stateColor(color, state);
    double cx = d / 2, r = d / 2 - 4;
    // The medallion is square, so cx serves as the vertical centre too. The state colours the face
    // alone; the stone rim keeps its fixed shades.
    p.circle(cx, cx + 4, r);
    p.set(Rgb{0, 0, 0, 0.4});
    cairo_fill(cr);
    // Stone rim with notches.
    p.circle(cx, cx, r);
    p.fillVertical(Rgb::hex("#c9c2b0"), Rgb::hex("#6d6658"), 0, d);
    p.strokeKeep(kInk, 3);
    cairo_new_path(cr);
    for (int k = 0; k < 12; ++k) {
        double a = k * kPi / 6;
        p.circle(cx + r * 0.9 * std::cos(a), cx + r * 0.9 * std::sin(a), r * 0.045);
        p.set(Rgb::hex("#4a4438"));
        cairo_fill(cr);
    }
    p.circle(cx, cx, r * 0.74);
    p.fillRadial(c.lighter(0.35), c.darker(0.3), cx, cx - r * 0.3, 0, r);
    p.strokeKeep(kInk, 2.5);
    p.gloss(cx - r * 0.74, cx + r * 0.74, 0.35);
    cairo_new_path(cr);
    if (!glyph.empty()) {
        p.glyph(glyph, cx, cx, r * 0.8, Rgb{1, 1, 1, 1});
    }
}

void drawCard(Painter& p, double w, double h, Rgb color, const std::string& state) {
    cairo_t* cr = p.cr();
    Rgb c = stateColor(color, state);
    double b = 12;
    // A frame with a transparent window: the hero's portrait shows through from behind.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    p.roundRect(3, 3, w - 6, h - 6, 16);
    // Leaves 48 pixels below the window: 40 for the name plate and a gap of 8. At h = 300 the
    // window ends at y = 237 and the plate covers 245 to 285. The even-odd rule keeps the window
    // unpainted.
    p.roundRect(3 + b, 3 + b, w - 6 - 2 * b, h - 6 - 2 * b - 48, 8);
    p.fillVertical(c.lighter(0.3), c.darker(0.3), 3, h - 3);
    p.strokeKeep(kInk, 3);
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Name plate at the bottom.
    p.roundRect(3 + b, h - 3 - b - 40, w - 6 - 2 * b, 40, 8);
    p.fillVertical(Rgb::hex("#2a3652"), Rgb::hex("#141b2b"), h - 3 - b - 40, h - 3 - b);
    p.strokeKeep(kInk, 2);
    cairo_new_path(cr);
    if (state == "selected") {
        p.roundRect(6, 6, w - 12, h - 12, 14);
        p.strokeKeep(Rgb::hex("#fff27a"), 5);
        cairo_new_path(cr);
        p.glyph("tick", w - 34, 34, 40, Rgb::hex("#6ee05a"));
    }
}

void drawPad(Painter& p, double w, double h, const std::string& dir, const std::string& state) {
    cairo_t* cr = p.cr();
    // The alpha is applied after shading, since lighter and darker keep whatever alpha they are
    // given.
    Rgb c = stateColor(Rgb::hex("#6f86b0"), state);
    p.roundRect(3, 3, w - 6, h - 6, h * 0.3);
    p.fillVertical(c.lighter(0.2).alpha(0.85), c.darker(0.35).alpha(0.85), 3, h - 3);
    p.gloss(3, h - 3, 0.3);
    p.strokeKeep(kInk.alpha(0.8), 3);
    cairo_new_path(cr);
    // dir is used directly as an icon name.
    p.glyph(dir, w / 2, h / 2, std::min(w, h) * 0.55, Rgb{1, 1, 1, 0.95});
}

void drawTip(Painter& p, double w, double h) {
    cairo_t* cr = p.cr();
    p.roundRect(3, 3, w - 6, h - 6, h / 2);
    p.fillVertical(Rgb::hex("#1d2436").alpha(0.95), Rgb::hex("#0e1220").alpha(0.95), 3, h - 3);
    p.strokeKeep(kGold, 3);
    cairo_new_path(cr);
    // At h = 60 the inner line is 42 high and asks for radius 24; roundRect cuts that to 21, so
    // its ends stay round.
    p.roundRect(9, 9, w - 18, h - 18, h / 2 - 6);
    p.strokeKeep(kGold.alpha(0.35), 1.5);
    cairo_new_path(cr);
}

void drawBox(Painter& p, double s, Rgb color) {
    cairo_t* cr = p.cr();
    p.roundRect(3, 3, s - 6, s - 6, s * 0.2);
    p.fillVertical(color.lighter(0.3), color.darker(0.3), 3, s - 3);
    p.strokeKeep(kInk, 3);
    cairo_new_path(cr);
    // The field covers the middle 60% of the box in both directions, leaving a 20% border for the
    // frame.
    p.roundRect(s * 0.2, s * 0.2, s * 0.6, s * 0.6, s * 0.1);
    p.fillVertical(Rgb::hex("#141b2b"), Rgb::hex("#2b3652"), s * 0.2, s * 0.8);
    p.strokeKeep(kInk.alpha(0.7), 1.5);
    cairo_new_path(cr);
}

// A landscape: sky gradient, sun, clouds, three rows of hills, optional castle, grass.
void drawScene(Painter& p, double w, double h, Params& k) {
    cairo_t* cr = p.cr();
    Rgb skyTop = k.color("sky", "#5aa7e6"), skyLow = k.color("sky2", "#cfeaf7");
    Rgb far = k.color("far", "#8fb3c9"), mid = k.color("mid", "#5d9b6a"), near = k.color("near", "#3f7a45");
    Rgb sun = k.color("sun", "#fff3c4");
    bool castle = k.num("castle", 1) != 0;
    // Castle keys are read even when the castle is switched off. Otherwise ok() would reject them
    // as unknown in a description that sets castle=0.
    const double castleUnit = h * k.num("castlesize", 0.03);
    const double castleX = w * k.num("castlex", 0.25);
    double horizon = k.num("horizon", 0.45);
    // Clouds and then trees draw from this one sequence, three numbers apiece, so changing the
    // cloud count also moves the trees.
    Lcg rnd{static_cast<uint32_t>(k.num("seed", 7))};
    cairo_rectangle(cr, 0, 0, w, h);
    // horizon is measured from the bottom: 0.45 at h = 400 puts the horizon at y = 220, where the
    // sky gradient ends.
    p.fillVertical(skyTop, skyLow, 0, h * (1 - horizon));
    cairo_new_path(cr);
    double sx = w * k.num("sunx", 0.78), sy = h * k.num("suny", 0.2);
    p.circle(sx, sy, h * 0.35);
    p.fillRadial(sun.alpha(0.55), sun.alpha(0), sx, sy, 0, h * 0.35);
    cairo_new_path(cr);
    p.circle(sx, sy, h * 0.07);
    p.set(sun);
    cairo_fill(cr);
    // Clouds: clusters of soft circles.
    const int clouds = static_cast<int>(k.num("clouds", 6));
    for (int i = 0; i < clouds; ++i) {
        // The declarators are evaluated from left to right, so position, height and size take
        // their random numbers in a fixed order.
        double cx = rnd.next() * w, cy = h * (0.08 + rnd.next() * 0.25), s = h * (0.03 + rnd.next() * 0.03);
        for (int j = 0; j < 5; ++j) {
            p.circle(cx + (j - 2) * s * 1.1, cy + ((j % 2) ? -s * 0.4 : 0), s * (j == 2 ? 1.5 : 1.1));
        }
        p.set(Rgb{1, 1, 1, 0.75});
        // The five circles are filled as one path, so their overlaps do not become more opaque
        // than the rest of the cloud.
        cairo_fill(cr);
    }
    // Paints one range of hills from its wavy top edge down to the bottom of the picture. Ranges
    // must be called from far to near, since each covers what lies behind it.
    auto hills = [&](double base, double amp, int bumps, const Rgb& col, double phase) {
        cairo_move_to(cr, 0, h);
        for (int x = 0; x <= static_cast<int>(w); x += 8) {
            double t = x / w;
            // The weights 0.55, 0.3 and 0.15 add up to 1, so the edge stays within amp of base.
            // `bumps` counts half waves of the main sine across the width, and phase makes the
            // ranges differ.
            double y = base - amp * (0.55 * std::sin(t * bumps * kPi + phase) +
                                     0.3 * std::sin(t * bumps * 2.3 * kPi + phase * 2) +
                                     0.15 * std::sin(t * bumps * 5.1 * kPi));
            cairo_line_to(cr, x, y);
        }
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        p.fillVertical(col.lighter(0.1), col.darker(0.2), base - amp, h);
        cairo_new_path(cr);
    };
    double hy = h * (1 - horizon);
    hills(hy, h * 0.12, 3, far, 0.7);
    if (castle) {
        // Castle silhouette on the far hills.
        double unit = castleUnit;
        double cx = castleX, base = hy - unit * 2;
        Rgb wall = far.darker(0.35);
        p.set(wall);
        // Everything is measured in units, by default 3% of the height. The wall and the towers
        // both end at base + 2 units, which is the horizon, and are filled as one silhouette.
        cairo_rectangle(cr, cx - unit * 5, base - unit * 4, unit * 10, unit * 6);
        for (int t = -1; t <= 1; ++t) {
            // Towers stand 5 units apart; the middle one is 9 units high above base and the outer
            // two 6.5. Their roofs overhang by 0.4 units on each side.
            double tx = cx + t * unit * 5, th = t == 0 ? unit * 9 : unit * 6.5;
            cairo_rectangle(cr, tx - unit * 1.2, base - th, unit * 2.4, th + unit * 2);
            cairo_move_to(cr, tx - unit * 1.6, base - th);
            cairo_line_to(cr, tx, base - th - unit * 2.5);
            cairo_line_to(cr, tx + unit * 1.6, base - th);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
        p.set(Rgb::hex("#ffe38a").alpha(0.8));
        for (int t = -1; t <= 1; ++t) {
            cairo_rectangle(cr, cx + t * unit * 5 - unit * 0.3, base - (t == 0 ? unit * 7 : unit * 4.5),
                            unit * 0.6, unit);
        }
        cairo_fill(cr);
    }
    hills(hy + h * 0.12, h * 0.1, 2, mid, 2.1);
    // Trees on the middle hills.
    for (int i = 0; i < 14; ++i) {
        // Trees stand 0.13 to 0.23 of the height below the horizon. They are painted before the
        // near hills, which can therefore cover the lowest ones.
        double tx = rnd.next() * w, ty = hy + h * (0.13 + rnd.next() * 0.1),
               s = h * (0.025 + rnd.next() * 0.02);
        cairo_move_to(cr, tx, ty - s * 3);
        cairo_line_to(cr, tx + s, ty);
        cairo_line_to(cr, tx - s, ty);
        cairo_close_path(cr);
        p.set(mid.darker(0.35));
        cairo_fill(cr);
    }
    hills(hy + h * 0.3, h * 0.08, 2, near, 4.0);
    cairo_rectangle(cr, 0, 0, w, h);
    // Darkens the foreground: no effect above 60% of the height, then rising to the "shade" alpha
    // at the bottom edge.
    p.fillVertical(Rgb{0, 0, 0, 0}, Rgb{0, 0, 0, k.num("shade", 0.25)}, h * 0.6, h);
    cairo_new_path(cr);
}

// A dark hall: vignette, light shafts from above and a stone floor.
void drawHall(Painter& p, double w, double h, Params& k) {
    cairo_t* cr = p.cr();
    Rgb wall = k.color("wall", "#2a2f45"), floor = k.color("floor", "#3b3346"),
        light = k.color("light", "#ffe6a8");
    cairo_rectangle(cr, 0, 0, w, h);
    p.fillVertical(wall.darker(0.4), wall, 0, h * 0.7);
    cairo_new_path(cr);
    // Pillars.
    for (int i = 0; i < 6; ++i) {
        double x = w * (0.04 + i * 0.19);
        // Pillars reach down to 72% of the height while the floor starts at 70%. The floor is
        // painted afterwards and hides their feet.
        cairo_rectangle(cr, x, 0, w * 0.05, h * 0.72);
        p.fillVertical(wall.lighter(0.12), wall.darker(0.3), 0, h * 0.72);
        cairo_new_path(cr);
    }
    cairo_rectangle(cr, 0, h * 0.7, w, h * 0.3);
    p.fillVertical(floor.lighter(0.1), floor.darker(0.5), h * 0.7, h);
    cairo_new_path(cr);
    for (int i = 1; i < 8; ++i) {
        // Squaring i / 8 makes the gaps grow towards the viewer, as in perspective: the first line
        // is 0.5% of the height below the floor's edge, the seventh 23%.
        double y = h * 0.7 + h * 0.3 * (i / 8.0) * (i / 8.0);
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    p.set(Rgb{0, 0, 0, 0.25});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
        double x = w * (0.2 + i * 0.2);
        // Each shaft widens from 6% of the width at the top to 16% at its lower end, where its
        // light has faded out.
        cairo_move_to(cr, x - w * 0.03, 0);
        cairo_line_to(cr, x + w * 0.03, 0);
        cairo_line_to(cr, x + w * 0.08, h * 0.85);
        cairo_line_to(cr, x - w * 0.08, h * 0.85);
        cairo_close_path(cr);
        p.fillVertical(light.alpha(0.22), light.alpha(0), 0, h * 0.85);
        cairo_new_path(cr);
    }
    cairo_rectangle(cr, 0, 0, w, h);
    // The vignette comes last so that it darkens walls, shafts and floor alike. The middle stays
    // clear up to a radius of 0.35 * h.
    p.fillRadial(Rgb{0, 0, 0, 0}, Rgb{0, 0, 0, 0.55}, w / 2, h / 2, h * 0.35, w * 0.7);
    cairo_new_path(cr);
}

// A bitmap font (text BMFont description plus one page picture beside it) of the given characters, drawn
// with the system CJK font: a dark outline, then a vertical gradient fill.
bool drawBitmapFont(const PictureSpec& picture, Params& k, const std::string& resDir, std::string& error) {
    const std::string chars = k.text("chars", "0123456789");
    const double size = k.num("size", 64);
    const double outline = k.num("outline", 5);
    const Rgb top = k.color("color", "#ffe066"), bottom = k.color("color2", "#ff8a1e");
    const Rgb ink = k.color("ink", "#3a1600");
    // Fonts leave draw() before its own check, so the keys are checked here, after the last read.
    // An option read further down would be rejected as unknown.
    if (!k.ok(error)) {
        return false;
    }
    const int pageW = 512;
    // A tiny surface used only for measuring text, as the page's height is not known until the
    // characters have been laid out.
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* pc = cairo_create(probe);
    cairo_select_font_face(pc, "WenQuanYi Micro Hei", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(pc, size);
    cairo_font_extents_t fe;
    cairo_font_extents(pc, &fe);
    // One character's cell on the page, outline included; advance is the bare pen movement without
    // the outline.
    struct Glyph {
        char c;
        int x, y, w, h;
        double advance;
    };
    std::vector<Glyph> glyphs;
    const int cellH = static_cast<int>(std::ceil(fe.ascent + fe.descent + 2 * outline));
    int x = 1, y = 1;
    // Goes through the text byte by byte, so it suits ASCII characters only: cairo expects UTF-8,
    // where other characters take several bytes.
    for (char c : chars) {
        char text[2] = {c, 0};
        cairo_text_extents_t te;
        cairo_text_extents(pc, text, &te);
        int w = static_cast<int>(std::ceil(te.x_advance + 2 * outline));
        // Starts a new row when the cell and its one pixel gap no longer fit. The gaps keep
        // neighbouring characters from bleeding into each other when the page is scaled.
        if (x + w + 1 > pageW) {
            x = 1;
            y += cellH + 1;
        }
        glyphs.push_back({c, x, y, w, cellH, te.x_advance});
        x += w + 1;
    }
    cairo_destroy(pc);
    cairo_surface_destroy(probe);
    int pageH = 1;
    // Rounds the height up to a power of two: a second row at y = 87 with cells 85 high needs 173
    // and gets 256.
    while (pageH < y + cellH + 1) {
        pageH *= 2;
    }
    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageW, pageH);
    cairo_t* cr = cairo_create(page);
    cairo_select_font_face(cr, "WenQuanYi Micro Hei", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    std::ostringstream fnt;
    std::filesystem::path fntPath = std::filesystem::path(resDir) / picture.path;
    std::filesystem::path pngName = std::filesystem::path(picture.path).filename().replace_extension(".png");
    // The distance from a cell's top to the baseline. The same value goes into the description and
    // positions the drawing below, so the two must not drift apart.
    const int base = static_cast<int>(std::round(outline + fe.ascent));
    fnt << "info face=\"" << std::filesystem::path(picture.path).stem().string() << "\" size=" << size
        << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n";
    fnt << "common lineHeight=" << cellH << " base=" << base << " scaleW=" << pageW << " scaleH=" << pageH
        << " pages=1 packed=0\n";
    // Just the file name without folders, because the page is written beside the description.
    fnt << "page id=0 file=\"" << pngName.string() << "\"\n";
    fnt << "chars count=" << glyphs.size() << "\n";
    for (const Glyph& g : glyphs) {
        char text[2] = {g.c, 0};
        cairo_new_path(cr);
        cairo_move_to(cr, g.x + outline, g.y + base);
        cairo_text_path(cr, text);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Half of a stroke falls inside the letter, so twice the outline is needed to show its
        // full width outside. The fill comes afterwards and covers the inner half.
        cairo_set_line_width(cr, outline * 2);
        cairo_set_source_rgba(cr, ink.r, ink.g, ink.b, ink.a);
        cairo_stroke_preserve(cr);
        // Made anew for each character, since the gradient has to follow the row its cell is in.
        cairo_pattern_t* grad = cairo_pattern_create_linear(0, g.y + outline, 0, g.y + base);
        cairo_pattern_add_color_stop_rgba(grad, 0, top.r, top.g, top.b, top.a);
        cairo_pattern_add_color_stop_rgba(grad, 1, bottom.r, bottom.g, bottom.b, bottom.a);
        cairo_set_source(cr, grad);
        cairo_fill(cr);
        cairo_pattern_destroy(grad);
        // The negative xoffset shifts the cell back by the outline, so letters are spaced by their
        // own advance plus 1 and neighbouring outlines may overlap.
        fnt << "char id=" << static_cast<int>(static_cast<unsigned char>(g.c)) << " x=" << g.x << " y=" << g.y
            << " width=" << g.w << " height=" << g.h << " xoffset=" << static_cast<int>(-outline)
            << " yoffset=0 xadvance=" << static_cast<int>(std::round(g.advance + 1)) << " page=0 chnl=15\n";
    }
    fnt << "kerning count=0\n";
    cairo_destroy(cr);
    std::error_code ec;
    // The error code is not examined: if the folder cannot be made, the writes below fail and are
    // reported.
    std::filesystem::create_directories(fntPath.parent_path(), ec);
    bool ok =
        cairo_surface_write_to_png(page, (fntPath.parent_path() / pngName).c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(page);
    std::ofstream out(fntPath, std::ios::binary);
    out << fnt.str();
    if (!ok || !out) {
        error = picture.path + ": cannot write";
        return false;
    }
    return true;
}

}  // namespace

// Adds to the pictures already held. It stops at the first bad line, and entries from the lines
// before it remain.
bool PictureBook::parse(const std::string& text, const std::string& fileName, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int no = 0;
    std::vector<std::string> words;
    // Must match the branches in draw(). A style listed only here would pass and yield an empty
    // picture.
    static const std::set<std::string> kStyles = {
        "button", "round",     "panel", "inset", "frame", "bar", "ribbon", "icon", "ring",  "glow",
        "rays",   "medallion", "card",  "pad",   "tip",   "box", "scene",  "hall", "bmfont"};
    while (std::getline(in, line)) {
        // Blank lines count too, so the numbers in messages match the file. The number is also
        // kept in the entry for errors found while drawing.
        ++no;
        if (!splitLine(line, words, error)) {
            error = fileName + ":" + std::to_string(no) + ": " + error;
            return false;
        }
        if (words.empty()) {
            continue;
        }
        if (words.size() < 2 || !kStyles.count(words[0])) {
            error = fileName + ":" + std::to_string(no) +
                    ": expected 'STYLE PATH key=value...' with a known style";
            return false;
        }
        PictureSpec picture{words[0], words[1], {}, no};
        for (size_t i = 2; i < words.size(); ++i) {
            // Splits at the first '=', so a value may contain more of them: "chars=1=2" gives the
            // key "chars" and the value "1=2". An empty key is refused, an empty value is not.
            auto eq = words[i].find('=');
            if (eq == std::string::npos || eq == 0) {
                error = fileName + ":" + std::to_string(no) + ": expected key=value, got '" + words[i] + "'";
                return false;
            }
            picture.props.emplace_back(words[i].substr(0, eq), words[i].substr(eq + 1));
        }
        // Two entries with one path would overwrite each other's file.
        if (has(picture.path)) {
            error = fileName + ":" + std::to_string(no) + ": " + picture.path + " listed twice";
            return false;
        }
        pictures_.push_back(std::move(picture));
    }
    return true;
}

// Compares the text of the paths exactly, so two spellings of one location count as different.
bool PictureBook::has(const std::string& path) const {
    for (const auto& p : pictures_) {
        if (p.path == path) {
            return true;
        }
    }
    return false;
}

bool PictureBook::draw(const PictureSpec& picture, const std::string& resDir, std::string& error) {
    Params k(picture.props, "pictures.txt:" + std::to_string(picture.line) + " " + picture.path);
    const std::string& s = picture.style;
    if (s == "bmfont") {
        return drawBitmapFont(picture, k, resDir, error);
    }
    // The inner calls run first, so all three keys are read and accepted. w wins over d, d over s,
    // and 64 applies when none is given; without h the picture is square.
    double w = k.num("w", k.num("d", k.num("s", 64)));
    double h = k.num("h", w);
    if (w < 1 || h < 1 || w > 4096 || h > 4096) {
        error = picture.path + ": size out of range";
        return false;
    }
    // Fractional sizes are rounded up for the surface, while the drawing keeps the exact value:
    // 63.5 is drawn on 64 pixels.
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(w)),
                                                       static_cast<int>(std::ceil(h)));
    cairo_t* cr = cairo_create(surf);
    Painter p(cr);
    // state, color and glyph are read for each style that gets here, so they are accepted even
    // where the style makes no use of them.
    const std::string state = k.text("state", "normal");
    const Rgb color = k.color("color", "#f0a030");
    const std::string glyph = k.text("glyph", "");
    if (s == "button") {
        drawButton(p, w, h, color, state, k.num("radius", h * 0.32), glyph, k.num("glyphsize", h * 0.55));
    } else if (s == "round") {
        drawRound(p, w, color, state, glyph, k.num("glyphsize", 0), k.color("glyphcolor", "#ffffff"),
                  k.color("rim", "#e8b64c"));
    } else if (s == "panel") {
        // Reads "color" again to apply the style's own default instead of the general one above;
        // reading a key twice does no harm.
        drawPanel(p, w, h, k.color("color", "#22304d"), k.color("border", "#e8b64c"), k.num("radius", 24));
    } else if (s == "inset") {
        drawInset(p, w, h, k.color("color", "#0f1626cc"), k.num("radius", 12));
    } else if (s == "frame") {
        drawFrame(p, w, k.color("color", "#c8a060"), k.text("kind", "item"), glyph);
    } else if (s == "bar") {
        drawBar(p, w, h, color, k.text("kind", "fill"));
    } else if (s == "ribbon") {
        drawRibbon(p, w, h, k.color("color", "#c0392b"));
    } else if (s == "icon") {
        // Read as text first, because a colour read alone could not tell a missing disc from one
        // set to the default.
        if (k.text("disc", "") != "") {
            p.circle(w / 2, h / 2, std::min(w, h) / 2 - 1);
            p.set(k.color("disc", "#000000"));
            cairo_fill(cr);
        }
        // An icon must name a known glyph: with no glyph key the name is empty, is not found, and
        // the picture fails.
        if (!p.glyph(glyph, w / 2, h / 2, std::min(w, h) * k.num("fill", 0.9), color)) {  // NOLINT
            error = picture.path + ": unknown glyph '" + glyph + "'";
        }
    } else if (s == "ring") {
        if (k.text("kind", "magic") == "rim") {
            drawRim(p, w, k.color("color", "#e8b64c"));
        } else {
            drawRing(p, w, k.color("color", "#9fe3ff"));
        }
    } else if (s == "glow") {
        drawGlow(p, w, k.color("color", "#fff2a0"));
    } else if (s == "rays") {
        drawRays(p, w, k.color("color", "#fff2a0aa"), static_cast<int>(k.num("count", 12)));
    } else if (s == "medallion") {
        drawMedallion(p, w, k.color("color", "#3f86d8"), glyph, state);
    } else if (s == "card") {
        drawCard(p, w, h, k.color("color", "#e8b64c"), state);
    } else if (s == "pad") {
        drawPad(p, w, h, k.text("dir", "left"), state);
    } else if (s == "tip") {
        drawTip(p, w, h);
    } else if (s == "box") {
        drawBox(p, w, k.color("color", "#e8b64c"));
    } else if (s == "scene") {
        drawScene(p, w, h, k);
    } else if (s == "hall") {
        drawHall(p, w, h, k);
    }
    // The drawing functions ignore the result of glyph(), and some styles do not draw one at all.
    // Drawing it once on a throwaway surface finds a wrong name in either case.
    if (!glyph.empty() && s != "icon" && error.empty()) {
        cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
        cairo_t* pc = cairo_create(probe);
        Painter pp(pc);
        if (!pp.glyph(glyph, 2, 2, 2, color)) {
            error = picture.path + ": unknown glyph '" + glyph + "'";
        }
        cairo_destroy(pc);
        cairo_surface_destroy(probe);
    }
    k.num("w", 0);
    k.num("h", 0);
    k.num("d", 0);
    k.num("s", 0);
    // Only now has the style read its keys, so a key belonging to another style, such as "rim" on
    // a button, is reported as unknown.
    if (error.empty() && !k.ok(error)) {
        // error set by ok()
    }
    // Cairo keeps the first error in the context and ignores later drawing, so this one check
    // covers everything above, including a surface that could not be created.
    cairo_status_t st = cairo_status(cr);
    cairo_destroy(cr);
    if (error.empty() && st != CAIRO_STATUS_SUCCESS) {
        error = picture.path + ": drawing failed: " + cairo_status_to_string(st);
    }
    if (error.empty()) {
        std::filesystem::path out = std::filesystem::path(resDir) / picture.path;
        std::error_code ec;
        std::filesystem::create_directories(out.parent_path(), ec);
        // Written under a temporary name in the same folder and then renamed, so a failed write
        // does not leave a half-written picture under the final name.
        std::filesystem::path tmp = out;
        tmp += ".tmp";
        if (cairo_surface_write_to_png(surf, tmp.c_str()) != CAIRO_STATUS_SUCCESS) {
            error = picture.path + ": cannot write";
        } else {
            std::filesystem::rename(tmp, out, ec);
            if (ec) {
                error = picture.path + ": cannot write";
            }
        }
    }
    cairo_surface_destroy(surf);
    // Any message set along the way means failure; in the cases before the write, no file has been
    // touched.
    return error.empty();
}

}  // namespace uigen
