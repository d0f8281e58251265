/*
 * Draws one symbol, picked by its name from a chain of comparisons, straight into the caller's
 * cairo context around the origin. Each branch lays a path and hands it to a paint call before
 * starting the next piece, so the order of the calls is the stacking order and later pieces cover
 * the joints of earlier ones. Long straight items are put together by shared helpers that agree on
 * the same coordinates, with the point towards negative y. Nothing is kept between calls, and an
 * unknown name draws nothing.
 */
#include "Icons.h"

#include <cmath>

namespace icons {

namespace {

// The blade stands point up, with its foot at y = 8 and its shoulders at w - len. For len 40 and w
// 11 the shoulders are at -29 and the tip at -43.3, so the symbol reaches a little further than
// len.
void blade(cairo_t* cr, double len, double w, const Color& metal, const Style& st) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -w / 2, 8);
    cairo_line_to(cr, -w / 2, -len + w);
    cairo_line_to(cr, 0, -len - w * 0.3);
    cairo_line_to(cr, w / 2, -len + w);
    cairo_line_to(cr, w / 2, 8);
    cairo_close_path(cr);
    paint::shade(cr, metal, st);
    // A light streak right of the centre line. Its width follows the blade (1.76 for w 11), and
    // the floor of 1.5 takes over below about w 9.4.
    cairo_move_to(cr, w * 0.12, 4);
    cairo_line_to(cr, w * 0.12, -len + w);
    paint::stroke(cr, metal.lighter(0.6), std::max(1.5, w * 0.16));
}

// Must follow blade(): the guard starts at y = 6 and so covers the blade's foot, which ends at 8.
// The grip runs from 13 to 31 and the round end is centred at 34, overlapping the grip. Widths
// scale with w (a guard of 35.2 for w 11), while the heights of guard and grip are fixed.
void hilt(cairo_t* cr, double w, const Color& gold, const Color& grip, const Style& st) {
    paint::roundRect(cr, -w * 1.6, 6, w * 3.2, 7, 3);
    paint::shade(cr, gold, st);
    paint::roundRect(cr, -w * 0.3, 13, w * 0.6, 18, 3);
    paint::shade(cr, grip, st);
    paint::ellipse(cr, 0, 34, w * 0.45, w * 0.45);
    paint::shade(cr, gold, st);
}

// Points up and is centred on the origin, with parts placed from half the length. For len 84 the
// shaft runs from y = -32 to 42, the tip reaches -50 and the feathers end at 48, which nearly
// fills the box.
void arrowShape(cairo_t* cr, double len, const Color& shaft, const Color& head, const Style& st) {
    paint::roundRect(cr, -2.5, -len / 2 + 10, 5, len - 10, 2);
    paint::shade(cr, shaft, st);
    const double tip[] = {0, -len / 2 - 8, -8, -len / 2 + 10, 8, -len / 2 + 10};
    paint::polygon(cr, tip, 3);
    paint::shade(cr, head, st);
    // The sign mirrors one feather outline to the other side of the shaft.
    for (int s : {-1, 1}) {
        const double f[] = {0, len / 2 - 14, s * 9.0, len / 2 - 4, s * 9.0, len / 2 + 6, 0, len / 2 - 2};
        paint::polygon(cr, f, 4);
        paint::shade(cr, Color{0.96, 0.94, 0.88, 1}, st);
    }
}

}  // namespace

// Branches that begin with a bare move, such as bow and crack, add to the current path, so the
// context is expected to arrive with an empty one. Names must match exactly, including case.
bool mark(cairo_t* cr, const std::string& kind, const Color& c, const Color& c2, const Style& st) {
    // Handles and shafts use this fixed brown whatever colours the caller passes.
    const Color wood = Color::parse("#8a5a32");
    // The three swords share one construction. The wooden one ignores the main colour for its
    // blade but still takes the accent for its guard, and only the greatsword changes the size.
    if (kind == "sword" || kind == "greatsword" || kind == "woodsword") {
        const double w = kind == "greatsword" ? 15 : 11;
        blade(cr, kind == "greatsword" ? 46 : 40, w, kind == "woodsword" ? Color::parse("#c49a6c") : c, st);
        hilt(cr, w, c2, wood.darker(0.3), st);
    } else if (kind == "dagger") {
        // The hilt gets a width of 9 against the blade's 10, which keeps the guard at 28.8 across.
        blade(cr, 28, 10, c, st);
        hilt(cr, 9, c2, wood.darker(0.3), st);
    } else if (kind == "bow") {
        // Outlined by stroking the same curve twice: ink 11 wide below, colour 6 wide on top,
        // leaving 2.5 of ink showing along each side. Both curves must stay identical.
        cairo_move_to(cr, -8, -42);
        cairo_curve_to(cr, 26, -20, 26, 20, -8, 42);
        paint::stroke(cr, st.ink, 11);
        cairo_move_to(cr, -8, -42);
        cairo_curve_to(cr, 26, -20, 26, 20, -8, 42);
        paint::stroke(cr, c, 6);
        cairo_move_to(cr, -8, -42);
        cairo_line_to(cr, -8, 42);
        paint::stroke(cr, Color{0.95, 0.92, 0.85, 1}, 2);
        // The quarter turn makes the upright arrow point right, the way the bow bulges. Save and
        // restore keep that turn from reaching whatever the caller draws next.
        cairo_save(cr);
        cairo_rotate(cr, M_PI / 2);
        arrowShape(cr, 70, wood, c2, st);
        cairo_restore(cr);
    } else if (kind == "arrow") {
        arrowShape(cr, 84, wood, c, st);
    } else if (kind == "fist") {
        paint::roundRect(cr, -24, -26, 48, 44, 14);
        paint::shade(cr, c, st);
        // Three short lines at x = -12, 0 and 12 split the 48 wide block into four fingers.
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, -24 + 12 * (i + 1), -26);
            cairo_line_to(cr, -24 + 12 * (i + 1), -8);
            paint::stroke(cr, c.darker(0.45), 2.5);
        }
        // The thumb and then the cuff go on last, so they overlap the hand.
        paint::roundRect(cr, -30, -6, 18, 22, 8);
        paint::shade(cr, c, st);
        paint::roundRect(cr, -20, 16, 40, 22, 6);
        paint::shade(cr, c2, st);
    } else if (kind == "shield") {
        // The left half repeats the right half's control points with x negated and in reverse
        // order; change both together to keep the shield symmetric.
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 0, -42);
        cairo_curve_to(cr, 18, -34, 30, -36, 34, -38);
        cairo_curve_to(cr, 36, 0, 24, 28, 0, 44);
        cairo_curve_to(cr, -24, 28, -36, 0, -34, -38);
        cairo_curve_to(cr, -30, -36, -18, -34, 0, -42);
        cairo_close_path(cr);
        paint::shade(cr, c, st);
        // Both bars of the emblem belong to one path and are stroked together.
        cairo_move_to(cr, 0, -30);
        cairo_line_to(cr, 0, 30);
        cairo_move_to(cr, -22, -8);
        cairo_line_to(cr, 22, -8);
        paint::stroke(cr, c2, 7);
    } else if (kind == "hammer") {
        // The handle comes first because its top, at y = -14, is tucked under the head, which
        // reaches down to -12.
        paint::roundRect(cr, -4, -14, 8, 56, 3);
        paint::shade(cr, wood, st);
        paint::roundRect(cr, -28, -40, 56, 28, 5);
        paint::shade(cr, c, st);
        paint::roundRect(cr, -28, -32, 56, 6, 2);
        paint::flat(cr, c2);
    } else if (kind == "axe") {
        paint::roundRect(cr, -4, -40, 8, 82, 3);
        paint::shade(cr, wood, st);
        // The inner edge lies at x = 2, inside the handle's right side at 4, so no gap opens
        // between blade and wood.
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 2, -34);
        cairo_curve_to(cr, 26, -46, 38, -30, 38, -14);
        cairo_curve_to(cr, 38, 2, 26, 10, 2, 2);
        cairo_close_path(cr);
        paint::shade(cr, c, st);
    } else if (kind == "helmet") {
        cairo_new_sub_path(cr);
        // With y down, angles from pi to 2 pi pass over the top, giving the dome from (-34, 4) to
        // (34, 4). The lines that follow cut the face opening, 24 wide, up to y = 10.
        cairo_arc(cr, 0, 4, 34, M_PI, 2 * M_PI);
        cairo_line_to(cr, 34, 26);
        cairo_line_to(cr, 12, 26);
        cairo_line_to(cr, 12, 10);
        cairo_line_to(cr, -12, 10);
        cairo_line_to(cr, -12, 26);
        cairo_line_to(cr, -34, 26);
        cairo_close_path(cr);
        paint::shade(cr, c, st);
        paint::roundRect(cr, -4, -30, 8, 34, 3);
        paint::flat(cr, c2);
        // The plume starts at the top of the crest strip and sweeps to the left, so it must be
        // drawn after the strip.
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -4, -30);
        cairo_curve_to(cr, -20, -46, -34, -40, -38, -26);
        cairo_curve_to(cr, -26, -32, -14, -30, -4, -22);
        cairo_close_path(cr);
        paint::shade(cr, c2, st);
    } else if (kind == "armour") {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -14, -38);
        cairo_line_to(cr, -36, -28);
        cairo_line_to(cr, -40, -4);
        cairo_line_to(cr, -26, 0);
        cairo_line_to(cr, -26, 38);
        cairo_line_to(cr, 26, 38);
        cairo_line_to(cr, 26, 0);
        cairo_line_to(cr, 40, -4);
        cairo_line_to(cr, 36, -28);
        cairo_line_to(cr, 14, -38);
        // This curve runs back to the starting point and dips between the shoulders to form the
        // neckline.
        cairo_curve_to(cr, 6, -28, -6, -28, -14, -38);
        cairo_close_path(cr);
        paint::shade(cr, c, st);
        cairo_move_to(cr, -24, 8);
        cairo_curve_to(cr, -8, 14, 8, 14, 24, 8);
        cairo_move_to(cr, -24, 22);
        cairo_curve_to(cr, -8, 28, 8, 28, 24, 22);
        paint::stroke(cr, c2, 3.5);
    } else if (kind == "gauntlet") {
        paint::roundRect(cr, -18, -8, 36, 46, 8);
        paint::shade(cr, c, st);
        // Fingers are 8.5 wide at a step of 9.5, leaving gaps of 1. They end at y = -4, below the
        // palm's top edge at -8, so they join it.
        for (int i = 0; i < 4; ++i) {
            paint::roundRect(cr, -18 + i * 9.5, -40, 8.5, 36, 4);
            paint::shade(cr, c, st);
        }
        paint::roundRect(cr, -30, -4, 14, 28, 6);
        paint::shade(cr, c, st);
        paint::roundRect(cr, -20, 24, 40, 10, 3);
        paint::shade(cr, c2, st);
    } else if (kind == "boot") {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -20, -40);
        cairo_line_to(cr, 10, -40);
        cairo_line_to(cr, 10, 14);
        cairo_curve_to(cr, 30, 16, 40, 22, 40, 36);
        cairo_line_to(cr, -22, 36);
        cairo_close_path(cr);
        paint::shade(cr, c, st);
        // Cuff and sole are wider than the leg and foot they cover, which hides the outline's
        // straight ends.
        paint::roundRect(cr, -24, -42, 38, 12, 4);
        paint::shade(cr, c2, st);
        paint::roundRect(cr, -22, 30, 62, 8, 3);
        paint::shade(cr, c.darker(0.4), st);
    } else if (kind == "amulet") {
        // The chain sags to about y = -14.5, while the pendant's top is at -18, so drawing the
        // pendant afterwards hides the bottom of the chain.
        cairo_move_to(cr, -24, -40);
        cairo_curve_to(cr, -24, -6, 24, -6, 24, -40);
        paint::stroke(cr, c2, 4);
        paint::ellipse(cr, 0, 10, 24, 28);
        paint::shade(cr, c2, st);
        paint::ellipse(cr, 0, 10, 14, 18);
        paint::shade(cr, c, st);
        paint::ellipse(cr, -5, 2, 4, 6);
        paint::flat(cr, Color{1, 1, 1, 0.7});
    } else if (kind == "spiral") {
        // Clears any leftover path first. Over 91 points the angle grows to 12.6 radians, about
        // two turns, and the radius from 4 to 44.5.
        cairo_new_path(cr);
        for (int i = 0; i <= 90; ++i) {
            const double a = i * 0.14, r = 4 + i * 0.45;
            const double x = std::cos(a) * r, y = std::sin(a) * r;
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        paint::stroke(cr, st.ink, 12);
        // Lays the same points again for the narrower coloured stroke; the numbers must match the
        // loop above or the outline becomes uneven.
        for (int i = 0; i <= 90; ++i) {
            const double a = i * 0.14, r = 4 + i * 0.45;
            const double x = std::cos(a) * r, y = std::sin(a) * r;
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        paint::stroke(cr, c, 6);
    } else if (kind == "burst") {
        cairo_new_sub_path(cr);
        for (int i = 0; i < 16; ++i) {
            // Points sit 22.5 degrees apart and alternate between radius 44 and 18, which makes a
            // star of eight spikes with the first at (44, 0).
            const double a = i * M_PI / 8, r = i % 2 ? 18 : 44;
            if (i == 0)
                cairo_move_to(cr, std::cos(a) * r, std::sin(a) * r);
            else
                cairo_line_to(cr, std::cos(a) * r, std::sin(a) * r);
        }
        cairo_close_path(cr);
        paint::shade(cr, c, st);
        paint::ellipse(cr, 0, 0, 12, 12);
        paint::flat(cr, c2);
    } else if (kind == "crack") {
        // Seven x, y pairs; the loops below count pairs, so adding a point means raising their
        // limit of 7 in both places.
        const double pts[] = {-40, 30, -14, 6, -20, -6, 6, -30, 0, -8, 12, -4, 40, -36};
        cairo_move_to(cr, pts[0], pts[1]);
        for (int i = 1; i < 7; ++i)
            cairo_line_to(cr, pts[2 * i], pts[2 * i + 1]);
        paint::stroke(cr, st.ink, 12);
        cairo_move_to(cr, pts[0], pts[1]);
        for (int i = 1; i < 7; ++i)
            cairo_line_to(cr, pts[2 * i], pts[2 * i + 1]);
        paint::stroke(cr, c, 6);
    } else if (kind == "cross") {
        paint::roundRect(cr, -12, -38, 24, 76, 6);
        paint::shade(cr, c, st);
        paint::roundRect(cr, -38, -12, 76, 24, 6);
        paint::shade(cr, c, st);
        // A flat square over the crossing gives the centre one plain tone where the second bar was
        // shaded over the first. This kind uses only the main colour.
        paint::roundRect(cr, -10, -10, 20, 20, 4);
        paint::flat(cr, c);
    } else if (kind == "lines") {
        // Each line lies 22 lower and 6 further right than the one before, so the group slants:
        // the first spans x = -40 to 24, the last -28 to 36.
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, -40 + i * 6, -22 + i * 22);
            cairo_line_to(cr, 24 + i * 6, -22 + i * 22);
            paint::stroke(cr, st.ink, 9);
            cairo_move_to(cr, -40 + i * 6, -22 + i * 22);
            cairo_line_to(cr, 24 + i * 6, -22 + i * 22);
            paint::stroke(cr, c, 4.5);
        }
    } else if (kind == "skull") {
        paint::ellipse(cr, 0, -6, 32, 30);
        paint::shade(cr, c, st);
        paint::roundRect(cr, -16, 14, 32, 20, 5);
        paint::shade(cr, c, st);
        for (int s : {-1, 1}) {
            paint::ellipse(cr, s * 12, -4, 8, 10);
            paint::flat(cr, st.ink);
        }
        // Tooth gaps at x = -7, 0 and 7 run from y = 20 to 32, staying within the jaw, which
        // covers 14 to 34.
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, i * 7, 20);
            cairo_line_to(cr, i * 7, 32);
            paint::stroke(cr, st.ink, 2.5);
        }
    } else if (kind == "flame") {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 0, -44);
        cairo_curve_to(cr, 10, -20, 34, -10, 28, 14);
        cairo_curve_to(cr, 24, 34, 10, 42, 0, 42);
        cairo_curve_to(cr, -20, 42, -32, 26, -28, 6);
        cairo_curve_to(cr, -24, -12, -6, -16, 0, -44);
        cairo_close_path(cr);
        paint::shade(cr, c, st);
        paint::ellipse(cr, 0, 20, 12, 18);
        paint::flat(cr, c2);
    } else if (kind == "ring") {
        // Here the accent colours the band and the main colour the stone. The stone spans y = -40
        // to -12 and is drawn last to cover the band's top at -24.
        paint::ellipse(cr, 0, 6, 30, 30);
        paint::stroke(cr, st.ink, 14);
        paint::ellipse(cr, 0, 6, 30, 30);
        paint::stroke(cr, c2, 8);
        const double gem[] = {0, -40, 14, -24, 0, -12, -14, -24};
        paint::polygon(cr, gem, 4);
        paint::shade(cr, c, st);
    } else {
        return false;
    }
    return true;
}

}  // namespace icons
