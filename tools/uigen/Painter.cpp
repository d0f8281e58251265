/*
 * Does the colour arithmetic and the path, gradient and icon drawing that pictures are built from,
 * on a cairo context it borrows and does not destroy. The shape methods add to the context's
 * current path; the gradient fills, strokeKeep and gloss paint that path and leave it in place, so
 * a caller can stack several on one shape and must then call cairo_new_path before starting the
 * next. glyph() instead clears the path on entry, paints a whole icon and leaves no path behind.
 * Path, source colour and line settings live in the cairo context, so they carry over from one
 * call to the next.
 */
#include "Painter.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>

namespace uigen {

namespace {
constexpr double kPi = std::numbers::pi;
}

// Turns two hex digits at a time into a channel from 0 to 1. "#ff8000" gives r = 1, g = 128/255 =
// 0.502, b = 0 and, having no fourth pair, a = 1.
Rgb Rgb::hex(const std::string& t) {
    // Defined before the validation but called only after it, so std::stoi meets nothing but hex
    // digits here and cannot throw.
    auto byte = [&](size_t i) { return std::stoi(t.substr(i, 2), nullptr, 16) / 255.0; };
    if ((t.size() != 7 && t.size() != 9) || t[0] != '#' ||
        t.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        // The member defaults apply here, which makes the result opaque white.
        return {};
    }
    return {byte(1), byte(3), byte(5), t.size() == 9 ? byte(7) : 1.0};
}

Rgb Rgb::lighter(double k) const {
    return {r + (1 - r) * k, g + (1 - g) * k, b + (1 - b) * k, a};
}
// Scales towards 0, so 0.4 with k = 0.25 becomes 0.3. Alpha is kept, which lets translucent
// colours be shaded without turning more solid.
Rgb Rgb::darker(double k) const {
    return {r * (1 - k), g * (1 - k), b * (1 - k), a};
}
// The three weights add up to 1, so white stays at 1 and black at 0, while pure green drops to
// 0.59.
Rgb Rgb::grey() const {
    double l = 0.3 * r + 0.59 * g + 0.11 * b;
    return {l, l, l, a};
}

// Adds a closed rounded rectangle without painting it. The four arcs run clockwise from the top
// right corner, and cairo_arc itself draws the straight side from the end of one arc to the start
// of the next.
void Painter::roundRect(double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side, or the corner arcs would overlap. A 100 by 40
    // shape asked for radius 50 gets 20 and becomes a pill.
    r = std::min(r, std::min(w, h) / 2);
    // Forgets the current point but keeps earlier subpaths. Without it the first arc would be
    // joined by a line to whatever was drawn before, and callers could not put several shapes into
    // one path.
    cairo_new_sub_path(cr_);
    // With y pointing down, growing angles turn clockwise: -kPi / 2 is straight up and 0 is to the
    // right, which makes this the top right corner.
    cairo_arc(cr_, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr_, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr_, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr_);
}

void Painter::circle(double cx, double cy, double radius) {
    // As in roundRect, this prevents a line from an earlier shape, so two circles can share one
    // path for a ring or a pair of eyes.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, radius, 0, 2 * kPi);
    cairo_close_path(cr_);
}

// y0 and y1 are user coordinates, not fractions of the shape. Cairo pads gradients by default, so
// anything above y0 gets the plain top colour and anything below y1 the plain bottom colour.
void Painter::fillVertical(const Rgb& top, const Rgb& bottom, double y0, double y1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr_, p);
    cairo_fill_preserve(cr_);
    // Drops only the local reference; the context holds its own for as long as the pattern is its
    // source.
    cairo_pattern_destroy(p);
}

// Both circles share one centre. Inside r0 the colour is plain `in`, beyond r1 it is plain `out`,
// so an r1 smaller than the shape leaves a flat outer zone.
void Painter::fillRadial(const Rgb& in, const Rgb& out, double cx, double cy, double r0, double r1) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    cairo_pattern_add_color_stop_rgba(p, 0, in.r, in.g, in.b, in.a);
    cairo_pattern_add_color_stop_rgba(p, 1, out.r, out.g, out.b, out.a);
    cairo_set_source(cr_, p);
    cairo_fill_preserve(cr_);
    cairo_pattern_destroy(p);
}

// The stroke is centred on the path, so a width of 3 reaches 1.5 outside the shape. Callers need
// to keep shapes that far from the picture's edge. Source, width, join and cap stay set
// afterwards.
void Painter::strokeKeep(const Rgb& c, double width) {
    set(c);
    cairo_set_line_width(cr_, width);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr_);
}

void Painter::gloss(double y0, double y1, double strength) {
    // The save and restore pair confines the clip to this call. The path is not part of cairo's
    // saved state, so it survives the restore and the caller can still stroke it.
    cairo_save(cr_);
    cairo_clip_preserve(cr_);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, strength);
    // The sheen falls to 35% of its strength at the middle and then to nothing within the next 2%,
    // which reads as a hard edge. With strength 0.45 from y = 0 to 100, alpha goes from 0.45 to
    // 0.16 at 50 and 0 at 52.
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, strength * 0.35);
    cairo_pattern_add_color_stop_rgba(p, 0.52, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr_, p);
    // Paints everywhere the clip allows, so the sheen takes the shape's outline without filling
    // the path itself.
    cairo_paint(cr_);
    cairo_pattern_destroy(p);
    cairo_restore(cr_);
}

// Icons are drawn in a unit square from -1 to 1 (y down), filled in their colour and outlined in ink.
bool Painter::glyph(const std::string& name, double cx, double cy, double size, const Rgb& color) {
    cairo_t* c = cr_;
    // This scales with the icon: at size 40 a unit is 20 pixels, so the outline is 1.8 pixels
    // wide.
    const double lw = 0.09;  // outline width in unit space
    // Finishes the current path: fills it, strokes it in ink and, because cairo_stroke does not
    // preserve, leaves the path empty for the next part of the icon.
    auto fillOutline = [&](const Rgb& f) {
        set(f);
        cairo_fill_preserve(c);
        set(kInk);
        cairo_set_line_width(c, lw);
        cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(c);
    };
    // Takes a flat list of x, y pairs and adds one closed polygon, unpainted. It reads the first
    // pair unconditionally, so the list needs at least two numbers.
    auto poly = [&](std::initializer_list<double> pts) {
        auto it = pts.begin();
        cairo_move_to(c, it[0], it[1]);
        for (size_t i = 2; i + 1 < pts.size(); i += 2) {
            cairo_line_to(c, it[i], it[i + 1]);
        }
        cairo_close_path(c);
    };
    // Strokes at once, together with any path still pending, so earlier shapes must have been
    // filled or stroked before it is called.
    auto line = [&](double x0, double y0, double x1, double y1, const Rgb& col, double w) {
        cairo_move_to(c, x0, y0);
        cairo_line_to(c, x1, y1);
        set(col);
        cairo_set_line_width(c, w);
        cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(c);
    };
    auto rr = [&](double x, double y, double w, double h, double r) { roundRect(x, y, w, h, r); };
    // The caller's colour and its two shades tint only the icons that use them. Others, such as
    // the coin or the sword, have fixed colours and look the same whatever is passed in.
    const Rgb light = color.lighter(0.45);
    const Rgb dark = color.darker(0.35);
    const Rgb steel = Rgb::hex("#cfd8e3");
    const Rgb wood = Rgb::hex("#8a5a2b");

    // The numbers are the case labels of the switch below, so a new icon needs an entry here and a
    // matching case. An entry alone would draw nothing and still report success.
    static const std::map<std::string, int> kIndex = {
        {"coin", 0},      {"diamond", 1}, {"lock", 2},    {"plus", 3},   {"close", 4},   {"pause", 5},
        {"left", 6},      {"right", 7},   {"switch", 8},  {"sword", 9},  {"helmet", 10}, {"armour", 11},
        {"gauntlet", 12}, {"boot", 13},   {"charm", 14},  {"chest", 15}, {"bag", 16},    {"calendar", 17},
        {"book", 18},     {"hammer", 19}, {"star", 20},   {"crown", 21}, {"skull", 22},  {"swords", 23},
        {"speaker", 24},  {"note", 25},   {"tick", 26},   {"gift", 27},  {"flag", 28},   {"play", 29},
        {"exit", 30},     {"fist", 31},   {"shield", 32}, {"gem", 33},   {"flame", 34},  {"gear", 35},
        {"minus", 36}};
    // The name is looked up before the context is touched, so an unknown name leaves path and
    // state as they were. PictureBook::draw relies on the false result to report bad names.
    auto found = kIndex.find(name);
    if (found == kIndex.end()) {
        return false;
    }
    cairo_save(c);
    cairo_translate(c, cx, cy);
    // The unit square is 2 wide, hence size / 2: at size 64 a unit is 32 pixels and -1 to 1 spans
    // 64.
    cairo_scale(c, size / 2, size / 2);
    // Drops any path the caller left, which would otherwise be painted along with the icon's first
    // shape.
    cairo_new_path(c);
    switch (found->second) {
        case 0:  // coin
            circle(0, 0, 0.9);
            fillOutline(Rgb::hex("#f5c542"));
            circle(0, 0, 0.62);
            set(Rgb::hex("#e0a82e"));
            cairo_fill(c);
            poly({-0.18, -0.4, 0.18, -0.4, 0.18, 0.4, -0.18, 0.4});
            set(Rgb::hex("#fff1a8"));
            cairo_fill(c);
            break;
        case 1:  // diamond
            poly({-0.55, -0.6, 0.55, -0.6, 0.9, -0.15, 0, 0.9, -0.9, -0.15});
            fillOutline(Rgb::hex("#5fd3f3"));
            // The facets go on after the outlined body and without an outline of their own, so ink
            // stays at the rim and along the one line drawn last.
            poly({-0.55, -0.6, -0.2, -0.15, 0, 0.9, -0.9, -0.15});
            set(Rgb::hex("#9fe9ff"));
            cairo_fill(c);
            poly({-0.2, -0.15, 0.2, -0.15, 0, 0.9});
            set(Rgb::hex("#3fb0d8"));
            cairo_fill(c);
            line(-0.9, -0.15, 0.9, -0.15, kInk, 0.06);
            break;
        case 2:  // lock
            // From kPi to 2 * kPi is the upper half circle, as y points down. The arc is stroked
            // twice, ink at 0.36 and then steel at 0.2, which leaves an ink edge of 0.08 on both
            // sides.
            cairo_arc(c, 0, -0.25, 0.45, kPi, 2 * kPi);
            set(kInk);
            cairo_set_line_width(c, 0.36);
            cairo_stroke(c);
            cairo_arc(c, 0, -0.25, 0.45, kPi, 2 * kPi);
            set(steel);
            cairo_set_line_width(c, 0.2);
            cairo_stroke(c);
            rr(-0.72, -0.2, 1.44, 1.1, 0.18);
            fillOutline(Rgb::hex("#f0b43c"));
            circle(0, 0.25, 0.15);
            set(kInk);
            cairo_fill(c);
            // The keyhole's lower part is filled with the ink set for its circle, since adding a
            // polygon does not change the source.
            poly({-0.07, 0.3, 0.07, 0.3, 0.1, 0.62, -0.1, 0.62});
            cairo_fill(c);
            break;
        case 3:  // plus
            poly({-0.25, -0.8, 0.25,  -0.8, 0.25,  -0.25, 0.8,  -0.25, 0.8,  0.25,  0.25,  0.25,
                  0.25,  0.8,  -0.25, 0.8,  -0.25, 0.25,  -0.8, 0.25,  -0.8, -0.25, -0.25, -0.25});
            fillOutline(color);
            break;
        case 4:  // close: a thick X
            // An upright cross turned by an eighth of a circle: the arm ending at (0, -0.9) comes
            // to lie at about (0.64, -0.64).
            cairo_rotate(c, kPi / 4);
            poly({-0.22, -0.9, 0.22,  -0.9, 0.22,  -0.22, 0.9,  -0.22, 0.9,  0.22,  0.22,  0.22,
                  0.22,  0.9,  -0.22, 0.9,  -0.22, 0.22,  -0.9, 0.22,  -0.9, -0.22, -0.22, -0.22});
            fillOutline(color);
            break;
        case 5:  // pause
            rr(-0.6, -0.7, 0.42, 1.4, 0.1);
            fillOutline(color);
            rr(0.18, -0.7, 0.42, 1.4, 0.1);
            fillOutline(color);
            break;
        case 6:  // left arrow
        case 7:  // right arrow
            // The right arrow is the left one mirrored, so its tip moves from x = -0.85 to 0.85
            // and both share the points below.
            if (found->second == 7) {
                cairo_scale(c, -1, 1);
            }
            poly({-0.85, 0, 0.05, -0.8, 0.05, -0.35, 0.8, -0.35, 0.8, 0.35, 0.05, 0.35, 0.05, 0.8});
            fillOutline(color);
            break;
        case 8:  // switch: two curved arrows
            for (int k = 0; k < 2; ++k) {
                cairo_save(c);
                // The second arrow is the first turned by half a circle. Each arc runs from 189 to
                // 333 degrees, over the top, with a wider ink stroke beneath the coloured one.
                cairo_rotate(c, k * kPi);
                cairo_arc(c, 0, 0, 0.62, kPi * 1.05, kPi * 1.85);
                set(kInk);
                cairo_set_line_width(c, 0.34);
                cairo_stroke(c);
                cairo_arc(c, 0, 0, 0.62, kPi * 1.05, kPi * 1.85);
                set(color);
                cairo_set_line_width(c, 0.2);
                cairo_stroke(c);
                poly({0.28, -0.95, 0.75, -0.5, 0.2, -0.3});
                fillOutline(color);
                cairo_restore(c);
            }
            break;
        case 9:  // sword (diagonal)
            // The sword is described upright and turned 45 degrees, which brings its tip from (0,
            // -1.1) to about (0.78, -0.78), inside the square.
            cairo_rotate(c, kPi / 4);
            poly({-0.13, -0.95, 0, -1.1, 0.13, -0.95, 0.13, 0.35, -0.13, 0.35});
            fillOutline(steel);
            line(0, -0.9, 0, 0.3, Rgb::hex("#ffffff").alpha(0.7), 0.05);
            rr(-0.45, 0.35, 0.9, 0.16, 0.06);
            fillOutline(Rgb::hex("#f0b43c"));
            rr(-0.09, 0.5, 0.18, 0.38, 0.05);
            fillOutline(wood);
            circle(0, 0.95, 0.11);
            fillOutline(Rgb::hex("#f0b43c"));
            break;
        case 10:  // helmet
            cairo_move_to(c, -0.8, 0.55);
            cairo_curve_to(c, -0.85, -0.4, -0.4, -0.85, 0, -0.85);
            cairo_curve_to(c, 0.4, -0.85, 0.85, -0.4, 0.8, 0.55);
            cairo_line_to(c, 0.3, 0.55);
            cairo_line_to(c, 0.3, 0.05);
            cairo_line_to(c, -0.3, 0.05);
            cairo_line_to(c, -0.3, 0.55);
            cairo_close_path(c);
            fillOutline(steel);
            poly({-0.1, -0.85, 0.1, -0.85, 0.1, 0.05, -0.1, 0.05});
            fillOutline(Rgb::hex("#f0b43c"));
            break;
        case 11:  // armour (breastplate)
            poly({-0.85, -0.55, -0.35, -0.8,  -0.15, -0.55, 0.15, -0.55, 0.35,  -0.8,
                  0.85,  -0.55, 0.65,  -0.05, 0.6,   0.85,  -0.6, 0.85,  -0.65, -0.05});
            fillOutline(steel);
            line(0, -0.45, 0, 0.75, kInk.alpha(0.6), 0.06);
            rr(-0.62, 0.3, 1.24, 0.14, 0.05);
            fillOutline(Rgb::hex("#f0b43c"));
            break;
        case 12:  // gauntlet
            rr(-0.55, -0.7, 0.95, 1.0, 0.3);
            fillOutline(steel);
            rr(0.25, -0.35, 0.45, 0.5, 0.2);
            fillOutline(steel);
            rr(-0.6, 0.3, 1.05, 0.55, 0.1);
            fillOutline(wood);
            for (int k = 0; k < 3; ++k) {
                line(-0.35 + k * 0.28, -0.62, -0.35 + k * 0.28, -0.2, kInk.alpha(0.6), 0.05);
            }
            break;
        case 13:  // boot
            poly({-0.45, -0.85, 0.2, -0.85, 0.2, 0.25, 0.85, 0.45, 0.85, 0.85, -0.5, 0.85});
            fillOutline(wood);
            rr(-0.5, -0.85, 0.75, 0.25, 0.06);
            fillOutline(Rgb::hex("#f0b43c"));
            line(-0.5, 0.68, 0.85, 0.68, kInk.alpha(0.6), 0.06);
            break;
        case 14:  // charm (amulet)
            cairo_arc(c, 0, -0.2, 0.6, kPi * 1.1, kPi * 1.9);
            set(Rgb::hex("#f0b43c"));
            cairo_set_line_width(c, 0.1);
            cairo_stroke(c);
            poly({0, -0.3, 0.55, 0.25, 0, 0.9, -0.55, 0.25});
            fillOutline(Rgb::hex("#f0b43c"));
            poly({0, -0.05, 0.3, 0.28, 0, 0.62, -0.3, 0.28});
            fillOutline(Rgb::hex("#e04848"));
            break;
        case 15:  // chest
            rr(-0.9, -0.35, 1.8, 1.15, 0.1);
            fillOutline(wood);
            cairo_move_to(c, -0.9, -0.3);
            // A cubic curve with both control points at the same height gets three quarters of the
            // way to them, so the lid peaks near y = -0.79 and not at -0.95.
            cairo_curve_to(c, -0.9, -0.95, 0.9, -0.95, 0.9, -0.3);
            cairo_close_path(c);
            fillOutline(wood.lighter(0.15));
            rr(-0.9, -0.38, 1.8, 0.16, 0.04);
            fillOutline(Rgb::hex("#f0b43c"));
            rr(-0.18, -0.3, 0.36, 0.45, 0.06);
            fillOutline(Rgb::hex("#f0b43c"));
            break;
        case 16:  // bag of coins
            cairo_move_to(c, -0.3, -0.55);
            cairo_curve_to(c, -1.0, 0.0, -0.95, 0.9, 0, 0.9);
            cairo_curve_to(c, 0.95, 0.9, 1.0, 0.0, 0.3, -0.55);
            cairo_close_path(c);
            fillOutline(Rgb::hex("#c98d4a"));
            poly({-0.45, -0.9, 0.45, -0.9, 0.3, -0.55, -0.3, -0.55});
            fillOutline(Rgb::hex("#c98d4a"));
            rr(-0.38, -0.62, 0.76, 0.14, 0.05);
            fillOutline(Rgb::hex("#e04848"));
            circle(0, 0.3, 0.3);
            fillOutline(Rgb::hex("#f5c542"));
            break;
        case 17:  // calendar
            rr(-0.8, -0.65, 1.6, 1.5, 0.15);
            fillOutline(Rgb::hex("#fdf6e3"));
            rr(-0.8, -0.65, 1.6, 0.45, 0.15);
            fillOutline(Rgb::hex("#e04848"));
            // Steps by 2, so k is -1 and then 1: one binding ring on either side of the middle.
            for (int k = -1; k <= 1; k += 2) {
                rr(k * 0.4 - 0.08, -0.9, 0.16, 0.45, 0.06);
                fillOutline(steel);
            }
            for (int yy = 0; yy < 2; ++yy) {
                for (int xx = 0; xx < 3; ++xx) {
                    rr(-0.55 + xx * 0.4, 0.0 + yy * 0.38, 0.28, 0.26, 0.05);
                    set(yy == 1 && xx == 2 ? Rgb::hex("#e04848") : Rgb::hex("#b0a48a"));
                    cairo_fill(c);
                }
            }
            break;
        case 18:  // book with a star (skills)
            rr(-0.8, -0.8, 1.6, 1.6, 0.12);
            fillOutline(Rgb::hex("#7b4bc9"));
            rr(-0.62, -0.8, 1.42, 1.45, 0.08);
            fillOutline(Rgb::hex("#9b6be6"));
            cairo_save(c);
            cairo_translate(c, 0.09, -0.08);
            cairo_scale(c, 0.5, 0.5);
            for (int k = 0; k < 10; ++k) {
                // Even steps use the outer radius and odd ones the inner, 36 degrees apart and
                // starting straight up, which gives five points.
                double rad = k % 2 ? 0.42 : 1.0;
                double ang = -kPi / 2 + k * kPi / 5;
                if (k == 0) {
                    cairo_move_to(c, rad * std::cos(ang), rad * std::sin(ang));
                } else {
                    cairo_line_to(c, rad * std::cos(ang), rad * std::sin(ang));
                }
            }
            cairo_close_path(c);
            // Path points are fixed when added, so restoring the scale here does not move the
            // star. It has to come before fillOutline, or the outline would shrink to half its
            // width.
            cairo_restore(c);
            fillOutline(Rgb::hex("#ffd84a"));
            break;
        case 19:  // hammer
            cairo_rotate(c, -kPi / 5);
            rr(-0.1, -0.3, 0.2, 1.25, 0.06);
            fillOutline(wood);
            rr(-0.65, -0.75, 1.3, 0.5, 0.1);
            fillOutline(steel);
            break;
        case 20:  // star
        case 33:  // gem (a five-point star in the gem colour)
            for (int k = 0; k < 10; ++k) {
                double rad = k % 2 ? 0.42 : 0.95;
                double ang = -kPi / 2 + k * kPi / 5;
                if (k == 0) {
                    // The star reaches 0.95 up but only about 0.77 down, so it is shifted by 0.05
                    // to look centred.
                    cairo_move_to(c, rad * std::cos(ang), rad * std::sin(ang) + 0.05);
                } else {
                    cairo_line_to(c, rad * std::cos(ang), rad * std::sin(ang) + 0.05);
                }
            }
            cairo_close_path(c);
            fillOutline(found->second == 20 ? Rgb::hex("#ffd84a") : color);
            break;
        case 21:  // crown
            poly({-0.9, 0.6, -0.9, -0.45, -0.45, 0.0, 0, -0.7, 0.45, 0.0, 0.9, -0.45, 0.9, 0.6});
            fillOutline(Rgb::hex("#f5c542"));
            for (double x : {-0.9, 0.0, 0.9}) {
                circle(x, x == 0 ? -0.75 : -0.5, 0.13);
                fillOutline(Rgb::hex("#e04848"));
            }
            rr(-0.9, 0.4, 1.8, 0.22, 0.05);
            fillOutline(Rgb::hex("#e0a82e"));
            break;
        case 22:  // skull
            cairo_move_to(c, -0.75, 0.1);
            cairo_curve_to(c, -0.85, -0.95, 0.85, -0.95, 0.75, 0.1);
            cairo_line_to(c, 0.45, 0.35);
            cairo_line_to(c, 0.45, 0.8);
            cairo_line_to(c, -0.45, 0.8);
            cairo_line_to(c, -0.45, 0.35);
            cairo_close_path(c);
            fillOutline(Rgb::hex("#f2ede0"));
            circle(-0.32, -0.1, 0.2);
            circle(0.32, -0.1, 0.2);
            set(kInk);
            cairo_fill(c);
            poly({0, 0.15, 0.1, 0.35, -0.1, 0.35});
            cairo_fill(c);
            break;
        case 23:  // crossed swords
            for (int k = -1; k <= 1; k += 2) {
                cairo_save(c);
                cairo_scale(c, k, 1);
                cairo_scale(c, 0.85, 0.85);
                // Calls itself with size 2, a scale of exactly 1, so the sword is drawn in the
                // unit space set up here: first mirrored, then unmirrored on top of it.
                glyph("sword", 0, 0, 2, color);
                cairo_restore(c);
            }
            break;
        case 24:  // speaker
            poly({-0.85, -0.3, -0.4, -0.3, 0.1, -0.8, 0.1, 0.8, -0.4, 0.3, -0.85, 0.3});
            fillOutline(color);
            for (double rad : {0.45, 0.75}) {
                // Each wave is stroked before the next arc is added, as cairo_arc would otherwise
                // join the two with a line.
                cairo_arc(c, 0.1, 0, rad, -kPi / 4, kPi / 4);
                set(color);
                cairo_set_line_width(c, 0.13);
                cairo_stroke(c);
            }
            break;
        case 25:  // music note
            circle(-0.35, 0.55, 0.3);
            fillOutline(color);
            circle(0.5, 0.35, 0.3);
            fillOutline(color);
            poly({-0.1, 0.55, -0.1, -0.7, 0.75, -0.9, 0.75, 0.35, 0.67, 0.35, 0.67, -0.55, -0.02, -0.38,
                  -0.02, 0.55});
            fillOutline(color);
            break;
        case 26:  // tick
            poly({-0.85, 0.0, -0.55, -0.3, -0.2, 0.1, 0.6, -0.75, 0.9, -0.45, -0.2, 0.7});
            fillOutline(color);
            break;
        case 27:  // gift
            rr(-0.8, -0.25, 1.6, 1.1, 0.1);
            fillOutline(color);
            rr(-0.9, -0.5, 1.8, 0.35, 0.08);
            fillOutline(light);
            rr(-0.14, -0.5, 0.28, 1.35, 0.02);
            fillOutline(Rgb::hex("#f5c542"));
            cairo_arc(c, -0.3, -0.65, 0.25, 0, 2 * kPi);
            cairo_arc(c, 0.3, -0.65, 0.25, 0, 2 * kPi);
            set(Rgb::hex("#f5c542"));
            cairo_set_line_width(c, 0.12);
            cairo_stroke(c);
            break;
        case 28:  // flag
            rr(-0.7, -0.9, 0.14, 1.8, 0.05);
            fillOutline(wood);
            poly({-0.56, -0.85, 0.85, -0.55, -0.56, -0.1});
            fillOutline(color);
            break;
        case 29:  // play
            poly({-0.55, -0.8, 0.85, 0, -0.55, 0.8});
            fillOutline(color);
            break;
        case 30:  // exit door
            rr(-0.7, -0.85, 1.0, 1.7, 0.08);
            fillOutline(wood);
            circle(0.1, 0.05, 0.09);
            set(Rgb::hex("#f5c542"));
            cairo_fill(c);
            poly({0.35, -0.2, 0.65, -0.2, 0.65, -0.45, 0.95, 0, 0.65, 0.45, 0.65, 0.2, 0.35, 0.2});
            fillOutline(color);
            break;
        case 31:  // fist
            rr(-0.7, -0.6, 1.3, 1.0, 0.3);
            fillOutline(Rgb::hex("#f0c090"));
            for (int k = 0; k < 3; ++k) {
                line(-0.35 + k * 0.33, -0.55, -0.35 + k * 0.33, -0.15, kInk.alpha(0.7), 0.06);
            }
            rr(-0.55, 0.35, 1.0, 0.5, 0.1);
            fillOutline(Rgb::hex("#e04848"));
            break;
        case 32:  // shield
            cairo_move_to(c, 0, -0.9);
            cairo_line_to(c, 0.8, -0.6);
            cairo_curve_to(c, 0.8, 0.2, 0.4, 0.7, 0, 0.95);
            cairo_curve_to(c, -0.4, 0.7, -0.8, 0.2, -0.8, -0.6);
            cairo_close_path(c);
            fillOutline(color);
            cairo_move_to(c, 0, -0.6);
            cairo_line_to(c, 0.5, -0.42);
            // Closing the path runs straight back up the middle, so only the right half of the
            // shield gets the lighter colour.
            cairo_curve_to(c, 0.5, 0.1, 0.25, 0.45, 0, 0.62);
            cairo_close_path(c);
            set(light);
            cairo_fill(c);
            break;
        case 34:  // flame
            cairo_move_to(c, 0, -0.95);
            cairo_curve_to(c, 0.5, -0.4, 0.85, 0.0, 0.6, 0.55);
            cairo_curve_to(c, 0.4, 0.95, -0.4, 0.95, -0.6, 0.55);
            cairo_curve_to(c, -0.8, 0.1, -0.3, -0.2, 0, -0.95);
            cairo_close_path(c);
            fillOutline(Rgb::hex("#ff8a2a"));
            cairo_move_to(c, 0, -0.3);
            cairo_curve_to(c, 0.3, 0.0, 0.45, 0.3, 0.3, 0.6);
            cairo_curve_to(c, 0.15, 0.8, -0.15, 0.8, -0.3, 0.6);
            cairo_curve_to(c, -0.4, 0.3, -0.15, 0.1, 0, -0.3);
            cairo_close_path(c);
            set(Rgb::hex("#ffe066"));
            cairo_fill(c);
            break;
        case 35:  // gear: eight teeth round a ring
            for (int k = 0; k < 8; ++k) {
                cairo_save(c);
                cairo_rotate(c, k * kPi / 4);
                // The eight teeth are gathered in one path and painted together after the loop.
                // They reach from radius 0.95 in to 0.5, so the disc of radius 0.66 drawn next
                // hides their inner ends.
                rr(-0.17, -0.95, 0.34, 0.45, 0.06);
                cairo_restore(c);
            }
            fillOutline(steel);
            circle(0, 0, 0.66);
            fillOutline(steel);
            circle(0, 0, 0.28);
            fillOutline(dark);
            break;
        case 36:  // minus
            poly({-0.8, -0.25, 0.8, -0.25, 0.8, 0.25, -0.8, 0.25});
            fillOutline(color);
            break;
    }
    (void)dark;
    // Undoes the icon's transforms along with the source and line settings it changed, so the
    // caller's drawing state is as before.
    cairo_restore(c);
    return true;
}

}  // namespace uigen
