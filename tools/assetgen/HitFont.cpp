/*
 * Strokes a small set of characters as cairo paths, packs them with a coin picture onto one page
 * and writes the page together with a text BMFont description. Skeletons are defined in a unit
 * box, then scaled and stroked twice into separate images, which receive page positions before the
 * page height can be chosen. The description is built from the same stored positions and sizes, so
 * drawing, packing and text stay in step. The pixel constants at the top feed the image size, the
 * line metrics and the pen advances alike.
 */
#include "HitFont.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "Image.h"
#include "Output.h"
#include "Paint.h"
#include "Pictures.h"

namespace {

// This is the height of the stroke's centre line, so the painted digit is taller: 44 + 8 of stroke
// + 2 * 3 of outline = 58 pixels.
constexpr int kGlyphH = 44;    // cap height of a digit, pixels
constexpr double kStroke = 8;  // body stroke width of a digit, pixels
constexpr double kInk = 3;     // outline around the stroke, pixels
constexpr int kMargin = 6;     // room for the outline inside the cell

struct Glyph {
    int code;
    double width;                        // skeleton width in units of the glyph height
    std::function<void(cairo_t*)> path;  // skeleton in a box of width x 1, y down
};

// Skeleton paths of the glyphs, in a unit box (height 1).
std::vector<Glyph> glyphs() {
    // Adds an elliptical arc by scaling a unit circle. The scale is undone before any stroking, so
    // the pen keeps an even width. With y down, growing angles run clockwise on screen, and 1.5 pi
    // is the top.
    auto arc = [](cairo_t* cr, double cx, double cy, double rx, double ry, double a0, double a1) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, a0, a1);
        cairo_restore(cr);
    };
    const double w = 0.58;
    std::vector<Glyph> g;
    g.push_back({'0', w, [=](cairo_t* cr) {
                     // Without a new sub-path, cairo_arc would draw a line from the current point
                     // to the start of the arc.
                     cairo_new_sub_path(cr);
                     arc(cr, w / 2, 0.5, w / 2, 0.5, 0, 2 * M_PI);
                     cairo_close_path(cr);
                 }});
    g.push_back({'1', 0.36, [](cairo_t* cr) {
                     cairo_move_to(cr, 0.02, 0.2);
                     cairo_line_to(cr, 0.24, 0.0);
                     cairo_line_to(cr, 0.24, 1.0);
                 }});
    g.push_back({'2', w, [=](cairo_t* cr) {
                     cairo_new_sub_path(cr);
                     arc(cr, w / 2, 0.28, w / 2, 0.28, M_PI * 1.05, M_PI * 2.25);
                     cairo_line_to(cr, 0.0, 1.0);
                     cairo_line_to(cr, w, 1.0);
                 }});
    g.push_back({'3', w, [=](cairo_t* cr) {
                     cairo_new_sub_path(cr);
                     arc(cr, w / 2, 0.26, w / 2 * 0.92, 0.26, M_PI * 1.1, M_PI * 2.5);
                     // No new sub-path here, on purpose for the shape: cairo joins the end of the
                     // upper bowl (y 0.52) to the start of the lower one (y 0.48) at the same x,
                     // which makes the waist of the 3.
                     arc(cr, w / 2, 0.74, w / 2, 0.26, M_PI * 1.5, M_PI * 2.9);
                 }});
    g.push_back({'4', w, [=](cairo_t* cr) {
                     cairo_move_to(cr, w * 0.78, 1.0);
                     cairo_line_to(cr, w * 0.78, 0.0);
                     cairo_line_to(cr, 0.0, 0.68);
                     cairo_line_to(cr, w, 0.68);
                 }});
    g.push_back({'5', w, [=](cairo_t* cr) {
                     cairo_move_to(cr, w * 0.95, 0.0);
                     cairo_line_to(cr, w * 0.12, 0.0);
                     cairo_line_to(cr, w * 0.06, 0.45);
                     // The arc begins near (0.13 w, 0.45), beside the end of the stem, and cairo
                     // closes the small gap with a line.
                     arc(cr, w * 0.48, 0.68, w * 0.5, 0.32, M_PI * 1.25, M_PI * 2.85);
                 }});
    g.push_back({'6', w, [=](cairo_t* cr) {
                     cairo_move_to(cr, w * 0.85, 0.05);
                     cairo_curve_to(cr, w * 0.3, 0.0, 0.0, 0.3, 0.0, 0.68);
                     cairo_new_sub_path(cr);
                     arc(cr, w / 2, 0.7, w / 2, 0.3, 0, 2 * M_PI);
                     cairo_close_path(cr);
                 }});
    g.push_back({'7', w, [=](cairo_t* cr) {
                     cairo_move_to(cr, 0.0, 0.0);
                     cairo_line_to(cr, w, 0.0);
                     cairo_line_to(cr, w * 0.3, 1.0);
                 }});
    g.push_back({'8', w, [=](cairo_t* cr) {
                     cairo_new_sub_path(cr);
                     arc(cr, w / 2, 0.25, w * 0.42, 0.25, 0, 2 * M_PI);
                     cairo_close_path(cr);
                     cairo_new_sub_path(cr);
                     arc(cr, w / 2, 0.73, w / 2, 0.27, 0, 2 * M_PI);
                     cairo_close_path(cr);
                 }});
    g.push_back({'9', w, [=](cairo_t* cr) {
                     cairo_new_sub_path(cr);
                     arc(cr, w / 2, 0.3, w / 2, 0.3, 0, 2 * M_PI);
                     cairo_close_path(cr);
                     cairo_move_to(cr, w, 0.32);
                     cairo_curve_to(cr, w, 0.7, w * 0.7, 1.0, w * 0.15, 0.95);
                 }});
    g.push_back({'+', w, [=](cairo_t* cr) {
                     cairo_move_to(cr, 0.0, 0.55);
                     cairo_line_to(cr, w, 0.55);
                     // The vertical bar spans w / 2 each way, as the horizontal one does, so both
                     // arms are equally long although the box is taller than it is wide.
                     cairo_move_to(cr, w / 2, 0.55 - w / 2);
                     cairo_line_to(cr, w / 2, 0.55 + w / 2);
                 }});
    g.push_back({'-', w * 0.8, [=](cairo_t* cr) {
                     cairo_move_to(cr, 0.0, 0.55);
                     cairo_line_to(cr, w * 0.8, 0.55);
                 }});
    return g;
}

Image drawGlyph(const Glyph& glyph) {
    // Width of '0': 0.58 * 44 + 8 + 6 = 39.52, rounded up to 40, plus two margins of 6 gives 52.
    // The height is 44 + 14 + 12 = 70 for each glyph.
    const int w = static_cast<int>(std::ceil(glyph.width * kGlyphH + kStroke + 2 * kInk)) + 2 * kMargin;
    const int h = kGlyphH + static_cast<int>(kStroke + 2 * kInk) + 2 * kMargin;
    Image img(w, h);
    Painter p(img);
    // The skeleton starts at 6 + 4 + 3 = 13 pixels, so half the stroke plus the outline still
    // leaves the full margin free.
    const double o = kMargin + kStroke / 2 + kInk;
    cairo_set_line_cap(p, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(p, CAIRO_LINE_JOIN_ROUND);
    // Emits the path under the scale but restores the matrix before returning, so line widths and
    // the gradient below are in pixels. It runs once per stroke because cairo_stroke clears the
    // path.
    auto skeleton = [&] {
        cairo_save(p);
        cairo_translate(p, o, o);
        cairo_scale(p, kGlyphH, kGlyphH);
        glyph.path(p);
        cairo_restore(p);
    };
    // Dark outline, then a near-white body lit from the top, then a thin shine.
    skeleton();
    paint::stroke(p, Color{0.12, 0.06, 0.08, 1}, kStroke + 2 * kInk);
    skeleton();
    // The gradient follows the skeleton from y 13 to 57; cairo extends the end colours over the
    // rounded caps beyond it. The context keeps its own reference to the pattern, so it can be
    // destroyed after the stroke.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, o, 0, o + kGlyphH);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.78, 0.78, 0.8);
    cairo_set_source(p, g);
    cairo_set_line_width(p, kStroke);
    cairo_stroke(p);
    cairo_pattern_destroy(g);
    return img;
}

}  // namespace

bool writeHitFont(const Output& out) {
    struct Placed {
        int code;
        Image img;
        int x = 0, y = 0;
        int xoffset = 0, yoffset = 0, xadvance = 0;
    };
    std::vector<Placed> placed;
    // Repeats the height formula of drawGlyph (70). Change both together, or the line height no
    // longer matches the images.
    const int cell = kGlyphH + static_cast<int>(kStroke + 2 * kInk) + 2 * kMargin;
    for (const Glyph& g : glyphs()) {
        Image img = drawGlyph(g);
        // For '0' this is 52 - 12 - 2 = 38, while the negative xoffset below cancels the left
        // margin. The width must be read before the image is moved away.
        const int adv = img.width() - 2 * kMargin - 2;  // glyph outlines nearly touch
        placed.push_back({g.code, std::move(img), 0, 0, -kMargin, 0, adv});
    }
    Style style;
    // Asks for 70 - 12 + 4 = 62 pixels; with the yoffset of 4, a picture that tall is centred in
    // the cell.
    Image coinImg = pictures::coin(style, cell - 2 * kMargin + 4);
    const int coinAdv = coinImg.width() + 2;
    placed.push_back({'c', std::move(coinImg), 0, 0, 0, kMargin - 2, coinAdv});

    const int pageW = 512;
    int x = 1, y = 1, rowH = 0;
    // Fills rows from left to right with one free pixel around images, against bleeding when the
    // page is filtered. With the present sizes '9' would end at 468 + 52 + 1 = 521, past 512, so
    // it opens the second row at y = 1 + 70 + 1 = 72. An image wider than 510 would not fit at
    // all.
    for (Placed& p : placed) {
        if (x + p.img.width() + 1 > pageW) {
            x = 1;
            y += rowH + 1;
            rowH = 0;
        }
        p.x = x;
        p.y = y;
        x += p.img.width() + 1;
        rowH = std::max(rowH, p.img.height());
    }
    // The height doubles from 16 until the last row and its gap fit, which keeps it a power of
    // two.
    int pageH = 16;
    while (pageH < y + rowH + 1)
        pageH *= 2;
    Image page(pageW, pageH);
    for (const Placed& p : placed)
        page.blit(p.img, p.x, p.y);

    std::string fnt;
    fnt += "info face=\"hit\" size=" + std::to_string(cell) +
           " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n";
    fnt += "common lineHeight=" + std::to_string(cell) + " base=" + std::to_string(cell - kMargin) +
           " scaleW=" + std::to_string(pageW) + " scaleH=" + std::to_string(pageH) + " pages=1 packed=0\n";
    fnt += "page id=0 file=\"hit.png\"\n";
    // 'o', 'i', 'n' are empty: the coin picture on 'c' stands for the whole word "coin".
    fnt += "chars count=" + std::to_string(placed.size() + 3) + "\n";
    auto charLine = [&](int id, int cx, int cy, int w, int h, int xo, int yo, int adv) {
        fnt += "char id=" + std::to_string(id) + " x=" + std::to_string(cx) + " y=" + std::to_string(cy) +
               " width=" + std::to_string(w) + " height=" + std::to_string(h) +
               " xoffset=" + std::to_string(xo) + " yoffset=" + std::to_string(yo) +
               " xadvance=" + std::to_string(adv) + " page=0 chnl=15\n";
    };
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.code < b.code; });
    std::vector<int> ids;
    for (const Placed& p : placed)
        ids.push_back(p.code);
    for (int id : {'i', 'n', 'o'})
        ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    for (int id : ids) {
        auto it = std::find_if(placed.begin(), placed.end(), [&](const Placed& p) { return p.code == id; });
        // An id without a picture gets a line of zeros: it exists in the font but draws nothing
        // and does not move the pen.
        if (it == placed.end()) {
            charLine(id, 0, 0, 0, 0, 0, 0, 0);
        } else {
            charLine(id, it->x, it->y, it->img.width(), it->img.height(), it->xoffset, it->yoffset,
                     it->xadvance);
        }
    }
    fnt += "kerning count=0\n";
    // The description is written only after the page succeeded; a failure of either gives false.
    return out.writePng("font/hit.png", page) && out.write("font/hit.fnt", fnt);
}
