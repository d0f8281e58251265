/*
 * Draws the pictures that the design tables name: hero portraits and attack buttons, skill icons,
 * equipment pictures and the desktop icon. writeRecordPictures reads the colours and marks from
 * icons.json, then the requested group loads its tables and handles the rows in order, taking
 * output paths from the row's cells. Portraits run drawCharacter twice, first to find the head and
 * then to draw the framed figure; the other pictures combine medal, marks and a glow. The first
 * failure ends the run, and pictures written before it stay on disk.
 */
#include "RecordPictures.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "ArmaturePreview.h"
#include "Character.h"
#include "HumanoidRig.h"
#include "Icons.h"
#include "MovementLibrary.h"
#include "Output.h"
#include "SheetPacker.h"
#include "tools/dbcommon/DesignTableCells.h"

namespace {

// The fallback covers a missing key only. The JSON library throws if j is not an object or the
// value is not a string.
Color hex(const nlohmann::json& j, const char* key, const char* fallback) {
    return Color::parse(j.value(key, std::string(fallback)));
}

// A round medal: coloured disc lit from the top, a gold rim and a dark ring.
void medal(cairo_t* cr, double cx, double cy, double r, const Color& bg, const Style& st) {
    // Discs are laid over each other from large to small, and what stays visible of each forms a
    // ring. With r = 64, ink reaches 62.5, gold 61 and the coloured disc 57, so the gold rim is 4
    // wide.
    paint::ellipse(cr, cx, cy, r - 1.5, r - 1.5);
    paint::flat(cr, st.ink);
    paint::ellipse(cr, cx, cy, r - 3, r - 3);
    paint::flat(cr, Color::parse("#e8b339"));
    paint::ellipse(cr, cx, cy, r - 7, r - 7);
    // The light's centre is moved up and to the left but stays inside the outer circle, so the
    // gradient covers the whole disc.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.4, 0, cx, cy, r);
    const Color lit = bg.lighter(0.35), dark = bg.darker(0.45);
    cairo_pattern_add_color_stop_rgb(g, 0, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(g, 0.6, bg.r, bg.g, bg.b);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    paint::ellipse(cr, cx, cy, r - 7, r - 7);
    paint::stroke(cr, st.ink.withAlpha(0.8), 1.5);
}

bool marks(cairo_t* cr, const nlohmann::json& list, double cx, double cy, double scale, const Style& st,
           std::string* error) {
    // Each entry gets its own saved transform, so marks don't affect one another; later entries
    // cover earlier ones. An empty list draws nothing and succeeds.
    for (const auto& m : list) {
        cairo_save(cr);
        // The offset is multiplied by the list's scale but not by the mark's own s, so resizing
        // one mark leaves it in place.
        cairo_translate(cr, cx + m.value("x", 0.0) * scale, cy + m.value("y", 0.0) * scale);
        cairo_rotate(cr, m.value("r", 0.0) * M_PI / 180);
        // s must not be zero: it divides the outline width below, and cairo can't work with a zero
        // scale.
        const double s = m.value("s", 1.0) * scale;
        cairo_scale(cr, s, s);
        Style ms = st;
        // Undoes the scaling for the line width: an outline of 3 at scale 0.62 is passed as about
        // 4.84 and comes out as 3 again.
        ms.outline = st.outline / s;
        const bool ok =
            icons::mark(cr, m.value("mark", ""), hex(m, "color", "#dfe6ec"), hex(m, "color2", "#e8b339"), ms);
        // Restored before the result is checked, so the context is balanced on failure as well.
        cairo_restore(cr);
        if (!ok) {
            *error = "unknown mark \"" + m.value("mark", std::string()) + "\"";
            return false;
        }
    }
    return true;
}

// The character posed in its idle movement's first frame, `zoom` times its size, with its feet at (ox, oy).
bool drawCharacter(cairo_t* cr, const std::string& artDir, const std::string& armature, double zoom,
                   double ox, double oy, double* headY, std::string* error) {
    // Every call loads the character, builds and packs its parts and reads the movements anew;
    // nothing is kept between calls.
    Character c;
    if (!Character::load(artDir + "/actors/" + armature + ".json", armature, &c, error))
        return false;
    // Zoom and outline must be set before buildRig receives the character. The outline grows with
    // the square root of the scale: 2.4 at scale 1 and 4.8 at scale 4, so large figures don't get
    // heavy lines.
    c.scale *= zoom;
    c.style.outline = 2.4 * std::sqrt(c.scale);
    SheetPacker sheet;
    Rig rig;
    if (!buildRig(c, sheet, &rig, error) || !sheet.pack())
        return false;
    // The frames point into the packed sheet, so they are made after pack, and the sheet must live
    // until drawPose is done.
    std::map<std::string, SheetFrame> frames;
    for (const auto& f : sheet.frames())
        frames[f.name] = SheetFrame{&sheet.sheet(), f.x, f.y, f.image.width(), f.image.height()};
    MovementLibrary lib;
    // The cannon rig has its own movement file; every other rig uses the humanoid one.
    if (!lib.load(artDir + "/movements/" + (c.rig == "cannon" ? "cannon" : "humanoid") + ".json", error))
        return false;
    arm::Armature a;
    a.name = armature;
    a.bones = rig.bones;
    arm::Movement idle;
    // A missing or unbuildable idle movement is no failure: a null movement is passed on instead,
    // and the function still returns true.
    const bool posed =
        c.moves.contains("idleMove") && lib.build(c.moves["idleMove"], "idle", c, rig,
                                                  MovementLibrary::Names{"hit", "hit_down", 1}, &idle, error);
    // Where the head is, so that callers can frame it.
    const auto poses = arm::pose(a, posed ? &idle : nullptr, 0);
    // Bones and poses share their index. The result is the head's height above the feet at the
    // current zoom. Without a bone called "head", headY keeps the caller's value.
    for (size_t i = 0; i < a.bones.size(); ++i)
        if (a.bones[i].name == "head")
            *headY = poses[i].m[5] + 22 * c.scale * c.head;
    drawPose(cr, a, frames, posed ? &idle : nullptr, 0, ox, oy);
    return true;
}

// A hero portrait: the figure over a soft backdrop in the hero's colour, framed. The bust (round) is
// drawn for 100x100 and scales with its width.
bool portrait(const Output& out, const std::string& path, const std::string& artDir,
              const std::string& armature, const nlohmann::json& look, int w, int h, bool bust,
              std::string* error) {
    Image img(w, h);
    Painter p(img);
    cairo_t* cr = p;
    Style st;
    const Color bg = hex(look, "bg", "#4a6fa5");
    const double radius = bust ? w * 0.5 : 14;
    // The bust's measures are multiples of k, so a 256 pixel icon has k = 2.56 and the same
    // proportions as the 100 pixel portrait. The full figure uses fixed pixel sizes.
    const double k = bust ? w / 100.0 : 1.0;
    paint::roundRect(cr, 2 * k, 2 * k, w - 4 * k, h - 4 * k, radius);
    cairo_pattern_t* g = cairo_pattern_create_radial(w * 0.5, h * 0.35, 0, w * 0.5, h * 0.5, h * 0.75);
    const Color lit = bg.lighter(0.45), dark = bg.darker(0.55);
    cairo_pattern_add_color_stop_rgb(g, 0, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, g);
    // The path is kept because it becomes the clip below.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    // The clip keeps the figure inside the backdrop, and the restore lifts it before the frame is
    // drawn, which reaches outside that shape.
    cairo_save(cr);
    cairo_clip(cr);
    // Find the head first (drawn off the page), then frame the figure: the bust around the head, the whole
    // figure scaled to the picture's height.
    double headY = 0;
    {
        Image probe(4, 4);
        Painter pp(probe);
        if (!drawCharacter(pp, artDir, armature, 1.0, -1000, -1000, &headY, error))
            return false;
    }
    if (bust) {
        // headY was measured at zoom 1, so headY * zoom is the head's height in this picture.
        // Placing the feet that far below 0.42 h puts the middle of the head at 0.42 h.
        const double zoom = k * 1.9;
        drawCharacter(cr, artDir, armature, zoom, w * 0.42, h * 0.42 + headY * zoom, &headY, error);
    } else {
        // headY is the middle of the head; leave room above it for hair, helmets and plumes.
        const double zoom = (h - 30.0) / (headY * 1.22);
        paint::ellipse(cr, w * 0.5, h - 16, w * 0.32, 9);
        paint::flat(cr, Color{0, 0, 0, 0.3});
        drawCharacter(cr, artDir, armature, zoom, w * 0.47, h - 16, &headY, error);
    }
    cairo_restore(cr);
    // The ink line covers 0 to 4 k from the edge. The gold line covers 3.25 k to 5.75 k and
    // overlaps it, so no backdrop shows between them. Its radius shrinks by the extra inset of 2.5
    // k, which keeps the corners parallel.
    paint::roundRect(cr, 2 * k, 2 * k, w - 4 * k, h - 4 * k, radius);
    paint::stroke(cr, st.ink, 4 * k);
    paint::roundRect(cr, 4.5 * k, 4.5 * k, w - 9 * k, h - 9 * k, radius - 2.5 * k);
    paint::stroke(cr, Color::parse("#e8b339"), 2.5 * k);
    return out.writePng(path, img);
}

}  // namespace

bool writeRecordPictures(const Output& out, const std::string& artDir, const std::string& designDir,
                         const std::string& group, std::string* error) {
    std::string text;
    if (!readTextFile(artDir + "/icons.json", &text)) {
        *error = artDir + "/icons.json: cannot read";
        return false;
    }
    // Parses without exceptions and accepts comments in the file; bad input gives a discarded
    // value, checked next.
    const nlohmann::json icons = nlohmann::json::parse(text, nullptr, false, true);
    if (icons.is_discarded()) {
        *error = artDir + "/icons.json: not JSON";
        return false;
    }
    Style st;
    st.outline = 3;
    if (group == "heroes") {
        DesignTableCells heroes, actions;
        if (!heroes.load(designDir + "/hero.txt", error) ||
            !actions.load(designDir + "/actionfile.txt", error))
            return false;
        for (size_t r = 0; r < heroes.rows(); ++r) {
            const std::string id = heroes.cell(r, "id");
            // A hero without an entry in icons.json is allowed and gets the default colour and a
            // button without marks. Skills and equipment need their entry.
            const nlohmann::json look =
                icons.value("heroes", nlohmann::json::object()).value(id, nlohmann::json::object());
            // The action file number counts from 1, so number 1 is row 0 of the table.
            const int af = heroes.number(r, "actionFile");
            const std::string armature = actions.cell(static_cast<size_t>(af - 1), "armatureName");
            if (armature.empty()) {
                *error = "hero " + id + ": action file " + std::to_string(af) + " has no armature";
                return false;
            }
            if (!portrait(out, heroes.cell(r, "battlePortrait"), artDir, armature, look, 100, 100, true,
                          error) ||
                !portrait(out, heroes.cell(r, "portrait"), artDir, armature, look, 200, 260, false, error))
                return false;
            // Attack button: the hero's weapon on a medal of its colour.
            Image btn(130, 130);
            {
                Painter p(btn);
                medal(p, 65, 65, 64, hex(look, "bg", "#4a6fa5"), st);
                if (!marks(p, look.value("button", nlohmann::json::array()), 65, 65, 1.0, st, error))
                    return false;
            }
            // When writing fails, the message goes to stderr and *error is left as it was.
            if (!out.writePng(heroes.cell(r, "attackButtonPicture"), btn))
                return false;
        }
        return true;
    }
    if (group == "icon") {
        // The program's icon for desktops: the first hero's battle portrait at the usual theme sizes.
        DesignTableCells heroes, actions;
        if (!heroes.load(designDir + "/hero.txt", error) ||
            !actions.load(designDir + "/actionfile.txt", error))
            return false;
        if (heroes.rows() == 0) {
            *error = designDir + "/hero.txt: no hero to draw the icon from";
            return false;
        }
        const std::string id = heroes.cell(0, "id");
        const nlohmann::json look =
            icons.value("heroes", nlohmann::json::object()).value(id, nlohmann::json::object());
        const int af = heroes.number(0, "actionFile");
        const std::string armature = actions.cell(static_cast<size_t>(af - 1), "armatureName");
        // Each size is drawn afresh, not shrunk from one picture. The frame follows k: its ink
        // line is 1.92 pixels wide at 48 and 10.24 at 256.
        for (int size : {48, 128, 256}) {
            const std::string n = std::to_string(size);
            if (!portrait(out, "hicolor/" + n + "x" + n + "/apps/quarrion.png", artDir, armature, look, size,
                          size, true, error))
                return false;
        }
        return true;
    }
    if (group == "skills") {
        DesignTableCells skills;
        if (!skills.load(designDir + "/skill.txt", error))
            return false;
        for (size_t r = 0; r < skills.rows(); ++r) {
            const std::string id = skills.cell(r, "id");
            // The check must come before the lookup: icons is const, and the JSON library's []
            // must not be used with a missing key on a const object.
            if (!icons.contains("skills") || !icons["skills"].contains(id)) {
                *error = artDir + "/icons.json: no skill icon for skill " + id;
                return false;
            }
            const auto& look = icons["skills"][id];
            Image img(90, 90);
            {
                Painter p(img);
                medal(p, 45, 45, 44, hex(look, "bg", "#4a6fa5"), st);
                if (!marks(p, look.value("marks", nlohmann::json::array()), 45, 45, 0.62, st, error))
                    return false;
            }
            if (!out.writePng(skills.cell(r, "icon"), img))
                return false;
        }
        return true;
    }
    if (group == "equipment") {
        DesignTableCells weapons;
        if (!weapons.load(designDir + "/weapon.txt", error))
            return false;
        for (size_t r = 0; r < weapons.rows(); ++r) {
            const std::string id = weapons.cell(r, "id");
            if (!icons.contains("equipment") || !icons["equipment"].contains(id)) {
                *error = artDir + "/icons.json: no equipment picture for equipment " + id;
                return false;
            }
            const auto& look = icons["equipment"][id];
            const std::string grade = weapons.cell(r, "grade");
            // A grade without a colour in icons.json glows white.
            const Color glow = Color::parse(
                icons.value("grades", nlohmann::json::object()).value(grade, std::string("#ffffff")));
            Image img(64, 64);
            {
                Painter p(img);
                // Higher grades glow more strongly: grade 1 gives an opacity of 0.65 and grade 3
                // gives 0.85. A cell that is not a number counts as 0 and gives 0.55.
                paint::glow(p, 32, 32, 31, glow.withAlpha(0.55 + 0.1 * std::atoi(grade.c_str())));
                Style es;
                es.outline = 2.2;
                // An equipment entry is a single mark, so it is wrapped in a list of one for
                // marks.
                if (!marks(p, nlohmann::json::array({look}), 32, 32, 0.5, es, error))
                    return false;
            }
            if (!out.writePng(weapons.cell(r, "picture"), img))
                return false;
        }
        return true;
    }
    *error = "unknown picture group \"" + group + "\"";
    // The group name is checked last, so an unreadable icons.json is reported before an unknown
    // group.
    return false;
}
