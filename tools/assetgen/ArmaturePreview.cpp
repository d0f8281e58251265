/*
 * Paints poses of skeletal armatures into PNG contact sheets. Both writers parse an armature file,
 * load its sprite sheets into a picture vector and a name-to-frame map, and call drawPose, which
 * asks arm::pose for the bone transforms and paints with cairo. One writer lays movements out as
 * rows of evenly spaced samples, the other puts one figure per file in a grid seven wide. The
 * frame map holds raw pointers into the picture vector, so the vector has to outlive the drawing
 * and keep its elements in place.
 */
#include "ArmaturePreview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>

#include "Armature.h"
#include "Image.h"
#include "Output.h"

namespace {

// Reads the frames of a sheet written by SheetPacker.
bool loadSheet(const std::string& plistPath, std::vector<Image>& pictures,
               std::map<std::string, SheetFrame>& frames) {
    // The match results further down hold iterators into this string, so it has to stay alive and
    // unchanged until the loop ends.
    std::string text;
    if (!readTextFile(plistPath, &text))
        return false;
    std::smatch m;
    if (!std::regex_search(text, m, std::regex("<key>texture</key><string>([^<]+)</string>")))
        return false;
    // The sheet names its picture relative to its own folder, not to the resource root.
    const std::string png = (std::filesystem::path(plistPath).parent_path() / m[1].str()).string();
    pictures.push_back(Image::loadPng(png));
    if (!pictures.back().valid())
        return false;
    // Every frame stored below keeps this address, so the caller reserves capacity in the vector
    // before loading.
    const Image* sheet = &pictures.back();
    // Matches only entries whose dict starts with a rect of whole numbers: {{2,4},{30,40}} gives x
    // 2, y 4, width 30, height 40. The regex is a named object because the iterators refer to it
    // while they run.
    const std::regex frameRe(
        R"(<key>([^<]+)</key><dict>\s*<key>rect</key><string>\{\{(\d+),(\d+)\},\{(\d+),(\d+)\}\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), frameRe); it != std::sregex_iterator();
         ++it) {
        const auto& f = *it;
        // Frame names share one map across sheets, so a name met again replaces the earlier frame.
        frames[f[1]] = {sheet, std::stoi(f[2]), std::stoi(f[3]), std::stoi(f[4]), std::stoi(f[5])};
    }
    return true;
}

// Draws armature `a` posed at `frame` of `m` with its origin at (ox, oy) on the page (y down).
}  // namespace

// Works in two passes: the flat bone list becomes lists of children, then a recursive walk paints
// each bone's picture between its negative-z children and the others. Transforms come ready in
// world space from arm::pose, so the walk decides only the painting order.
void drawPose(cairo_t* p, const arm::Armature& a, const std::map<std::string, SheetFrame>& frames,
              const arm::Movement* m, double frame, double ox, double oy) {
    const auto poses = arm::pose(a, m, frame);
    // Children lists in listing order; draw by z as the engine does.
    std::vector<std::vector<size_t>> kids(a.bones.size() + 1);
    // The index one past the last bone stands for "no parent". Only earlier bones are searched, so
    // a bone whose parent is unknown or listed later becomes a root, and the tree cannot contain a
    // cycle.
    for (size_t i = 0; i < a.bones.size(); ++i) {
        size_t parent = a.bones.size();
        for (size_t j = 0; j < i; ++j)
            if (a.bones[j].name == a.bones[i].parent)
                parent = j;
        kids[parent].push_back(i);
    }
    auto zOf = [&](size_t i) { return a.bones[i].z; };
    // Engine space (y up) to the page, under whatever transform the caller has set.
    cairo_matrix_t flip, outer, canvas;
    // cairo_matrix_multiply applies its first matrix first: flip, then the caller's transform.
    // With the origin at (100, 200), the engine point (10, 30) lands on (110, 170) before the
    // outer matrix acts.
    cairo_get_matrix(p, &outer);
    cairo_matrix_init(&flip, 1, 0, 0, -1, ox, oy);
    cairo_matrix_multiply(&canvas, &flip, &outer);
    std::function<void(size_t)> drawSkin = [&](size_t i) {
        const arm::Bone& b = a.bones[i];
        const arm::BonePose& bp = poses[i];
        // Nothing shown or an index out of range skips this bone's picture only; its children are
        // still drawn by drawBone.
        if (bp.display < 0 || bp.display >= static_cast<int>(b.displays.size()))
            return;
        const arm::Display& d = b.displays[bp.display];
        auto it = frames.find(d.frame);
        if (it == frames.end())
            return;
        const SheetFrame& f = it->second;
        cairo_matrix_t bone, disp, img, t1, t2, t3;
        cairo_matrix_init(&bone, bp.m[0], bp.m[1], bp.m[2], bp.m[3], bp.m[4], bp.m[5]);
        const double r = d.rotation * M_PI / 180;
        // Clockwise rotation with y up: at 90 degrees and scale 1, the point (1, 0) goes to (0,
        // -1).
        cairo_matrix_init(&disp, std::cos(r) * d.scaleX, -std::sin(r) * d.scaleX, std::sin(r) * d.scaleY,
                          std::cos(r) * d.scaleY, d.x, d.y);
        // Moves the anchor to the origin and turns picture rows, which run down, into y up. For a
        // 40 by 60 frame anchored at 0.5, 0.5, the top-left corner becomes (-20, 30). The anchor's
        // y therefore counts from the bottom edge.
        cairo_matrix_init(&img, 1, 0, 0, -1, -d.anchorX * f.w, (1 - d.anchorY) * f.h);
        // The order matters: picture to display, display to bone, bone to page.
        cairo_matrix_multiply(&t1, &img, &disp);
        cairo_matrix_multiply(&t2, &t1, &bone);
        cairo_matrix_multiply(&t3, &t2, &canvas);
        cairo_save(p);
        // This replaces the current matrix instead of adding to it, which is why the caller's
        // transform was folded into canvas.
        cairo_set_matrix(p, &t3);
        // Without the clip, neighbouring frames of the sheet would be painted too.
        cairo_rectangle(p, 0, 0, f.w, f.h);
        cairo_clip(p);
        // The frame is built in a group so that the tint touches only its own pixels, not the page
        // behind, and the alpha applies once to the finished result.
        cairo_push_group(p);
        cairo_set_source_surface(p, f.sheet->surface(), -f.x, -f.y);
        cairo_paint(p);
        // A white tint would change nothing. Otherwise the colour is multiplied in through the
        // sheet's own alpha, which keeps transparent areas from filling with colour.
        if (bp.color[0] < 255 || bp.color[1] < 255 || bp.color[2] < 255) {
            cairo_set_operator(p, CAIRO_OPERATOR_MULTIPLY);
            cairo_set_source_rgb(p, bp.color[0] / 255.0, bp.color[1] / 255.0, bp.color[2] / 255.0);
            cairo_pattern_t* mask = cairo_pattern_create_for_surface(f.sheet->surface());
            cairo_matrix_t mm;
            // A pattern matrix maps from user space to the pattern, so the offset is positive
            // here, while the source surface above takes it negated.
            cairo_matrix_init_translate(&mm, f.x, f.y);
            cairo_pattern_set_matrix(mask, &mm);
            cairo_mask(p, mask);
            cairo_pattern_destroy(mask);
        }
        cairo_pop_group_to_source(p);
        cairo_paint_with_alpha(p, bp.color[3] / 255.0);
        cairo_restore(p);
    };
    std::function<void(size_t)> drawBone = [&](size_t i) {
        std::vector<size_t> ch = kids[i];
        // A stable sort keeps listing order for equal z. Children at -1, 0 and 2 paint as -1, the
        // bone itself, 0, 2; z is compared only among siblings, and each child brings its whole
        // subtree along.
        std::stable_sort(ch.begin(), ch.end(), [&](size_t x, size_t y) { return zOf(x) < zOf(y); });
        for (size_t c : ch)
            if (zOf(c) < 0)
                drawBone(c);
        if (i < a.bones.size())
            drawSkin(i);
        for (size_t c : ch)
            if (zOf(c) >= 0)
                drawBone(c);
    };
    std::vector<size_t> roots = kids[a.bones.size()];
    std::stable_sort(roots.begin(), roots.end(), [&](size_t x, size_t y) { return zOf(x) < zOf(y); });
    for (size_t r : roots)
        drawBone(r);
}

namespace {}  // namespace

bool writeArmaturePreview(const std::string& resRoot, const std::string& file, const std::string& outPng,
                          int samples, const std::vector<std::string>& only) {
    std::string text, error;
    arm::File af;
    // If reading fails, parse is not reached and the message ends with an empty error text.
    if (!readTextFile(resRoot + "/" + file, &text) || !arm::File::parse(text, &af, &error)) {
        std::fprintf(stderr, "assetgen: cannot read %s %s\n", file.c_str(), error.c_str());
        return false;
    }
    std::vector<Image> pictures;
    // Keeps the addresses stored in frames valid while the vector stays within this capacity.
    pictures.reserve(16);
    std::map<std::string, SheetFrame> frames;
    std::vector<std::string> sheets = af.sheets;
    // A file that lists no sheets falls back to one per armature: "a/b.json" with armature "x"
    // looks for "a/x0.plist".
    if (sheets.empty()) {
        const std::string folder = std::filesystem::path(file).parent_path().string();
        for (const auto& a : af.armatures)
            sheets.push_back(folder + "/" + a.name + "0.plist");
    }
    // A sheet that fails to load is reported but not fatal; parts whose frames are absent are left
    // out of the drawing.
    for (const std::string& s : sheets)
        if (!loadSheet(resRoot + "/" + s, pictures, frames))
            std::fprintf(stderr, "assetgen: no sheet %s\n", s.c_str());

    const int cellW = 240, cellH = 300, labelW = 110;
    auto wanted = [&](const arm::Movement& m) {
        return only.empty() || std::find(only.begin(), only.end(), m.name) != only.end();
    };
    int rows = 0;
    for (const auto& a : af.armatures) {
        int n = 0;
        for (const auto& m : a.movements)
            n += wanted(m) ? 1 : 0;
        // Must agree with the drawing loop, which gives an armature without wanted movements one
        // rest-pose row. Armatures with 3 and 0 wanted movements need 4 rows, 1200 pixels.
        rows += std::max(1, n);
    }
    Image out(labelW + cellW * samples, cellH * rows);
    Painter p(out);
    cairo_set_source_rgb(p, 0.30, 0.34, 0.36);
    cairo_paint(p);
    cairo_select_font_face(p, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    int row = 0;
    for (const auto& a : af.armatures) {
        std::vector<const arm::Movement*> moves;
        for (const auto& m : a.movements)
            if (wanted(m))
                moves.push_back(&m);
        if (moves.empty())
            moves.push_back(nullptr);
        for (const arm::Movement* m : moves) {
            const double top = row * cellH;
            cairo_set_source_rgb(p, 1, 1, 1);
            cairo_set_font_size(p, 13);
            cairo_move_to(p, 6, top + 20);
            cairo_show_text(p, m ? m->name.c_str() : a.name.c_str());
            if (m) {
                char info[64];
                std::snprintf(info, sizeof info, "%d f%s", m->duration, m->loop ? " loop" : "");
                cairo_set_font_size(p, 11);
                cairo_move_to(p, 6, top + 36);
                cairo_show_text(p, info);
            }
            for (int s = 0; s < samples; ++s) {
                // Both ends are included: 60 frames in 5 samples give 0, 15, 30, 45, 60. The lower
                // bound of 1 avoids dividing by zero for a single sample, which shows frame 0.
                const double frame = m ? m->duration * s / std::max(1.0, samples - 1.0) : 0;
                const double ox = labelW + s * cellW + cellW / 2.0, oy = top + cellH - 50;
                cairo_set_source_rgb(p, (s % 2) ? 0.36 : 0.40, 0.44, 0.46);
                cairo_rectangle(p, labelW + s * cellW, top, cellW, cellH - 2);
                cairo_fill(p);
                cairo_set_source_rgb(p, 0.2, 0.22, 0.2);
                cairo_rectangle(p, labelW + s * cellW, oy, cellW, 2);
                cairo_fill(p);
                drawPose(p, a, frames, m, frame, ox, oy);
                // Frame events at or just before this sample.
                std::string evs;
                if (m) {
                    // Each sample covers the span after the previous one up to itself, so an event
                    // at frame 15 in the example above is printed in the second cell and not again
                    // in the third. The first cell has no predecessor and takes events up to frame
                    // 0.
                    const double prev = m->duration * (s - 1) / std::max(1.0, samples - 1.0);
                    for (const auto& t : m->tracks)
                        for (const auto& [ef, en] : t.events)
                            if (ef <= frame && (s == 0 ? ef <= frame : ef > prev))
                                evs += en + "@" + std::to_string(ef) + " ";
                }
                cairo_set_source_rgb(p, 1, 0.9, 0.4);
                cairo_set_font_size(p, 11);
                cairo_move_to(p, labelW + s * cellW + 4, top + cellH - 30);
                cairo_show_text(p, evs.c_str());
                char fr[16];
                std::snprintf(fr, sizeof fr, "%.0f", frame);
                cairo_set_source_rgb(p, 0.85, 0.85, 0.85);
                cairo_move_to(p, labelW + s * cellW + 4, top + 14);
                cairo_show_text(p, fr);
            }
            ++row;
        }
    }
    // Made absolute so that a bare file name also has a parent folder to give to Output.
    const std::filesystem::path outPath = std::filesystem::absolute(outPng);
    return Output(outPath.parent_path().string()).writePng(outPath.filename().string(), out);
}

// Stops at the first file that cannot be read or parsed and writes no picture then. A sheet that
// fails to load only leaves its parts undrawn.
bool writeLineup(const std::string& resRoot, const std::vector<std::string>& files,
                 const std::string& outPng) {
    const int cellW = 230, cellH = 420;
    // Up to seven columns, with the row count rounded up: 10 files give 7 columns and 2 rows, 1610
    // by 840 pixels.
    Image out(cellW * static_cast<int>(std::min<size_t>(files.size(), 7)),
              cellH * static_cast<int>((files.size() + 6) / 7));
    Painter p(out);
    cairo_set_source_rgb(p, 0.42, 0.5, 0.46);
    cairo_paint(p);
    cairo_select_font_face(p, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(p, 13);
    for (size_t i = 0; i < files.size(); ++i) {
        std::string text, error;
        arm::File af;
        if (!readTextFile(resRoot + "/" + files[i], &text) || !arm::File::parse(text, &af, &error))
            return false;
        // Pictures and frames live for one file only, as the painted pixels are already in the
        // output image.
        std::vector<Image> pictures;
        pictures.reserve(8);
        std::map<std::string, SheetFrame> frames;
        for (const std::string& sh : af.sheets)
            loadSheet(resRoot + "/" + sh, pictures, frames);
        // Integer division picks the row: file 8 is in column 1 of row 1, so its origin is (345,
        // 800).
        const double ox = (i % 7) * cellW + cellW / 2.0, oy = (i / 7) * cellH + cellH - 40;
        cairo_set_source_rgb(p, 0.25, 0.3, 0.25);
        cairo_rectangle(p, (i % 7) * cellW, oy, cellW, 2);
        cairo_fill(p);
        for (const auto& a : af.armatures) {
            // Frame 0 of the first movement, or the rest pose when the file has no movements.
            drawPose(p, a, frames, a.movements.empty() ? nullptr : &a.movements.front(), 0, ox, oy);
            cairo_set_source_rgb(p, 1, 1, 1);
            cairo_move_to(p, (i % 7) * cellW + 6, oy + 24);
            cairo_show_text(p, a.name.c_str());
        }
    }
    const std::filesystem::path outPath = std::filesystem::absolute(outPng);
    return Output(outPath.parent_path().string()).writePng(outPath.filename().string(), out);
}
