// uigen: the interface pictures and the layout files of every screen, from the sources in res/ui/.
//   uigen --ui res/ui --res build/res --pictures            draw every picture of pictures.txt
//   uigen --ui res/ui --res build/res --layout A.ui...      write the layouts of these sources
//   uigen --ui res/ui --res build/res --preview DIR         a PNG per layout (and NAME_all.png showing
//                                                           hidden panels) drawn from the sources
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <algorithm>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LayoutWriter.h"
#include "PictureBook.h"
#include "Preview.h"
#include "Requirements.h"
#include "UiSource.h"
#include "tools/toolcli/ToolCommandLine.h"

namespace fs = std::filesystem;
using namespace uigen;

namespace {

bool readText(const fs::path& p, std::string& out) {
    std::ifstream f(p, std::ios::binary);
    if (!f) {
        return false;
    }
    std::stringstream ss;
    // An empty file sets the fail bit of ss here but still counts as read, with "" as its text.
    ss << f.rdbuf();
    out = ss.str();
    return true;
}

// Writes beside the target and renames over it, so a failed write leaves the old file in place. A
// folder that cannot be created shows up as a failed write, since ec is reused by the rename.
bool writeText(const fs::path& p, const std::string& text) {
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    fs::path tmp = p;
    tmp += ".tmp";
    {
        // The inner block closes the stream, and so flushes it, before the file is renamed.
        std::ofstream f(tmp, std::ios::binary);
        if (!f.write(text.data(), static_cast<std::streamsize>(text.size()))) {
            return false;
        }
    }
    fs::rename(tmp, p, ec);
    return !ec;
}

// Pictures made elsewhere that layouts may name: one path per line in external.txt.
std::set<std::string> readExternal(const fs::path& p) {
    std::set<std::string> out;
    std::string text;
    // A missing file gives an empty set; then pictures.txt has to list each picture that a layout
    // names.
    if (readText(p, text)) {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            // Without a "#", find() gives npos and substr() keeps the whole line. Of what is left
            // only the first word counts.
            line = line.substr(0, line.find('#'));
            std::istringstream words(line);
            std::string w;
            if (words >> w) {
                out.insert(w);
            }
        }
    }
    return out;
}

// Replaces each "include FILE" line by the lines of FILE (from the ui folder), indented like the include.
bool expandIncludes(const fs::path& uiDir, std::string& text, std::string& error) {
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line)) {
        size_t indent = line.find_first_not_of(' ');
        // The keyword with its space is 8 characters long. "    include top.ui" has indent 4, so
        // each line of top.ui gets 4 more spaces and its widgets keep their depth relative to each
        // other.
        if (indent != std::string::npos && line.compare(indent, 8, "include ") == 0) {
            std::string name = line.substr(indent + 8);
            name = name.substr(0, name.find_last_not_of(" \t\r") + 1);
            std::string inc;
            if (!readText(uiDir / name, inc)) {
                error = "cannot read included " + name;
                return false;
            }
            std::istringstream lines(inc);
            std::string l;
            while (std::getline(lines, l)) {
                // Inserted lines are not looked at again, so an include line inside an included
                // file is not expanded. The parser later counts the lines of this expanded text in
                // its messages.
                out += std::string(indent, ' ') + l + "\n";
            }
            continue;
        }
        out += line + "\n";
    }
    text = out;
    return true;
}

// All previews at a third of their size on one sheet, four to a row, in name order.
bool writeContactSheet(const fs::path& dir, std::string& error) {
    std::vector<fs::path> shots;
    for (const auto& e : fs::directory_iterator(dir)) {
        // Takes what the folder holds, including PNGs left from earlier runs. Skipping
        // contact_sheet.png keeps an older sheet out of the new one.
        std::string n = e.path().filename().string();
        if (e.path().extension() == ".png" && n.find("_all.png") == std::string::npos &&
            n != "contact_sheet.png") {
            shots.push_back(e.path());
        }
    }
    std::sort(shots.begin(), shots.end());
    const int cols = 4, tw = 1280 / 3, th = 720 / 3, pad = 6;
    // Rounds up: 5 shots give (5 + 3) / 4 = 2 rows. With no shots, max(1, rows) below still gives
    // the sheet the height of one row.
    const int rows = static_cast<int>((shots.size() + cols - 1) / cols);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols * (tw + pad) + pad,
                                                        std::max(1, rows) * (th + pad + 18) + pad);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
    cairo_paint(cr);
    for (size_t i = 0; i < shots.size(); ++i) {
        cairo_surface_t* s = cairo_image_surface_create_from_png(shots[i].c_str());
        // Counting from 0, shot 5 lands in column 1, row 1, at x = 6 + 432 = 438 and y = 6 + 264 =
        // 270. The 18 pixels in the row height are the strip for its title.
        double x = pad + (i % cols) * (tw + pad), y = pad + (i / cols) * (th + pad + 18);
        // Saving and restoring confines the shift and the scale to the picture, so the title below
        // is placed in sheet coordinates and at full size.
        cairo_save(cr);
        cairo_translate(cr, x, y + 18);
        cairo_scale(cr, 1.0 / 3, 1.0 / 3);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(s);
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        cairo_set_font_size(cr, 14);
        cairo_move_to(cr, x, y + 14);
        cairo_show_text(cr, shots[i].stem().c_str());
    }
    cairo_destroy(cr);
    bool ok = cairo_surface_write_to_png(sheet, (dir / "contact_sheet.png").c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    if (!ok) {
        error = "cannot write the contact sheet";
    }
    return ok;
}

int fail(const std::string& msg) {
    std::fprintf(stderr, "uigen: %s\n", msg.c_str());
    return 1;
}

}  // namespace

int run(int argc, char** argv);

// Frees cairo's and fontconfig's caches before leaving, so a sanitizer build sees no leaks of ours.
int main(int argc, char** argv) {
    // The work sits in run() so that its local objects are gone when the static data is reset;
    // cairo allows that call only when none of its objects are left in use.
    int rc = run(argc, argv);
    cairo_debug_reset_static_data();
    FcFini();
    return rc;
}

int run(int argc, char** argv) {
    fs::path uiDir, resDir, previewDir;
    bool pictures = false;
    std::vector<fs::path> layouts;
    CLI::App app("Draws the interface pictures and writes the layout file of every screen.", "uigen");
    toolcli::addVersion(app);
    app.add_option("--ui", uiDir, "Folder of the interface sources (pictures.txt, styles.txt, *.ui)")
        ->required()
        ->check(toolcli::existingFolder())
        ->type_name("DIR");
    app.add_option("--res", resDir, "Resource folder the pictures and layouts are written into")
        ->required()
        ->type_name("DIR");
    app.add_flag("--pictures", pictures, "Draw every picture that pictures.txt lists");
    app.add_option("--layout", layouts, "Write the layouts of these .ui sources")
        ->check(toolcli::existingFile())
        ->type_name("FILE");
    app.add_option("--preview", previewDir, "Draw a PNG of every layout into this folder")->type_name("DIR");
    // A status here ends the run with that exit code before any source is read.
    if (const auto status = toolcli::parse(app, argc, argv)) {
        return *status;
    }
    std::string text, error;
    PictureBook book;
    // readText() gives no message of its own, so error is still empty when the file cannot be
    // read; hence the fallback text.
    if (!readText(uiDir / "pictures.txt", text) || !book.parse(text, "pictures.txt", error)) {
        return fail(error.empty() ? "cannot read pictures.txt" : error);
    }
    if (pictures) {
        for (const PictureSpec& picture : book.pictures()) {
            if (!PictureBook::draw(picture, resDir.string(), error)) {
                return fail(error);
            }
        }
        std::printf("uigen: %zu pictures\n", book.pictures().size());
    }
    // Drawing pictures needs neither styles nor screens, so a run for pictures alone ends here.
    if (layouts.empty() && previewDir.empty()) {
        return 0;
    }
    StyleBook styles;
    if (!readText(uiDir / "styles.txt", text) || !styles.parse(text, "styles.txt", error)) {
        return fail(error.empty() ? "cannot read styles.txt" : error);
    }
    Requirements needs;
    if (!readText(uiDir / "screens.txt", text) || !needs.parse(text, "screens.txt", error)) {
        return fail(error.empty() ? "cannot read screens.txt" : error);
    }
    const std::set<std::string> external = readExternal(uiDir / "external.txt");
    // Reached only with --preview and no --layout: takes every .ui source of the folder, sorted
    // because directory order is unspecified.
    if (layouts.empty()) {
        for (const auto& e : fs::directory_iterator(uiDir)) {
            if (e.path().extension() == ".ui") {
                layouts.push_back(e.path());
            }
        }
        std::sort(layouts.begin(), layouts.end());
    }
    int problems = 0;
    for (const fs::path& src : layouts) {
        if (!readText(src, text)) {
            return fail("cannot read " + src.string());
        }
        if (!expandIncludes(uiDir, text, error)) {
            return fail(src.filename().string() + ": " + error);
        }
        // Parsing adds a layout's own styles to the book it is given; a fresh copy for each source
        // keeps them from reaching the next one.
        StyleBook local = styles;
        auto layout = parseLayoutSource(text, src.filename().string(), local, error);
        if (!layout) {
            return fail(error);
        }
        // Unmet needs and unlisted pictures are counted and the loop goes on, so one run can
        // report them for several sources. A source that cannot be read or parsed ends the run at
        // once.
        for (const std::string& p : needs.check(*layout)) {
            std::fprintf(stderr, "uigen: %s\n", p.c_str());
            ++problems;
        }
        LayoutWriter writer;
        nlohmann::ordered_json json;
        if (!writer.build(*layout, json, error)) {
            return fail(error);
        }
        for (const std::string& pic : writer.pictures()) {
            if (!book.has(pic) && !external.count(pic)) {
                std::fprintf(
                    stderr, "uigen: %s names picture %s, which neither pictures.txt nor external.txt lists\n",
                    layout->file.c_str(), pic.c_str());
                ++problems;
            }
        }
        // The count covers all sources so far, so after the first problem the remaining ones are
        // only checked. Files written before it stay on disk.
        if (problems) {
            continue;
        }
        // One or the other: with --preview the JSON is still built, which gives the picture names
        // checked above, but it is not written to the resource folder.
        if (previewDir.empty()) {
            if (!writeText(resDir / layout->file, json.dump(1) + "\n")) {
                return fail("cannot write " + (resDir / layout->file).string());
            }
        } else {
            std::error_code ec;
            fs::create_directories(previewDir, ec);
            Preview preview(resDir.string());
            std::string stem = layout->file.substr(0, layout->file.find('.'));
            if (!preview.render(*layout, (previewDir / (stem + ".png")).string(), false, error)) {
                return fail(error);
            }
            // overlaps() tells of the last render, so it has to be read before the second one,
            // which draws the hidden widgets too.
            for (const std::string& o : preview.overlaps()) {
                std::printf("uigen: note: %s\n", o.c_str());
            }
            if (!preview.render(*layout, (previewDir / (stem + "_all.png")).string(), true, error)) {
                return fail(error);
            }
        }
    }
    if (problems) {
        return fail(std::to_string(problems) + " problem(s); no layout written for the files above");
    }
    // Comes after the loop because the sheet is put together from the PNG files on disk.
    if (!previewDir.empty() && !writeContactSheet(previewDir, error)) {
        return fail(error);
    }
    return 0;
}
