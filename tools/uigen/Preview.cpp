/*
 * Draws a layout's widget tree onto a 1280x720 cairo surface, writes it as PNG and gathers
 * warnings about touch targets. render() paints a checker, flips the axes so y runs up, then hands
 * a copy of the root to a Renderer, whose draw() recurses through the tree, each parent painted
 * before its children. All drawing shares one cairo context, so every save or group must be closed
 * in the order it was opened, or later siblings inherit the wrong transform. Buttons and
 * checkboxes leave their screen boxes in touchables, which render() compares once the tree is
 * finished.
 */
#include "Preview.h"

#include <cairo.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>

#include "LayoutWriter.h"

namespace uigen {

namespace {

constexpr double kPi = std::numbers::pi;
const char* const kFontFamily = "WenQuanYi Micro Hei";

// Bounds of one button or checkbox, with x0 <= x1 and y0 <= y1; the overlap and size checks in
// render() rely on that order.
struct Box {
    std::string name;
    double x0, y0, x1, y1;  // screen pixels, y down
};

// Borrows the cairo context, which must outlive it, but owns the surfaces in images_ and releases
// them on destruction.
class Renderer {
  public:
    Renderer(const std::string& res, cairo_t* cr, bool showHidden)
        : res_(res), cr_(cr), showHidden_(showHidden) {}
    ~Renderer() {
        for (auto& [k, s] : images_) {
            if (s) {
                cairo_surface_destroy(s);
            }
        }
    }

    void draw(const Widget& w, bool hiddenAncestor);
    std::vector<Box> touchables;

  private:
    // Loads each path once and returns a pointer the cache still owns, so callers must not destroy
    // it. A failed load is stored as null, which both avoids retrying and tells callers to draw a
    // placeholder or nothing.
    cairo_surface_t* image(const std::string& path) {
        auto it = images_.find(path);
        if (it != images_.end()) {
            return it->second;
        }
        // cairo reports a failed load through an error surface, not a null pointer, hence the
        // status check.
        cairo_surface_t* s = cairo_image_surface_create_from_png((res_ + "/" + path).c_str());
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            s = nullptr;
        }
        images_[path] = s;
        return s;
    }
    std::string prop(const Widget& w, const std::string& k, const std::string& fallback = "") {
        const std::string* v = findProp(w.props, k);
        return v ? *v : fallback;
    }
    // A single number is doubled, so "scale=2" yields {2, 2} and callers may read [1]. A missing
    // or unparsable value returns the fallback as given; one-element fallbacks are therefore only
    // read at [0].
    std::vector<double> nums(const Widget& w, const std::string& k, std::vector<double> fallback) {
        std::vector<double> n;
        const std::string* v = findProp(w.props, k);
        if (v && parseNumbers(*v, n)) {
            if (n.size() == 1) {
                n.push_back(n[0]);
            }
            return n;
        }
        return fallback;
    }
    // Width is the widest line's advance, height is line count * size * 1.25: two lines at size 20
    // give 50. Empty text still counts as one line high, with zero width.
    void textSize(const std::string& text, double size, double& w, double& h) {
        cairo_select_font_face(cr_, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr_, size);
        std::istringstream in(text);
        std::string line;
        w = 0;
        int lines = 0;
        while (std::getline(in, line)) {
            cairo_text_extents_t e;
            cairo_text_extents(cr_, line.c_str(), &e);
            w = std::max(w, e.x_advance);
            ++lines;
        }
        h = std::max(1, lines) * size * 1.25;
    }
    // Draws text in a box of (w, h) whose lower-left is the current origin (y up).
    void drawText(const std::string& text, double size, double boxW, double boxH, const std::string& align,
                  double r, double g, double b, bool bold) {
        cairo_save(cr_);
        // Moves to the box's top edge and turns y downwards again; without this the glyphs would
        // come out mirrored in the y-up space.
        cairo_translate(cr_, 0, boxH);
        cairo_scale(cr_, 1, -1);
        cairo_select_font_face(cr_, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr_, size);
        std::istringstream in(text);
        std::string line;
        std::vector<std::string> lines;
        while (std::getline(in, line)) {
            lines.push_back(line);
        }
        double lineH = size * 1.25;
        // Centres the block of lines vertically. With boxH 72 and two lines at size 24, lineH is
        // 30 and top is 6, so the first baseline lands at 6 + 22.8 = 28.8. Text taller than the
        // box makes top negative and spills equally at both ends.
        double top = (boxH - lines.size() * lineH) / 2;
        for (size_t i = 0; i < lines.size(); ++i) {
            cairo_text_extents_t e;
            cairo_text_extents(cr_, lines[i].c_str(), &e);
            double x = align == "center"  ? (boxW - e.x_advance) / 2
                       : align == "right" ? boxW - e.x_advance
                                          : 0;
            cairo_move_to(cr_, x, top + i * lineH + size * 0.95);
            cairo_set_source_rgb(cr_, r, g, b);
            cairo_show_text(cr_, lines[i].c_str());
        }
        cairo_restore(cr_);
    }
    void drawPicture(cairo_surface_t* s, double w, double h) {
        if (!s) {
            return;
        }
        double iw = cairo_image_surface_get_width(s), ih = cairo_image_surface_get_height(s);
        cairo_save(cr_);
        cairo_translate(cr_, 0, h);
        // Stretches the picture to w by h and flips it, as image rows run downwards. The source
        // must be set after this, because cairo fixes a source to the transform in force at that
        // moment.
        cairo_scale(cr_, w / iw, -h / ih);
        cairo_set_source_surface(cr_, s, 0, 0);
        cairo_paint(cr_);
        cairo_restore(cr_);
    }
    void missing(double w, double h, const std::string& what) {
        cairo_rectangle(cr_, 0, 0, w, h);
        cairo_set_source_rgba(cr_, 1, 0, 1, 0.35);
        // Preserving the path lets the stroke below outline the same rectangle.
        cairo_fill_preserve(cr_);
        cairo_set_source_rgb(cr_, 1, 0, 1);
        cairo_set_line_width(cr_, 2);
        cairo_stroke(cr_);
        drawText(what, 12, w, h, "center", 1, 1, 1, false);
    }

    std::string res_;
    cairo_t* cr_;
    bool showHidden_;
    std::map<std::string, cairo_surface_t*> images_;
};

// Paints one widget, then its children in its local space, whose origin is the widget's lower-left
// corner.
void Renderer::draw(const Widget& w, bool hiddenAncestor) {
    const bool hidden = prop(w, "visible", "true") == "false";
    if ((hidden || hiddenAncestor) && !showHidden_) {
        return;
    }
    const std::string& k = w.kind;
    auto pos = nums(w, "pos", {0, 0});
    bool centred = k == "sprite" || k == "image" || k == "button" || k == "text" || k == "bmtext" ||
                   k == "checkbox" || k == "loadingbar" || k == "progress";
    auto anchor = nums(w, "anchor", centred ? std::vector<double>{0.5, 0.5} : std::vector<double>{0, 0});
    auto scale = nums(w, "scale", {1, 1});
    double rot = nums(w, "rot", {0, 0})[0];
    // Content size: explicit, else the picture's, else the text's.
    std::string pic = prop(w, k == "button" ? "pic" : k == "checkbox" ? "box" : "pic");
    cairo_surface_t* surf = pic.empty() ? nullptr : image(pic);
    double cw = 0, ch = 0;
    if (surf) {
        cw = cairo_image_surface_get_width(surf);
        ch = cairo_image_surface_get_height(surf);
    }
    double fontSize = nums(w, "fontsize", {k == "button" ? 24.0 : 20.0})[0];
    std::string text = prop(w, k == "button" ? "title" : "text");
    if (k == "text" || k == "bmtext") {
        textSize(text, k == "bmtext" ? 34 : fontSize, cw, ch);
    }
    // An explicit size overrides the picture or text size; the empty fallback marks it as not
    // given.
    if (auto sz = nums(w, "size", {}); sz.size() == 2) {
        cw = sz[0];
        ch = sz[1];
    }
    int opacity = static_cast<int>(nums(w, "opacity", {255})[0]);
    cairo_save(cr_);
    // The order matters: the anchor shift comes last, so rotation and scale pivot on the anchor
    // point, which lands on pos. A 100x40 widget anchored at 0.5, 0.5 shifts by -50, -20. The
    // angle is negated so that positive rot turns clockwise on screen.
    cairo_translate(cr_, pos[0], pos[1]);
    cairo_rotate(cr_, -rot * kPi / 180);
    cairo_scale(cr_, scale[0], scale[1]);
    cairo_translate(cr_, -anchor[0] * cw, -anchor[1] * ch);
    // Fading goes through a group so the widget and its children blend as one picture, without
    // overlapping parts showing through each other. A child that is hidden only through its
    // ancestor needs no group of its own, since the ancestor's already dims it.
    bool group = opacity < 255 || hidden;
    if (group) {
        cairo_push_group(cr_);
    }
    int rgba[4] = {255, 255, 255, 255};
    bool alpha = false;
    parseColor(prop(w, "color", "#ffffff"), rgba, alpha);
    if (k == "panel" || k == "scrollview") {
        std::string bg = prop(w, "bg");
        if (!bg.empty()) {
            cairo_surface_t* b = image(bg);
            if (b) {
                drawPicture(b, cw, ch);
            } else {
                missing(cw, ch, bg);
            }
        }
        int c[4];
        bool a = false;
        if (parseColor(prop(w, "bgcolor", ""), c, a)) {
            cairo_rectangle(cr_, 0, 0, cw, ch);
            cairo_set_source_rgba(cr_, c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, c[3] / 255.0);
            cairo_fill(cr_);
        }
    } else if (!pic.empty()) {
        if (surf) {
            double shown = 1.0;
            if (k == "loadingbar") {
                shown = nums(w, "percent", {100})[0] / 100.0;
            }
            cairo_save(cr_);
            // Clipping, not scaling, reveals the bar: percent 25 of a 200 wide bar shows its left
            // 50 units undistorted.
            cairo_rectangle(cr_, 0, 0, cw * shown, ch);
            cairo_clip(cr_);
            drawPicture(surf, cw, ch);
            cairo_restore(cr_);
            if (k == "checkbox" && prop(w, "selected") == "true") {
                if (cairo_surface_t* cross = image(prop(w, "cross"))) {
                    drawPicture(cross, cw, ch);
                }
            }
        } else {
            // The placeholder size replaces cw and ch for the rest of the call, so children and
            // the touch box use it too.
            cw = cw > 0 ? cw : 80;
            ch = ch > 0 ? ch : 80;
            missing(cw, ch, pic);
        }
    }
    if ((k == "text" || k == "bmtext" || (k == "button" && !text.empty()))) {
        double r = rgba[0] / 255.0, g = rgba[1] / 255.0, b = rgba[2] / 255.0;
        if (k == "button") {
            int tc[4] = {255, 255, 255, 255};
            parseColor(prop(w, "titlecolor", "#ffffff"), tc, alpha);
            r = tc[0] / 255.0;
            g = tc[1] / 255.0;
            b = tc[2] / 255.0;
            // The engine draws titles flat; a dark copy first keeps the preview honest about contrast only.
        }
        if (k == "bmtext") {
            drawText(text, 34, cw, ch, "center", 1.0, 0.85, 0.3, true);
        } else {
            drawText(text, fontSize, cw, ch, k == "button" ? "center" : prop(w, "align", "left"), r, g, b,
                     false);
        }
    }
    // Children: a scroll view's go into its inner container.
    cairo_save(cr_);
    if (k == "scrollview") {
        cairo_rectangle(cr_, 0, 0, cw, ch);
        cairo_clip(cr_);
        auto inner = nums(w, "inner", {cw, ch});
        std::string dir = prop(w, "dir", "v");
        if (dir != "h") {
            // Aligns the top of the inner container with the top of the view. With ch 300 and an
            // inner height of 800 the children move down by 500; an inner height below ch gives no
            // shift.
            cairo_translate(cr_, 0, ch - std::max(inner[1], ch));
        }
    }
    if (k == "panel" && prop(w, "clip") == "true") {
        cairo_rectangle(cr_, 0, 0, cw, ch);
        cairo_clip(cr_);
    }
    for (const Widget& c : w.children) {
        draw(c, hidden || hiddenAncestor);
    }
    cairo_restore(cr_);
    if (group) {
        cairo_pop_group_to_source(cr_);
        // Hidden widgets, reached here only with showHidden_, are halved on top of their opacity:
        // 204 gives 0.5 * 204 / 255 = 0.4.
        cairo_paint_with_alpha(cr_, (hidden ? 0.5 : 1.0) * opacity / 255.0);
    }
    // Hidden widgets stay out of the touch checks even when they are drawn.
    if ((k == "button" || k == "checkbox") && !hidden && !hiddenAncestor && cw > 0) {
        double x0 = 0, y0 = 0, x1 = cw, y1 = ch;
        // Must run before the final restore, while this widget's transform is still active. The
        // flip makes local y 0 the larger screen y, hence the min and max below.
        cairo_user_to_device(cr_, &x0, &y0);
        cairo_user_to_device(cr_, &x1, &y1);
        touchables.push_back({w.name.empty() ? "(unnamed " + k + ")" : w.name, std::min(x0, x1),
                              std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)});
    }
    cairo_restore(cr_);
}

}  // namespace

// The result is simply whether error is empty, so it must be empty on entry. Overlap warnings are
// replaced on each call and do not make it fail.
bool Preview::render(const LayoutSource& layout, const std::string& outPng, bool showHidden,
                     std::string& error) {
    overlaps_.clear();
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 720);
    cairo_t* cr = cairo_create(surf);
    // What lies under a pop-up: a neutral checker so the panel edges show.
    for (int y = 0; y < 720; y += 40) {
        for (int x = 0; x < 1280; x += 40) {
            double v = ((x + y) / 40) % 2 ? 0.22 : 0.27;
            cairo_set_source_rgb(cr, v, v, v + 0.03);
            cairo_rectangle(cr, x, y, 40, 40);
            cairo_fill(cr);
        }
    }
    // Puts the origin at the bottom left with y up, as the layout positions expect: y 0 maps to
    // pixel row 720.
    cairo_translate(cr, 0, 720);
    cairo_scale(cr, 1, -1);
    {
        Renderer r(resDir_, cr, showHidden);
        Widget root = layout.root;
        // A layout drawn alone sits at the origin; a tip node is centred by its screen.
        if (layout.file == "GoldTipsNode.csb") {
            root.props.emplace_back("pos", "640,360");
        }
        r.draw(root, false);
        for (size_t i = 0; i < r.touchables.size(); ++i) {
            // Starting at i + 1 reports each pair once and never pairs a box with itself.
            for (size_t j = i + 1; j < r.touchables.size(); ++j) {
                const Box& a = r.touchables[i];
                const Box& b = r.touchables[j];
                double ox = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
                double oy = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
                // Boxes spanning x 100..200 and 190..300 give ox 10; separated boxes give a
                // negative value. Both axes must exceed 2 pixels, so edges that merely touch are
                // ignored.
                if (ox > 2 && oy > 2) {
                    overlaps_.push_back(layout.file + ": " + a.name + " overlaps " + b.name);
                }
            }
            const Box& a = r.touchables[i];
            // Tests the shorter side after scaling, so a 200x40 button is reported.
            if (std::min(a.x1 - a.x0, a.y1 - a.y0) < 44) {
                overlaps_.push_back(layout.file + ": " + a.name + " is smaller than 44 points");
            }
        }
    }
    // A cairo context keeps its first error, so one check after drawing covers every call, but it
    // has to be read before the context is destroyed.
    cairo_status_t st = cairo_status(cr);
    cairo_destroy(cr);
    if (st != CAIRO_STATUS_SUCCESS) {
        error = outPng + ": " + cairo_status_to_string(st);
    } else if (cairo_surface_write_to_png(surf, outPng.c_str()) != CAIRO_STATUS_SUCCESS) {
        error = outPng + ": cannot write";
    }
    cairo_surface_destroy(surf);
    return error.empty();
}

}  // namespace uigen
