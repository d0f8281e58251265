/*
 * Collects the PNG paths below a directory, sorts them and paints them into one grid image. The
 * list has to be complete before drawing starts, because its length fixes the columns, the rows
 * and so the size of the sheet. Each cell then gets a two-tone backdrop, its picture and its
 * relative path as a label.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "Image.h"
#include "Output.h"
#include "Paint.h"

bool writeContactSheet(const std::string& resDir, const std::string& outPng,
                       const std::vector<std::string>& filters, int cell) {
    std::vector<std::string> files;
    std::error_code ec;
    // The error_code forms report a missing or unreadable directory through ec, which ends the
    // walk instead of throwing.
    for (auto it = std::filesystem::recursive_directory_iterator(resDir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".png")
            continue;
        const std::string rel = std::filesystem::relative(it->path(), resDir).string();
        // Filters are plain substrings of the relative path, and one match is enough; an empty
        // list lets everything through.
        if (!filters.empty() && std::none_of(filters.begin(), filters.end(), [&](const std::string& f) {
                return rel.find(f) != std::string::npos;
            }))
            continue;
        files.push_back(rel);
    }
    // Directory order is unspecified, so sorting keeps the sheet's layout stable between runs.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "assetgen: no pictures under %s\n", resDir.c_str());
        return false;
    }
    const int label = 16;
    // The sheet aims at 2400 pixels across, so cell must be above zero. With cell 160 and 40 files
    // there are 15 columns and (40 + 14) / 15 = 3 rows.
    const int cols = std::max(1, std::min(static_cast<int>(files.size()), 2400 / cell));
    const int rows = (static_cast<int>(files.size()) + cols - 1) / cols;
    Image sheet(cols * cell, rows * (cell + label));
    Painter p(sheet);
    cairo_set_source_rgb(p, 0.36, 0.42, 0.38);
    cairo_paint(p);
    cairo_select_font_face(p, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(p, 11);
    for (size_t i = 0; i < files.size(); ++i) {
        const int cx = static_cast<int>(i % cols) * cell, cy = static_cast<int>(i / cols) * (cell + label);
        // A light and dark half behind each picture, to judge it against both.
        cairo_rectangle(p, cx + 2, cy + 2, cell - 4, (cell - 4) / 2.0);
        cairo_set_source_rgb(p, 0.55, 0.62, 0.58);
        cairo_fill(p);
        cairo_rectangle(p, cx + 2, cy + 2 + (cell - 4) / 2.0, cell - 4, (cell - 4) / 2.0);
        cairo_set_source_rgb(p, 0.22, 0.24, 0.26);
        cairo_fill(p);
        Image img = Image::loadPng(resDir + "/" + files[i]);
        if (img.valid()) {
            // Keeps 4 pixels free on each side and never enlarges: in a 160 cell a 304x152 picture
            // is drawn at 0.5.
            const double s = std::min(1.0, std::min((cell - 8.0) / img.width(), (cell - 8.0) / img.height()));
            cairo_save(p);
            cairo_translate(p, cx + (cell - img.width() * s) / 2, cy + (cell - img.height() * s) / 2);
            cairo_scale(p, s, s);
            cairo_set_source_surface(p, img.surface(), 0, 0);
            cairo_paint(p);
            cairo_restore(p);
        }
        cairo_set_source_rgb(p, 1, 1, 1);
        cairo_move_to(p, cx + 3, cy + cell + 12);
        cairo_show_text(p, files[i].c_str());
    }
    // Made absolute so that a bare file name still has a parent directory to hand to Output.
    const std::filesystem::path out = std::filesystem::absolute(outPng);
    return Output(out.parent_path().string()).writePng(out.filename().string(), sheet);
}
