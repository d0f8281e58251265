/*
 * Composes a still battle screen of 1280 by 720 from a background, armature files and health bars,
 * without the engine. The background is laid down first, then each file in list order gets a
 * shadow, its armatures through drawPose, and a bar above. All sprite frames point into one
 * picture vector that lives until the PNG is written.
 */
#include "BattleMockup.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <regex>

#include "ArmaturePreview.h"
#include "Output.h"

namespace {

// Adds one sheet's frames to the map. The stored pointers refer to elements of the vector, so the
// caller reserves room before the first call.
bool frames(const std::string& plistPath, std::vector<Image>& pictures,
            std::map<std::string, SheetFrame>& out) {
    std::string text;
    if (!readTextFile(plistPath, &text))
        return false;
    std::smatch m;
    if (!std::regex_search(text, m, std::regex("<key>texture</key><string>([^<]+)</string>")))
        return false;
    pictures.push_back(
        Image::loadPng((std::filesystem::path(plistPath).parent_path() / m[1].str()).string()));
    const Image* sheet = &pictures.back();
    // Accepts the same entry layout as loadSheet in ArmaturePreview.cpp, so a change to the sheet
    // format touches both.
    const std::regex re(
        R"(<key>([^<]+)</key><dict>\s*<key>rect</key><string>\{\{(\d+),(\d+)\},\{(\d+),(\d+)\}\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        out[(*it)[1]] = {sheet, std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4]),
                         std::stoi((*it)[5])};
    return true;
}

// Draws a frame centred on (cx, cy). The scale sits between the two translations, so it acts about
// the frame's centre and a negative sx would mirror it in place.
void blitFrame(cairo_t* cr, const SheetFrame& f, double cx, double cy, double sx = 1) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, sx, 1);
    cairo_translate(cr, -f.w / 2.0, -f.h / 2.0);
    cairo_rectangle(cr, 0, 0, f.w, f.h);
    cairo_clip(cr);
    cairo_set_source_surface(cr, f.sheet->surface(), -f.x, -f.y);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

bool writeBattleMockup(const std::string& resRoot, const std::string& background,
                       const std::vector<std::string>& files, const std::string& outPng) {
    Image out(1280, 720);
    Painter p(out);
    cairo_t* cr = p;
    const Image bg = Image::loadPng(resRoot + "/" + background);
    if (!bg.valid())
        return false;
    // Tile 0 as it is, tile 1 mirrored: the seam sits at x = 1024 - 400 on the screen.
    for (int t = 0; t < 2; ++t) {
        cairo_save(cr);
        // Tile 1 starts from 1648 and is flipped, so it covers 624 to 1648. Both tiles meet at 624
        // with the picture's right edge, which makes the seam continuous.
        cairo_translate(cr, -400 + t * 1024.0 + (t ? 1024 : 0), 0);
        if (t)
            cairo_scale(cr, -1, 1);
        cairo_set_source_surface(cr, bg.surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    std::vector<Image> pictures;
    pictures.reserve(64);
    std::map<std::string, SheetFrame> effect;
    // If this sheet does not load, the map lacks the shadow frame and the shadows are left out.
    frames(resRoot + "/guge/kelm_effect_10.plist", pictures, effect);
    std::map<std::string, SheetFrame> bars;
    for (const char* b : {"imgs/xuetiao_beijing.png", "imgs/hero_xuetiao.png", "imgs/guaiwu_xuetiao.png"}) {
        pictures.push_back(Image::loadPng(resRoot + "/" + b));
        // A bar is a whole picture, entered as a frame at (0, 0) with full size so that blitFrame
        // can draw it.
        bars[b] = {&pictures.back(), 0, 0, pictures.back().width(), pictures.back().height()};
    }
    const double ground = 720 - 128;
    for (size_t i = 0; i < files.size(); ++i) {
        std::string text, error;
        arm::File af;
        if (!readTextFile(resRoot + "/" + files[i], &text) || !arm::File::parse(text, &af, &error))
            return false;
        // One map per file, so equal frame names in different files do not replace each other.
        std::map<std::string, SheetFrame> fr;
        for (const std::string& s : af.sheets)
            frames(resRoot + "/" + s, pictures, fr);
        // Four files stand at x = 240, 490, 740 and 990. Rows alternate between 582 and 622, which
        // staggers the line in depth.
        const double x = 200 + i * (1000.0 / std::max<size_t>(1, files.size() - 1 + 1)) + 40;
        const double y = ground + ((i % 2) ? 30 : -10);
        if (effect.contains("n_shadow_1.png"))
            blitFrame(cr, effect["n_shadow_1.png"], x, y + 10);
        const bool hero = files[i].find("hero") != std::string::npos;
        for (const auto& a : af.armatures) {
            cairo_save(cr);
            if (!hero) {
                // Enemies face the heroes: mirrored about their position.
                cairo_translate(cr, x, 0);
                cairo_scale(cr, -1, 1);
                cairo_translate(cr, -x, 0);
            }
            const arm::Movement* m = a.movements.empty() ? nullptr : &a.movements.front();
            drawPose(cr, a, fr, m, 0, x, y);
            cairo_restore(cr);
        }
        // The empty bar goes first and the coloured one over it at the same centre.
        blitFrame(cr, bars["imgs/xuetiao_beijing.png"], x, y - (hero ? 190 : 160));
        blitFrame(cr, bars[hero ? "imgs/hero_xuetiao.png" : "imgs/guaiwu_xuetiao.png"], x,
                  y - (hero ? 190 : 160));
    }
    const std::filesystem::path path = std::filesystem::absolute(outPng);
    return Output(path.parent_path().string()).writePng(path.filename().string(), out);
}
