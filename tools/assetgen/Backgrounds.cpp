/*
 * Paints side-view battle scenery from JSON looks and writes one PNG for each distinct background
 * named in the level table. writeBackgrounds reads the looks and the table, then draw builds a
 * picture from back to front: sky, two ridges, two rows of props, floor, path, ground details and
 * a dark fade. Later layers hide the lower edges of earlier ones, so their order matters. A single
 * seeded generator is passed through all the layers, so an extra or missing draw in one layer
 * changes what the following ones look like. Coordinates are picture rows and columns, with y
 * growing downward.
 */
#include "Backgrounds.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>

#include "Image.h"
#include "Output.h"
#include "Paint.h"
#include "tools/dbcommon/DesignTableCells.h"

namespace {

// Shared by all layers; the path and the bottom fade are measured up from kH, the ridges and props
// from the horizon.
constexpr int kW = 1024, kH = 720;
constexpr double kHorizon = 720 - 290;  // picture row where the floor begins

// A small deterministic generator (xorshift32): the same seed draws the same scenery on every machine.
class Dice {
  public:
    // Zero is replaced because shifts and xors of zero stay zero, which would make each later
    // value the same.
    explicit Dice(uint32_t seed) : s_(seed ? seed : 1) {}
    // Advances the state, then takes its low 24 bits over 2^24, so the result is at least 0 and
    // below 1. Callers rely on 1 being excluded when they turn it into an index.
    double unit() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return (s_ & 0xffffff) / static_cast<double>(0x1000000);
    }
    double range(double a, double b) { return a + (b - a) * unit(); }

  private:
    uint32_t s_;
};

// The fallback serves only a missing key; a key that is present must hold a string.
Color hex(const nlohmann::json& j, const char* key, const char* fb) {
    return Color::parse(j.value(key, std::string(fb)));
}

// Fills the path already on the context, so the caller outlines the area first. y0 and y1 place
// only the gradient's two colours, not the area's edges.
void vertical(cairo_t* cr, double y0, double y1, const Color& a, const Color& b) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(g, 0, a.r, a.g, a.b, a.a);
    cairo_pattern_add_color_stop_rgba(g, 1, b.r, b.g, b.b, b.a);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the pattern; this drops the one made here.
    cairo_pattern_destroy(g);
}

// A ridge line across the picture from sines with random phases.
void ridge(cairo_t* cr, Dice& d, double base, double amp, double roughness, bool jagged) {
    // Braced initialisers run left to right, so the three phases take their draws in a fixed
    // order. The function only leaves a closed path behind; the caller colours it.
    double ph[3] = {d.range(0, 6.28), d.range(0, 6.28), d.range(0, 6.28)};
    // The path runs past both edges so that its outline never draws a line down the picture's sides
    // (which would show at every seam of the tiling).
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -16, kH + 16);
    for (int x = -16; x <= kW + 16; x += jagged ? 16 : 8) {
        // Subtracting raises the line, as y grows downward. With base 310, amplitude 90 and
        // roughness 0.2, the sines reach at most 1.05 times the amplitude, so the line stays
        // between rows 215.5 and 404.5 before any jagged offset.
        double y = base - amp * (0.55 * std::sin(x / 170.0 + ph[0]) + 0.3 * std::sin(x / 73.0 + ph[1]) +
                                 roughness * std::sin(x / 23.0 + ph[2]));
        // In jagged mode points are 16 apart and every second one drops by 0.18 of the amplitude,
        // 16.2 rows for 90, which gives a saw-tooth edge.
        if (jagged && (x / 16) % 2)
            y += amp * 0.18;
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, kW + 16, kH + 16);
    cairo_close_path(cr);
}

// The point (x, y) is the foot of the trunk and s scales all sizes. The trunk reaches 2 units
// below y, and the crown is painted afterwards so that it covers the trunk's top.
void tree(cairo_t* cr, double x, double y, double s, const Color& leaf, const Color& trunk, const Style& st,
          bool pine) {
    paint::roundRect(cr, x - 5 * s, y - 40 * s, 10 * s, 42 * s, 3 * s);
    paint::shade(cr, trunk, st);
    if (pine) {
        // Tiers go from bottom to top, each overlapping the one below. At scale 1 their half
        // widths are 34, 26 and 18, and the first tip is 74 above the foot, the last 130.
        for (int i = 0; i < 3; ++i) {
            const double w = (34 - i * 8) * s, top = y - (40 + i * 28) * s;
            const double pts[] = {x - w, top + 10 * s, x, top - 34 * s, x + w, top + 10 * s};
            paint::polygon(cr, pts, 3);
            paint::shade(cr, leaf, st);
        }
    } else {
        // The two side blobs come first, then the lighter top one over both.
        paint::ellipse(cr, x - 16 * s, y - 60 * s, 24 * s, 22 * s);
        paint::shade(cr, leaf.darker(0.08), st);
        paint::ellipse(cr, x + 16 * s, y - 62 * s, 24 * s, 22 * s);
        paint::shade(cr, leaf, st);
        paint::ellipse(cr, x, y - 84 * s, 28 * s, 24 * s);
        paint::shade(cr, leaf.lighter(0.06), st);
    }
}

// Draws one prop standing on (x, y), its foot's centre, at scale s. An unknown kind paints
// nothing. Column and spike take a height from the generator and the other kinds take none, so
// changing a kind can also shift the scenery drawn after it.
void prop(cairo_t* cr, const std::string& kind, double x, double y, double s, const nlohmann::json& look,
          Dice& d, const Style& st) {
    const Color leaf = hex(look, "leaf", "#5f9a4a"), trunk = hex(look, "trunk", "#6b4a2a");
    const Color stone = hex(look, "stone", "#8c8f96"), wall = hex(look, "wall", "#a08a6a");
    if (kind == "tree" || kind == "pine") {
        tree(cr, x, y, s, leaf, trunk, st, kind == "pine");
    } else if (kind == "bush") {
        paint::ellipse(cr, x - 14 * s, y - 10 * s, 18 * s, 14 * s);
        paint::shade(cr, leaf.darker(0.1), st);
        paint::ellipse(cr, x + 10 * s, y - 14 * s, 20 * s, 16 * s);
        paint::shade(cr, leaf, st);
    } else if (kind == "rock") {
        // The array holds x, y pairs, five points here; the line breaks do not follow the pairs.
        const double pts[] = {x - 26 * s, y,          x - 18 * s, y - 22 * s, x + 4 * s,
                              y - 30 * s, x + 24 * s, y - 14 * s, x + 28 * s, y};
        paint::polygon(cr, pts, 5);
        paint::shade(cr, stone, st);
    } else if (kind == "grave") {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x - 14 * s, y);
        cairo_line_to(cr, x - 14 * s, y - 30 * s);
        // With y downward, the angles from pi to 2 pi run over the top, joining the left side to
        // the right one as a round head.
        cairo_arc(cr, x, y - 30 * s, 14 * s, M_PI, 2 * M_PI);
        cairo_line_to(cr, x + 14 * s, y);
        cairo_close_path(cr);
        paint::shade(cr, stone, st);
        cairo_move_to(cr, x, y - 36 * s);
        cairo_line_to(cr, x, y - 16 * s);
        cairo_move_to(cr, x - 7 * s, y - 28 * s);
        cairo_line_to(cr, x + 7 * s, y - 28 * s);
        paint::stroke(cr, stone.darker(0.4), 2.5 * s);
    } else if (kind == "column") {
        const double h = d.range(60, 120) * s;
        paint::roundRect(cr, x - 12 * s, y - h, 24 * s, h, 2 * s);
        paint::shade(cr, stone.lighter(0.1), st);
        // The cap is wider than the shaft by 5 units on each side and overlaps its top by 1 unit,
        // which leaves no gap.
        paint::roundRect(cr, x - 17 * s, y - h - 8 * s, 34 * s, 9 * s, 2 * s);
        paint::shade(cr, stone.lighter(0.1), st);
    } else if (kind == "house") {
        paint::roundRect(cr, x - 40 * s, y - 60 * s, 80 * s, 60 * s, 2 * s);
        paint::shade(cr, wall, st);
        // The eaves sit 2 units below the wall's top edge, so wall and roof overlap, and they
        // stick out 10 units on each side.
        const double roof[] = {x - 50 * s, y - 58 * s, x, y - 100 * s, x + 50 * s, y - 58 * s};
        paint::polygon(cr, roof, 3);
        paint::shade(cr, hex(look, "roof", "#a0442e"), st);
        paint::roundRect(cr, x - 10 * s, y - 30 * s, 20 * s, 30 * s, 2 * s);
        paint::shade(cr, trunk, st);
        paint::roundRect(cr, x + 18 * s, y - 46 * s, 14 * s, 12 * s, 1 * s);
        paint::flat(cr, hex(look, "window", "#ffd98a"));
    } else if (kind == "tower") {
        paint::roundRect(cr, x - 28 * s, y - 170 * s, 56 * s, 170 * s, 2 * s);
        paint::shade(cr, wall, st);
        // Three battlements 16 wide at steps of 22: at scale 1 they span -30 to -14, -8 to 8 and
        // 14 to 30 around x, just past the wall's edges at -28 and 28.
        for (int i = 0; i < 3; ++i) {
            paint::roundRect(cr, x - 30 * s + i * 22 * s, y - 186 * s, 16 * s, 18 * s, 1 * s);
            paint::shade(cr, wall, st);
        }
        paint::roundRect(cr, x - 6 * s, y - 130 * s, 12 * s, 22 * s, 5 * s);
        paint::flat(cr, hex(look, "window", "#20181c"));
    } else if (kind == "crystal") {
        const double pts[] = {x - 10 * s, y,         x - 6 * s,  y - 40 * s, x,
                              y - 56 * s, x + 8 * s, y - 38 * s, x + 12 * s, y};
        paint::polygon(cr, pts, 5);
        paint::shade(cr, hex(look, "crystal", "#9fe8ff"), st);
    } else if (kind == "barrel") {
        paint::roundRect(cr, x - 16 * s, y - 40 * s, 32 * s, 40 * s, 8 * s);
        paint::shade(cr, trunk.lighter(0.15), st);
        for (double by : {-32.0, -10.0}) {
            paint::roundRect(cr, x - 16 * s, y + by * s, 32 * s, 4 * s, 1 * s);
            paint::flat(cr, stone.darker(0.3));
        }
    } else if (kind == "flag") {
        paint::roundRect(cr, x - 2 * s, y - 110 * s, 4 * s, 110 * s, 1 * s);
        paint::shade(cr, trunk, st);
        const double f[] = {x + 2 * s, y - 108 * s, x + 46 * s, y - 96 * s, x + 2 * s, y - 80 * s};
        paint::polygon(cr, f, 3);
        paint::shade(cr, hex(look, "banner", "#c0392b"), st);
    } else if (kind == "spike") {
        const double pts[] = {x - 14 * s, y, x, y - d.range(50, 90) * s, x + 14 * s, y};
        paint::polygon(cr, pts, 3);
        paint::shade(cr, stone, st);
    }
}

Image draw(const nlohmann::json& look, uint32_t seed) {
    Image img(kW, kH);
    Painter p(img);
    cairo_t* cr = p;
    Dice d(seed);
    // Sky.
    cairo_rectangle(cr, 0, 0, kW, kHorizon + 40);
    // The sky runs 40 rows past the horizon; the ridges and the floor cover that part later.
    vertical(cr, 0, kHorizon + 40, hex(look, "skyTop", "#7fc4ff"), hex(look, "skyBottom", "#e6f6ff"));
    // No sun or moon: the map repeats the picture, and a repeated sun would show.
    // Clouds or stars.
    const std::string sky = look.value("skyDetail", "clouds");
    for (int i = 0; i < 7; ++i) {
        // These two draws happen whatever the sky detail is; each kind then takes further draws of
        // its own.
        const double x = d.range(0, kW), y = d.range(40, kHorizon - 160);
        if (sky == "stars") {
            paint::ellipse(cr, x, y, 1.8, 1.8);
            paint::flat(cr, Color{1, 1, 0.9, 0.9});
            paint::ellipse(cr, d.range(0, kW), d.range(20, kHorizon - 120), 1.2, 1.2);
            paint::flat(cr, Color{1, 1, 1, 0.7});
        } else if (sky == "clouds" || sky == "snow") {
            const double w = d.range(50, 110);
            // The three lobes are gathered in one path and filled once, so the translucent white
            // is not laid twice where they overlap.
            for (int k = 0; k < 3; ++k)
                paint::ellipse(cr, x + (k - 1) * w * 0.5, y - (k == 1 ? 12 : 0), w * 0.5, w * 0.28);
            paint::flat(cr, Color{1, 1, 1, 0.55});
        } else if (sky == "ash") {
            paint::ellipse(cr, x, y, d.range(40, 90), d.range(12, 22));
            paint::flat(cr, Color{0.2, 0.1, 0.1, 0.25});
        }
    }
    // Far and near ridges.
    Style far;
    // Each ridge is outlined in a darker shade of its own colour instead of the ink the props use.
    far.ink = hex(look, "far", "#8aa7c4").darker(0.25);
    far.outline = 2;
    far.light = 0.08;
    far.shadow = 0.12;
    ridge(cr, d, kHorizon - 120, 90, 0.2, look.value("jagged", false));
    paint::shade(cr, hex(look, "far", "#8aa7c4"), far);
    // Painted after the far ridge, lower and flatter, so it hides the far one's lower part. Only
    // the far ridge follows the look's jagged setting.
    ridge(cr, d, kHorizon - 40, 50, 0.15, false);
    Style mid = far;
    mid.ink = hex(look, "mid", "#5f8f5a").darker(0.35);
    paint::shade(cr, hex(look, "mid", "#5f8f5a"), mid);
    // Props standing on the horizon, back row smaller.
    Style propStyle;
    propStyle.ink = hex(look, "ink", "#2a2630");
    propStyle.outline = 2.2;
    const auto props = look.value("props", std::vector<std::string>{"tree"});
    for (int row = 0; row < 2; ++row) {
        // The back row gets the full density and the front row two fewer: 7 and 5 by default. With
        // a density of 2 or less the front loop does not run, so the division by count below is
        // never reached with zero.
        const int count = look.value("density", 7) - row * 2;
        for (int i = 0; i < count; ++i) {
            // A draw of 0.5 with three kinds gives 1.5, cut to index 1.
            const std::string kind = props[static_cast<size_t>(d.unit() * props.size()) % props.size()];
            // Each prop keeps to its own slot, which spreads the row evenly. With 7 props a slot
            // is about 146 wide, and the first one lands between about 15 and 132.
            const double x = (i + d.range(0.1, 0.9)) * kW / count;
            // Back-row feet fall on rows 404 to 416, above the horizon at 430. Front-row feet fall
            // on 432 to 444, where the floor painted next covers them, so these props seem to
            // stand just behind its edge.
            const double y = kHorizon + (row == 0 ? -20 : 8) + d.range(-6, 6);
            prop(cr, kind, x, y, row == 0 ? 0.75 : 1.0, look, d, propStyle);
        }
    }
    // Floor: the walking band, a path, and small stones and tufts.
    cairo_rectangle(cr, 0, kHorizon, kW, kH - kHorizon);
    vertical(cr, kHorizon, kH, hex(look, "groundTop", "#9c8a5c"), hex(look, "groundBottom", "#6b5a3a"));
    cairo_rectangle(cr, 0, kHorizon, kW, 5);
    paint::flat(cr, hex(look, "groundTop", "#9c8a5c").darker(0.35));
    const Color path = hex(look, "path", "#b49a6a");
    // The path fills rows 530 to 640. The fighters in BattleMockup.cpp stand on rows 582 and 622,
    // both inside it.
    cairo_rectangle(cr, 0, kH - 190, kW, 110);
    vertical(cr, kH - 190, kH - 80, path.lighter(0.08), path.darker(0.08));
    for (double y : {kH - 190.0, kH - 80.0}) {
        cairo_rectangle(cr, 0, y, kW, 3);
        paint::flat(cr, path.darker(0.3));
    }
    const Color detail = hex(look, "detail", "#5f7a3a");
    // Odd passes make flat stones, even ones tufts, 20 of each, scattered over rows 444 to 712 and
    // so also over the path.
    for (int i = 0; i < 40; ++i) {
        const double x = d.range(0, kW), y = d.range(kHorizon + 14, kH - 8);
        if (i % 2) {
            paint::ellipse(cr, x, y, d.range(3, 7), d.range(2, 4));
            paint::flat(cr, path.darker(0.35).withAlpha(0.7));
        } else {
            // Three blades with feet 3 apart and tips 5 apart, so the tuft fans out; one stroke
            // draws them together.
            for (int k = -1; k <= 1; ++k) {
                cairo_move_to(cr, x + k * 3, y);
                cairo_line_to(cr, x + k * 5, y - 8);
            }
            paint::stroke(cr, detail, 2);
        }
    }
    // Flakes come after the floor and the props and cover the whole picture, so the snow falls in
    // front of the scenery.
    if (look.value("skyDetail", "") == "snow") {
        for (int i = 0; i < 90; ++i) {
            paint::ellipse(cr, d.range(0, kW), d.range(0, kH), 2, 2);
            paint::flat(cr, Color{1, 1, 1, 0.8});
        }
    }
    // A soft darkening at the bottom keeps the actors' feet readable.
    cairo_rectangle(cr, 0, kH - 60, kW, 60);
    vertical(cr, kH - 60, kH, Color{0, 0, 0, 0}, Color{0, 0, 0, 0.18});
    return img;
}

}  // namespace

// Pictures are written one by one as the table is read, so those finished before a failure stay on
// disk.
bool writeBackgrounds(const Output& out, const std::string& artDir, const std::string& designDir,
                      std::string* error) {
    std::string text;
    if (!readTextFile(artDir + "/backgrounds.json", &text)) {
        *error = artDir + "/backgrounds.json: cannot read";
        return false;
    }
    // The arguments turn exceptions off and allow comments in the JSON; a syntax error then shows
    // up as a discarded value.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
    if (j.is_discarded() || !j.contains("pictures")) {
        *error = artDir + "/backgrounds.json: not a background list";
        return false;
    }
    DesignTableCells levels;
    if (!levels.load(designDir + "/level.txt", error))
        return false;
    std::set<std::string> done;
    for (size_t r = 0; r < levels.rows(); ++r) {
        const std::string name = levels.cell(r, "background");
        // Levels may share a background: the insert fails for a name already seen, so each picture
        // is drawn once.
        if (name.empty() || !done.insert(name).second)
            continue;
        // The check has to come before the lookup: on a const JSON object, indexing with a missing
        // key is not allowed.
        if (!j["pictures"].contains(name)) {
            *error =
                artDir + "/backgrounds.json: no look for " + name + " (level " + levels.cell(r, "id") + ")";
            return false;
        }
        const auto& look = j["pictures"][name];
        if (!out.writePng(name, draw(look, look.value("seed", 1u))))
            return false;
    }
    return true;
}
