/*
 * Turns a character description into a skeletal rig: body parts are drawn as separate pictures,
 * added to a sprite sheet and hung on a tree of bones. buildRig measures the character, puts
 * everything the drawing code shares into a Ctx and picks the humanoid or the cannon builder. Part
 * functions draw around their joint at the origin and pass the canvas to Ctx::add, which returns
 * the frame name and anchor for a bone. Pictures have y down while bone offsets have y up, so a
 * limb drawn towards +y continues at a negative bone y. A rejected frame is remembered in Ctx and
 * reported at the end, while an unknown weapon stops the build at once.
 */
#include "HumanoidRig.h"

#include <cmath>
#include <functional>

#include "Paint.h"
#include "PartCanvas.h"
#include "SheetPacker.h"

namespace {

// Measurements of the standard figure in points (scale 1, about 175 tall).
struct Body {
    // The other measurements already contain the scale. Multiply only plain point offsets by it,
    // or the scale is applied twice.
    double s;  // scale
    double headR, neck, torsoLen, shoulderHalf, waistHalf, upperArm, foreArm, armR, thigh, shin, legR, foot;
    // Height of the hip joint above the ground, the position of the root bone.
    double hipsY;
};

// Multiplies standard lengths by the character's proportions and the overall scale. The extra 6 in
// hipsY makes room for the boot: with all factors 1 the hips are at 31 + 31 + 6 = 68, and the sole
// ends at 68 - 2 - 31 - 36 = -1, about on the ground.
Body measure(const Character& c) {
    Body b{};
    b.s = c.scale;
    b.headR = 17 * c.head * c.scale;
    b.neck = 5 * c.scale;
    b.torsoLen = 46 * c.torso * c.scale;
    b.shoulderHalf = 16 * c.shoulders * c.scale;
    b.waistHalf = 12.5 * c.waist * c.scale;
    b.upperArm = 27 * c.arms * c.scale;
    b.foreArm = 25 * c.arms * c.scale;
    b.armR = 6.5 * c.limbs * c.scale;
    b.thigh = 31 * c.legs * c.scale;
    b.shin = 31 * c.legs * c.scale;
    b.legR = 8 * c.limbs * c.scale;
    b.foot = 15 * c.scale;
    b.hipsY = b.thigh + b.shin + 6 * c.scale;
    return b;
}

// State shared by the drawing functions of one rig. It holds references to the character, the
// measurements and the sheet, so these must outlive it.
struct Ctx {
    const Character& c;
    const Body& b;
    SheetPacker& sheet;
    std::string* error;
    // Cleared by the first frame the sheet refuses and not set again; the rig builders return it
    // as their result.
    bool ok = true;

    // The armature name in front keeps equal parts of different characters apart on a shared
    // sheet: armature "orc" and part "shin" give "orc_shin.png".
    std::string frame(const std::string& part) const { return c.armatureName + "_" + part + ".png"; }

    // Adds the canvas as a frame and returns its display.
    arm::Display add(const std::string& part, PartCanvas& pc) {
        arm::Display d;
        d.frame = frame(part);
        d.anchorX = pc.anchorX();
        d.anchorY = pc.anchorY();
        // A refused frame does not stop the drawing. The caller still gets a display and learns of
        // the failure from ok.
        if (!sheet.add(d.frame, pc.take()))
            ok = false;
        return d;
    }
    // The hex colour is given at the place of use, and one slot can have several: "metal" comes
    // with a different grey for plate armour than for the musket barrel.
    Color col(const std::string& slot, const std::string& fb) const { return c.color(slot, fb); }
    const Style& st() const { return c.style; }
};

// The top garment also decides what the body is made of: limbs, hands, hips and shoulder guards
// ask this. The head goes by headgear instead, so a full golem needs "rock" in both.
bool rocky(const Character& c) {
    return c.top == "rock";
}
// Same idea for skeletons; their head comes from the headgear "skull" or "skullcrown".
bool bony(const Character& c) {
    return c.top == "bones";
}

// A limb segment: rock chunks for the golem, a thin bone for skeletons, a tapered capsule otherwise.
void limb(Ctx& x, cairo_t* cr, double len, double r0, double r1, const Color& base) {
    // The joint is at the origin and the limb runs to y = len, with r0 the thickness at the joint
    // and r1 at the far end.
    if (rocky(x.c)) {
        // Seven x, y pairs going round clockwise; the count passed to polygon must match. The
        // chunk reaches above the joint and r1 past the end, so neighbouring chunks overlap when
        // the limb bends.
        const double pts[] = {-r0 * 1.1, -r0 * 0.3, -r0 * 0.5, -r0 * 1.05, r0 * 0.8,
                              -r0 * 0.8, r0 * 1.15, len * 0.4, r1 * 0.9,   len + r1 * 0.7,
                              -r1 * 0.6, len + r1,  -r1 * 1.1, len * 0.55};
        paint::polygon(cr, pts, 7);
        paint::shade(cr, base, x.st());
        cairo_move_to(cr, -r0 * 0.3, len * 0.3);
        cairo_line_to(cr, r0 * 0.2, len * 0.5);
        cairo_line_to(cr, -r0 * 0.1, len * 0.7);
        paint::stroke(cr, x.col("accent", "#ff8a2a"), 2.2 * x.b.s);
        return;
    }
    if (bony(x.c)) {
        // The shaft has less than half the normal thickness. The knob at the joint is painted
        // after it and covers its upper end.
        paint::capsule(cr, 0, 0, r0 * 0.45, 0, len, r1 * 0.4);
        paint::shade(cr, base, x.st());
        paint::ellipse(cr, 0, 0, r0 * 0.7, r0 * 0.6);
        paint::shade(cr, base, x.st());
        return;
    }
    // The round ends reach r0 above the joint and r1 past the far end, which keeps elbows and
    // knees filled when they bend.
    paint::capsule(cr, 0, 0, r0, 0, len, r1);
    paint::shade(cr, base, x.st());
}

arm::Display thigh(Ctx& x) {
    const Body& b = x.b;
    // The canvas leaves 1.3 radii around the joints; the widest limb shape, the rock chunk, needs
    // 1.15.
    PartCanvas pc(-b.legR * 1.3, -b.legR * 1.3, b.legR * 1.3, b.thigh + b.legR * 1.3);
    // The lower radius of 0.88 legR is the one the shin starts with (7.04 for a legR of 8), so the
    // knee has no step. Change both together.
    limb(x, pc, b.thigh, b.legR, b.legR * 0.88, x.col("bottom", "#5d4037"));
    return x.add("thigh", pc);
}

arm::Display shin(Ctx& x) {
    const Body& b = x.b;
    const double r = b.legR * 0.88;
    // The canvas is lopsided because the figure faces +x: the toe needs the length of the foot on
    // the right, the back of the leg only 1.4 radii on the left.
    PartCanvas pc(-r * 1.4, -r * 1.3, b.foot + r, b.shin + 8 * b.s);
    // The leg stops 4 points early and its end disappears in the boot. In standard size it is 27
    // long, while the boot covers y 14 to 36.
    limb(x, pc, b.shin - 4 * b.s, r, b.legR * 0.72, x.col("bottom", "#5d4037"));
    // Boot with the toe forward.
    const double top = b.shin * 0.45, sole = b.shin + 5 * b.s, rr = r * 1.05;
    cairo_t* cr = pc;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -rr, top);
    cairo_line_to(cr, -rr * 1.05, sole);
    cairo_line_to(cr, b.foot, sole);
    cairo_curve_to(cr, b.foot + 2 * b.s, sole - 5 * b.s, b.foot * 0.6, sole - 9 * b.s, rr * 0.9,
                   sole - 10 * b.s);
    cairo_line_to(cr, rr * 0.95, top);
    cairo_close_path(cr);
    const Color boots = x.col("boots", "#3e2a1e");
    paint::shade(cr, boots, x.st());
    // The cuff hides the upper edge of the boot. Bone and rock legs go without it.
    if (!bony(x.c) && !rocky(x.c)) {
        paint::roundRect(cr, -rr * 1.1, top - 1, rr * 2.1, 4.5 * b.s, 2);
        paint::shade(cr, boots.lighter(0.25), x.st());
    }
    return x.add("shin", pc);
}

arm::Display upperArm(Ctx& x) {
    const Body& b = x.b;
    PartCanvas pc(-b.armR * 1.4, -b.armR * 1.4, b.armR * 1.4, b.upperArm + b.armR * 1.4);
    const Color skin = x.col("skin", "#e8b48a"), top = x.col("top", "#888888");
    const bool sleeve = x.c.sleeves != "none" && !bony(x.c) && !rocky(x.c);
    // "long" colours the whole limb like the top. With "short" the limb stays skin and a sleeve is
    // laid over it below; other values leave it skin.
    limb(x, pc, b.upperArm, b.armR, b.armR * 0.85, x.c.sleeves == "long" ? top : skin);
    if (sleeve && x.c.sleeves == "short") {
        const double hem = b.upperArm * 0.5;
        cairo_t* cr = pc;
        cairo_new_sub_path(cr);
        // With y down, the arc from pi to 2 pi passes over the shoulder. The sides then run to a
        // slightly slanted hem at half the arm's length.
        cairo_arc(cr, 0, 0, b.armR * 1.12, M_PI, 2 * M_PI);
        cairo_line_to(cr, b.armR * 1.05, hem);
        cairo_line_to(cr, -b.armR * 1.05, hem + 2 * b.s);
        cairo_close_path(cr);
        paint::shade(cr, top, x.st());
    }
    if (x.c.rig != "giant" && x.c.top == "plate") {
        // Shoulder plate riding on the arm (giants have theirs on bones of their own).
        cairo_t* cr = pc;
        const double r = b.armR * 1.25;
        // The arc spans a little more than a half circle, and closing it gives the plate a
        // straight lower edge.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, b.armR * 0.2, r, M_PI * 0.95, M_PI * 2.05);
        cairo_close_path(cr);
        paint::shade(cr, x.col("metal", "#9aa4ae"), x.st());
    }
    return x.add("upperarm", pc);
}

arm::Display foreArm(Ctx& x) {
    const Body& b = x.b;
    const bool fists = x.c.weapon == "fists";
    // Wrapped fists are a third larger than a normal hand. The canvas is sized from this value, so
    // the larger hand still fits.
    const double handR = b.armR * (fists ? 1.35 : 1.0);
    PartCanvas pc(-handR * 1.5, -b.armR * 1.4, handR * 1.5, b.foreArm + 3 * b.s + handR * 1.5);
    const Color skin = x.col("skin", "#e8b48a"), top = x.col("top", "#888888");
    // The hand is centred 3 points past the end of the forearm. The weapon and offhand bones in
    // humanoid() use the same offset, so moving the hand here means moving them too.
    limb(x, pc, b.foreArm, b.armR * 0.85, b.armR * 0.75, x.c.sleeves == "long" ? top : skin);
    cairo_t* cr = pc;
    if (x.c.palette.count("glove") && !bony(x.c)) {
        // Bracer over the lower half.
        paint::capsule(cr, 0, b.foreArm * 0.45, b.armR * 0.95, 0, b.foreArm, b.armR * 0.85);
        paint::shade(cr, x.col("glove", "#6d4c33"), x.st());
    }
    // Skeletons skip the bracer above, but their hands still take the glove colour when the
    // palette has one.
    const Color hand = x.c.palette.count("glove") ? x.col("glove", "#6d4c33") : skin;
    if (rocky(x.c)) {
        const double y = b.foreArm + 3 * b.s, r = handR * 1.3;
        // Six points around the hand. The widest is 1.1 * 1.3 = 1.43 handR from the middle, just
        // inside the 1.5 the canvas allows.
        const double pts[] = {-r,      y - r * 0.6, -r * 0.3, y - r, r * 0.9,  y - r * 0.7,
                              r * 1.1, y + r * 0.4, r * 0.2,  y + r, -r * 0.9, y + r * 0.6};
        paint::polygon(cr, pts, 6);
        paint::shade(cr, hand, x.st());
    } else {
        paint::ellipse(cr, 0, b.foreArm + 3 * b.s, handR, handR * 0.95);
        paint::shade(cr, hand, x.st());
        if (fists) {
            // Knuckle line of a wrapped fist.
            cairo_move_to(cr, handR * 0.1, b.foreArm + 3 * b.s - handR * 0.6);
            cairo_line_to(cr, handR * 0.55, b.foreArm + 3 * b.s + handR * 0.3);
            paint::stroke(cr, hand.darker(0.45), 1.6 * b.s);
        }
    }
    return x.add("forearm", pc);
}

// A giant's shoulder guard: a heavy plate (a boulder for the golem) that sits on the shoulder and stays
// with the torso while the arm swings under it.
arm::Display pauldron(Ctx& x) {
    const Body& b = x.b;
    // Half as wide again as the arm, so the guard still covers the shoulder when the arm swings.
    // The canvas and both shapes are sized from it.
    const double r = b.armR * 1.55;
    PartCanvas pc(-r * 1.3, -r * 1.2, r * 1.3, r * 1.0);
    cairo_t* cr = pc;
    if (rocky(x.c)) {
        const double pts[] = {-r * 1.1, r * 0.4,  -r * 0.8, -r * 0.8, r * 0.2,
                              -r * 1.1, r * 1.15, -r * 0.3, r * 0.9,  r * 0.6};
        paint::polygon(cr, pts, 5);
        paint::shade(cr, x.col("top", "#7d7f86"), x.st());
        cairo_move_to(cr, -r * 0.3, -r * 0.6);
        cairo_line_to(cr, r * 0.1, 0);
        paint::stroke(cr, x.col("accent", "#ff8a2a"), 2.5 * b.s);
        // The golem's boulder is finished here and gets neither the layered plates nor the trim
        // stud.
        return x.add("pauldron", pc);
    }
    const Color metal = x.col("metal", "#9aa4ae");
    // The second plate is smaller, lower and darker than the first: for r = 10 the radii are 10
    // and 7.8, and the second is shifted down by 3.5.
    for (int layer = 0; layer < 2; ++layer) {
        const double rr = r * (1.0 - 0.22 * layer), dy = layer * r * 0.35;
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, dy, rr, M_PI * 0.92, M_PI * 2.08);
        cairo_close_path(cr);
        paint::shade(cr, layer ? metal.darker(0.12) : metal, x.st());
    }
    // The stud appears only when the palette names a trim colour.
    if (x.c.palette.count("trim")) {
        paint::ellipse(cr, 0, -r * 0.45, 2.6 * b.s, 2.6 * b.s);
        paint::shade(cr, x.col("trim", "#d4a63a"), x.st());
    }
    return x.add("pauldron", pc);
}

// Draws the trunk upwards from the waist joint at the origin to the shoulders at y = -L. The bones
// and rock looks are complete in themselves and return early; the others share one body outline,
// add their details and end with the belt, which has to come last to lie on top.
arm::Display torso(Ctx& x) {
    const Body& b = x.b;
    const double L = b.torsoLen, w0 = b.waistHalf, w1 = b.shoulderHalf;
    PartCanvas pc(-w1 * 1.3, -L - 6 * b.s, w1 * 1.4, 10 * b.s);
    cairo_t* cr = pc;
    const Color top = x.col("top", "#888888"), skin = x.col("skin", "#e8b48a"),
                trim = x.col("trim", "#d4a63a");
    // The outline runs from the back of the waist (-x) up the back, over the shoulders and down
    // the fuller chest. It ends 4 points below the joint so that it overlaps the hips.
    auto body = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -w0, 4 * b.s);
        cairo_curve_to(cr, -w0 * 1.05, -L * 0.4, -w1 * 1.05, -L * 0.7, -w1 * 0.8, -L);
        cairo_curve_to(cr, -w1 * 0.3, -L - 5 * b.s, w1 * 0.5, -L - 5 * b.s, w1 * 0.9, -L + 2 * b.s);
        cairo_curve_to(cr, w1 * 1.2, -L * 0.6, w0 * 1.25, -L * 0.3, w0 * 1.05, 4 * b.s);
        cairo_close_path(cr);
    };
    if (x.c.top == "bones") {
        // Spine and ribs.
        cairo_move_to(cr, -w0 * 0.2, 4 * b.s);
        cairo_line_to(cr, -w0 * 0.3, -L);
        // A wide ink line with a narrower coloured one on the same path makes an outlined stroke:
        // 7 under 4 leaves a border of 1.5 on each side. The path is built again for the second
        // stroke.
        paint::stroke(cr, x.st().ink, 7 * b.s);
        cairo_move_to(cr, -w0 * 0.2, 4 * b.s);
        cairo_line_to(cr, -w0 * 0.3, -L);
        paint::stroke(cr, skin, 4 * b.s);
        // Four ribs from bottom to top, at 0.35, 0.51, 0.67 and 0.83 of the torso length, growing
        // from 0.75 to 0.99 of the shoulder half-width.
        for (int i = 0; i < 4; ++i) {
            const double y = -L * (0.35 + 0.16 * i), w = w1 * (0.75 + 0.08 * i);
            cairo_move_to(cr, -w0 * 0.3, y);
            cairo_curve_to(cr, w * 0.3, y - 6 * b.s, w, y - 2 * b.s, w * 0.9, y + 6 * b.s);
            paint::stroke(cr, x.st().ink, 6 * b.s);
            cairo_move_to(cr, -w0 * 0.3, y);
            cairo_curve_to(cr, w * 0.3, y - 6 * b.s, w, y - 2 * b.s, w * 0.9, y + 6 * b.s);
            paint::stroke(cr, skin, 3.2 * b.s);
        }
        // The bar across the shoulders comes last and covers the upper end of the spine.
        paint::roundRect(cr, -w0 * 1.1, -L - 2 * b.s, w1 * 2.0, 7 * b.s, 3 * b.s);
        paint::shade(cr, skin, x.st());
        return x.add("torso", pc);
    }
    if (x.c.top == "rock") {
        const double pts[] = {-w0 * 1.1,    6 * b.s,  -w1 * 1.2,    -L * 0.55, -w1 * 0.8,
                              -L - 4 * b.s, w1 * 0.4, -L - 7 * b.s, w1 * 1.25, -L * 0.75,
                              w0 * 1.3,     -L * 0.2, w0 * 0.9,     8 * b.s};
        paint::polygon(cr, pts, 7);
        paint::shade(cr, top, x.st());
        const Color glow = x.col("accent", "#ff8a2a");
        cairo_move_to(cr, -w0 * 0.4, -L * 0.15);
        cairo_line_to(cr, w0 * 0.1, -L * 0.45);
        cairo_line_to(cr, -w0 * 0.1, -L * 0.62);
        cairo_line_to(cr, w1 * 0.5, -L * 0.85);
        paint::stroke(cr, glow, 3 * b.s);
        // The glow is centred on the second point of the crack, where the line bends.
        paint::glow(cr, w0 * 0.1, -L * 0.45, 10 * b.s, glow.withAlpha(0.8));
        return x.add("torso", pc);
    }
    body();
    // Plate fills the body with metal, which leaves the "top" colour for the tabard stripe further
    // down.
    paint::shade(cr, x.c.top == "bare" ? skin : x.c.top == "plate" ? x.col("metal", "#9aa4ae") : top, x.st());
    if (x.c.top == "vest" || x.c.top == "bare") {
        // Open front showing the chest, muscles marked.
        if (x.c.top == "vest") {
            // A vest is a clothed body with a skin panel laid over the front. A bare torso is skin
            // already and needs just the muscle lines that follow.
            cairo_new_sub_path(cr);
            cairo_move_to(cr, w1 * 0.05, -L + 1 * b.s);
            cairo_line_to(cr, w1 * 0.85, -L + 3 * b.s);
            cairo_curve_to(cr, w1 * 1.1, -L * 0.6, w0 * 1.2, -L * 0.3, w0 * 0.95, 3 * b.s);
            cairo_line_to(cr, w0 * 0.45, 3 * b.s);
            cairo_close_path(cr);
            paint::shade(cr, skin, x.st());
        }
        cairo_move_to(cr, w0 * 0.2, -L * 0.62);
        cairo_curve_to(cr, w0 * 0.6, -L * 0.52, w1 * 0.9, -L * 0.55, w1 * 0.95, -L * 0.68);
        paint::stroke(cr, skin.darker(0.35), 1.6 * b.s);
        cairo_move_to(cr, w0 * 0.7, -L * 0.42);
        cairo_line_to(cr, w0 * 0.75, -L * 0.1);
        paint::stroke(cr, skin.darker(0.3), 1.4 * b.s);
        // Three parallel stripes of war paint, 5 points apart, when the palette has "paint".
        if (x.c.palette.count("paint")) {
            for (int i = 0; i < 3; ++i) {
                cairo_move_to(cr, -w0 * 0.6 + i * 5 * b.s, -L * 0.75);
                cairo_line_to(cr, -w0 * 0.3 + i * 5 * b.s, -L * 0.45);
                paint::stroke(cr, x.col("paint", "#c0392b"), 2.4 * b.s);
            }
        }
    } else if (x.c.top == "plate") {
        // Breastplate with a tabard stripe and plate seams.
        const Color metal = x.col("metal", "#9aa4ae");
        cairo_move_to(cr, -w0 * 0.9, -L * 0.35);
        cairo_curve_to(cr, 0, -L * 0.3, w0, -L * 0.32, w0 * 1.15, -L * 0.4);
        paint::stroke(cr, metal.darker(0.45), 1.5 * b.s);
        cairo_move_to(cr, -w0 * 0.9, -L * 0.62);
        cairo_curve_to(cr, 0, -L * 0.58, w1 * 0.8, -L * 0.6, w1 * 1.0, -L * 0.68);
        paint::stroke(cr, metal.darker(0.45), 1.5 * b.s);
        paint::roundRect(cr, w0 * 0.15, -L * 0.9, w0 * 0.7, L * 0.95, 2.5 * b.s);
        paint::shade(cr, top, x.st());
        paint::ellipse(cr, w0 * 0.5, -L * 0.62, 4.5 * b.s, 4.5 * b.s);
        paint::shade(cr, trim, x.st());
        paint::ellipse(cr, -w0 * 0.3, -L * 0.8, 5 * b.s, 3 * b.s);
        paint::flat(cr, Color{1, 1, 1, 0.45});
    } else if (x.c.top == "leather") {
        // The strap crosses from the back shoulder to the front of the waist: 6 of ink under 3.5
        // of trim leaves 1.25 points of outline on each side.
        cairo_move_to(cr, -w1 * 0.7, -L * 0.95);
        cairo_line_to(cr, w0 * 1.0, -L * 0.1);
        paint::stroke(cr, x.st().ink, 6 * b.s);
        cairo_move_to(cr, -w1 * 0.7, -L * 0.95);
        cairo_line_to(cr, w0 * 1.0, -L * 0.1);
        paint::stroke(cr, trim, 3.5 * b.s);
        paint::ellipse(cr, w0 * 0.1, -L * 0.52, 2.5 * b.s, 2.5 * b.s);
        paint::shade(cr, x.col("metal", "#c9ccd1"), x.st());
    } else if (x.c.top == "robe") {
        // A band down the front that runs past the waist; the skirt of the robe carries on in
        // pelvis().
        paint::roundRect(cr, w0 * 0.35, -L * 0.95, 6 * b.s, L + 4 * b.s, 2 * b.s);
        paint::shade(cr, trim, x.st());
        cairo_move_to(cr, w0 * 0.3, -L + 1 * b.s);
        cairo_line_to(cr, w1 * 0.8, -L * 0.75);
        paint::stroke(cr, trim, 2.5 * b.s);
    } else {
        // Shirt: collar opening.
        cairo_new_sub_path(cr);
        cairo_move_to(cr, w0 * 0.2, -L - 1 * b.s);
        cairo_line_to(cr, w1 * 0.75, -L + 0.5 * b.s);
        cairo_line_to(cr, w0 * 0.65, -L * 0.78);
        cairo_close_path(cr);
        paint::shade(cr, skin, x.st());
    }
    // The belt hides the lower edge of the torso. A robe falls without one, and a bare torso has
    // none.
    if (x.c.top != "robe" && x.c.top != "bare") {
        paint::roundRect(cr, -w0 * 1.08, -3 * b.s, w0 * 2.2, 7 * b.s, 2 * b.s);
        paint::shade(cr, trim.darker(0.15), x.st());
        paint::roundRect(cr, w0 * 0.3, -2.5 * b.s, 6 * b.s, 6 * b.s, 1.5 * b.s);
        paint::shade(cr, x.col("metal", "#d9c27a").lighter(0.2), x.st());
    }
    return x.add("torso", pc);
}

// Draws the hips around the root joint, with the shape chosen by material. A robe is lengthened
// into a skirt of 1.15 thigh lengths, about 36 points in standard size, so it ends below the knee.
// The frame is called "hips", like its bone.
arm::Display pelvis(Ctx& x) {
    const Body& b = x.b;
    const double w = b.waistHalf * 1.1;
    const bool robe = x.c.top == "robe";
    const double bottom = robe ? b.thigh * 1.15 : 9 * b.s;
    PartCanvas pc(-w * 1.5, -8 * b.s, w * 1.6, bottom + 4 * b.s);
    cairo_t* cr = pc;
    if (robe) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -w, -6 * b.s);
        cairo_line_to(cr, w, -6 * b.s);
        cairo_line_to(cr, w * 1.5, bottom);
        cairo_curve_to(cr, w * 0.5, bottom + 3 * b.s, -w * 0.5, bottom + 3 * b.s, -w * 1.4, bottom);
        cairo_close_path(cr);
        paint::shade(cr, x.col("top", "#888888"), x.st());
        cairo_move_to(cr, w * 0.5, -4 * b.s);
        cairo_line_to(cr, w * 0.75, bottom);
        paint::stroke(cr, x.col("trim", "#d4a63a"), 2.5 * b.s);
    } else if (rocky(x.c)) {
        const double pts[] = {-w * 1.1, -7 * b.s, w * 1.1,  -7 * b.s, w * 1.2,
                              6 * b.s,  0,        10 * b.s, -w * 1.2, 6 * b.s};
        paint::polygon(cr, pts, 5);
        paint::shade(cr, x.col("top", "#888888"), x.st());
    } else if (bony(x.c)) {
        // A flattened ring: the pelvis bone with an ink spot as its opening.
        paint::ellipse(cr, 0, 0, w * 0.9, 6 * b.s);
        paint::shade(cr, x.col("skin", "#eeeeee"), x.st());
        paint::ellipse(cr, w * 0.2, 0, w * 0.3, 2.5 * b.s);
        paint::flat(cr, x.st().ink);
    } else {
        paint::roundRect(cr, -w, -7 * b.s, 2 * w, bottom + 7 * b.s, 5 * b.s);
        paint::shade(cr, x.col("bottom", "#5d4037"), x.st());
        if (x.c.palette.count("skirt")) {
            // Armour skirt or tassets.
            cairo_new_sub_path(cr);
            cairo_move_to(cr, -w * 1.1, -5 * b.s);
            cairo_line_to(cr, w * 1.15, -5 * b.s);
            cairo_line_to(cr, w * 1.3, bottom + 8 * b.s);
            cairo_line_to(cr, -w * 1.25, bottom + 8 * b.s);
            cairo_close_path(cr);
            paint::shade(cr, x.col("skirt", "#777777"), x.st());
        }
    }
    return x.add("hips", pc);
}

// Draws two eyes for a head turned to +x. For r = 17 they sit 10.5 and 3.1 points ahead of the
// centre, the second at 0.85 size as the farther one looks in a three-quarter view. Glowing eyes
// are a halo with a bright core; normal ones are an oval with a small white highlight.
void eyes(Ctx& x, cairo_t* cr, double cx, double cy, double r, const Color& eye, bool glow) {
    const double s = x.b.s;
    for (int i = 0; i < 2; ++i) {
        const double ex = cx + r * (i == 0 ? 0.62 : 0.18), ey = cy - r * 0.05;
        const double k = i == 0 ? 1.0 : 0.85;
        if (glow) {
            paint::glow(cr, ex, ey, 6 * s * k, eye.withAlpha(0.9));
            paint::ellipse(cr, ex, ey, 2.2 * s * k, 1.8 * s * k);
            paint::flat(cr, eye.lighter(0.6));
        } else {
            paint::ellipse(cr, ex, ey, 2.1 * s * k, 3.3 * s * k);
            paint::flat(cr, eye);
            paint::ellipse(cr, ex + 0.6 * s, ey - 1.2 * s, 0.8 * s, 0.8 * s);
            paint::flat(cr, Color{1, 1, 1, 0.9});
        }
    }
}

// Draws the head above the neck joint at the origin, in layers from back to front: hair or hood
// behind, then skull, rock or face, then headgear, then the crown. Later layers cover earlier
// ones, so the order of these blocks matters. The canvas is much larger than the skull to hold
// plumes, horns and hats.
arm::Display head(Ctx& x) {
    const Body& b = x.b;
    const double r = b.headR, s = b.s;
    // The centre is 2 points forward of the neck and one neck length plus one radius above it: -(5
    // + 17) = -22 in standard size.
    const double cx = 2 * s, cy = -b.neck - r;
    PartCanvas pc(-r * 1.6, cy - r * 1.9, r * 1.7, 6 * s, 6);
    cairo_t* cr = pc;
    const std::string& hg = x.c.headgear;
    const Color skin = x.col("skin", "#e8b48a"), hair = x.col("hair", "#3b2417"),
                metal = x.col("metal", "#9aa4ae");
    const Color eye = x.col("eye", "#1e1a22");
    // An ordinary face glows only if the palette has "eyeglow". Skulls, rock heads and the dragon
    // helmet use the glow colour in any case.
    const bool glowEyes = x.c.palette.count("eyeglow") > 0;
    const Color eyeGlow = x.col("eyeglow", "#ff3b2f");

    auto skull = [&](double rr) {
        paint::ellipse(cr, cx, cy, rr, rr * 0.98);
        paint::shade(cr, skin, x.st());
        // Jaw.
        paint::roundRect(cr, cx - rr * 0.2, cy + rr * 0.45, rr * 1.05, rr * 0.55, 3 * s);
        paint::shade(cr, skin, x.st());
        // Three short lines across the jaw separate the teeth.
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, cx + rr * (0.05 + 0.25 * i), cy + rr * 0.5);
            cairo_line_to(cr, cx + rr * (0.05 + 0.25 * i), cy + rr * 0.9);
            paint::stroke(cr, x.st().ink, 1.2 * s);
        }
        for (int i = 0; i < 2; ++i) {
            const double ex = cx + rr * (i == 0 ? 0.5 : 0.02), ey = cy - rr * 0.05;
            paint::ellipse(cr, ex, ey, rr * 0.26, rr * 0.3);
            // The socket is filled with ink first, so the glow shines out of a dark hole.
            paint::flat(cr, x.st().ink);
            paint::glow(cr, ex, ey, rr * 0.3, eyeGlow);
        }
    };

    // This has to come before the face, which then covers the inner edge of the falling hair.
    if (hg == "long" || hg == "hood" || hg == "crownhair") {
        // Hair or hood falling behind the head.
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx - r * 0.2, cy - r);
        cairo_curve_to(cr, cx - r * 1.5, cy - r * 0.8, cx - r * 1.5, cy + r * 1.2, cx - r * 0.9,
                       cy + r * 1.5);
        cairo_line_to(cr, cx - r * 0.1, cy + r * 0.6);
        cairo_close_path(cr);
        paint::shade(cr, hg == "hood" ? x.col("hood", "#556b2f") : hair, x.st());
    }
    if (hg == "skull" || hg == "skullcrown") {
        // The neck reaches 3 points below the joint, into the torso, so that no gap opens when the
        // head tilts.
        cairo_rectangle(cr, -3 * s, -b.neck - 2 * s, 5 * s, b.neck + 5 * s);
        paint::shade(cr, skin, x.st());
        skull(r);
    } else if (hg == "rock") {
        const double pts[] = {cx - r * 1.05, cy + r * 0.6,  cx - r * 0.9, cy - r * 0.7,
                              cx - r * 0.1,  cy - r * 1.05, cx + r * 0.9, cy - r * 0.6,
                              cx + r * 1.1,  cy + r * 0.3,  cx + r * 0.4, cy + r * 0.95};
        paint::polygon(cr, pts, 6);
        paint::shade(cr, x.col("top", "#7d7f86"), x.st());
        eyes(x, cr, cx, cy, r, eyeGlow, true);
    } else {
        // Neck, ear, face.
        cairo_rectangle(cr, -4 * s, -b.neck - 3 * s, 8 * s, b.neck + 6 * s);
        paint::shade(cr, skin, x.st());
        paint::ellipse(cr, cx, cy, r, r * 0.97);
        paint::shade(cr, skin, x.st());
        paint::ellipse(cr, cx - r * 0.22, cy + r * 0.1, r * 0.2, r * 0.26);
        paint::shade(cr, skin, x.st());
        eyes(x, cr, cx, cy, r, glowEyes ? eyeGlow : eye, glowEyes);
        // Brows: enemies frown.
        const bool angry = x.c.palette.count("angry") > 0;
        for (int i = 0; i < 2; ++i) {
            const double ex = cx + r * (i == 0 ? 0.62 : 0.18), ey = cy - r * 0.38;
            // An angry brow drops from 1.8 above to 1.2 below its middle towards the front. A calm
            // one stays level, 0.6 above.
            cairo_move_to(cr, ex - 3 * s, ey - (angry ? 1.8 * s : 0.6 * s));
            cairo_line_to(cr, ex + 3 * s, ey + (angry ? 1.2 * s : -0.6 * s));
            paint::stroke(cr, hair.darker(0.3), 1.8 * s);
        }
        cairo_move_to(cr, cx + r * 0.45, cy + r * 0.5);
        cairo_line_to(cr, cx + r * 0.75, cy + r * 0.46);
        paint::stroke(cr, skin.darker(0.5), 1.4 * s);
        // The beard comes after the mouth and runs from the ear around the chin to the front of
        // the face.
        if (x.c.beard) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, cx - r * 0.35, cy + r * 0.15);
            cairo_curve_to(cr, cx - r * 0.2, cy + r * 1.5, cx + r * 0.9, cy + r * 1.5, cx + r * 0.98,
                           cy + r * 0.3);
            cairo_curve_to(cr, cx + r * 0.7, cy + r * 0.6, cx + r * 0.3, cy + r * 0.55, cx - r * 0.35,
                           cy + r * 0.15);
            cairo_close_path(cr);
            paint::shade(cr, hair, x.st());
        }
    }

    // Hair over the top and back of the head, with a jagged fringe that leaves the face free. It
    // is a function because several kinds of headgear put it under or over their own shapes.
    auto hairCap = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx - r * 0.95, cy + r * 0.25);
        cairo_curve_to(cr, cx - r * 1.25, cy - r * 1.1, cx + r * 0.6, cy - r * 1.45, cx + r * 1.02,
                       cy - r * 0.35);
        cairo_line_to(cr, cx + r * 0.55, cy - r * 0.55);
        cairo_line_to(cr, cx + r * 0.4, cy - r * 0.3);
        cairo_line_to(cr, cx + r * 0.15, cy - r * 0.55);
        cairo_curve_to(cr, cx - r * 0.2, cy - r * 0.4, cx - r * 0.4, cy - r * 0.1, cx - r * 0.45,
                       cy + r * 0.3);
        cairo_close_path(cr);
        paint::shade(cr, hair, x.st());
    };
    // A dome a tenth larger than the head. The arc goes slightly beyond a half circle, so its
    // straight lower edge lies about 0.3 r below the centre of the head.
    auto helmet = [&](const Color& m) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy + r * 0.05, r * 1.1, M_PI * 0.92, M_PI * 2.08);
        cairo_close_path(cr);
        paint::shade(cr, m, x.st());
    };

    // Headgear that is not named in this chain adds nothing here and raises no error, so a
    // misspelt value gives a bald head.
    if (hg == "short" || hg == "long" || hg == "crownhair") {
        hairCap();
    } else if (hg == "bandana") {
        // Hair first, then the band across the forehead, then the two loose ends of the knot as a
        // triangle at the back.
        hairCap();
        const Color band = x.col("accent", "#c0392b");
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx - r * 1.0, cy - r * 0.2);
        cairo_curve_to(cr, cx - r * 0.4, cy - r * 0.75, cx + r * 0.5, cy - r * 0.8, cx + r * 1.0,
                       cy - r * 0.45);
        cairo_line_to(cr, cx + r * 0.95, cy - r * 0.2);
        cairo_curve_to(cr, cx + r * 0.4, cy - r * 0.5, cx - r * 0.4, cy - r * 0.45, cx - r * 0.95,
                       cy + r * 0.1);
        cairo_close_path(cr);
        paint::shade(cr, band, x.st());
        const double tails[] = {cx - r * 0.95, cy - r * 0.1,  cx - r * 1.55,
                                cy + r * 0.1,  cx - r * 1.45, cy + r * 0.45};
        paint::polygon(cr, tails, 3);
        paint::shade(cr, band, x.st());
    } else if (hg == "hood") {
        const Color hood = x.col("hood", "#556b2f");
        // The outer edge goes over the head to the nape, and the inner edge comes back around the
        // face, which stays open.
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx + r * 0.9, cy + r * 0.7);
        cairo_curve_to(cr, cx + r * 1.4, cy - r * 0.2, cx + r * 0.9, cy - r * 1.5, cx - r * 0.1,
                       cy - r * 1.3);
        cairo_curve_to(cr, cx - r * 1.3, cy - r * 1.1, cx - r * 1.4, cy + r * 0.5, cx - r * 0.8,
                       cy + r * 1.1);
        cairo_curve_to(cr, cx - r * 0.3, cy + r * 0.4, cx - r * 0.1, cy - r * 0.5, cx + r * 0.4,
                       cy - r * 0.7);
        cairo_curve_to(cr, cx + r * 0.9, cy - r * 0.6, cx + r * 0.95, cy + r * 0.1, cx + r * 0.9,
                       cy + r * 0.7);
        cairo_close_path(cr);
        paint::shade(cr, hood, x.st());
        // The mask covers the lower face and is drawn over the hood's edge.
        if (x.c.palette.count("mask")) {
            paint::roundRect(cr, cx - r * 0.1, cy + r * 0.25, r * 1.1, r * 0.55, 3 * s);
            paint::shade(cr, x.col("mask", "#222222"), x.st());
        }
    } else if (hg == "helmet" || hg == "plume") {
        helmet(metal);
        // Visor band with the eye slit.
        paint::roundRect(cr, cx - r * 0.1, cy - r * 0.25, r * 1.2, r * 0.42, 2 * s);
        paint::shade(cr, metal.darker(0.2), x.st());
        paint::roundRect(cr, cx + r * 0.15, cy - r * 0.12, r * 0.85, r * 0.14, 1 * s);
        paint::flat(cr, x.st().ink);
        if (hg == "plume") {
            // The plume rises from the top of the dome and sweeps back and down behind the head.
            cairo_new_sub_path(cr);
            cairo_move_to(cr, cx - r * 0.2, cy - r * 1.05);
            cairo_curve_to(cr, cx - r * 0.8, cy - r * 1.9, cx - r * 1.6, cy - r * 1.2, cx - r * 1.5,
                           cy - r * 0.3);
            cairo_curve_to(cr, cx - r * 1.1, cy - r * 0.9, cx - r * 0.7, cy - r * 1.0, cx + r * 0.2,
                           cy - r * 0.9);
            cairo_close_path(cr);
            paint::shade(cr, x.col("accent", "#2e6fd8"), x.st());
        }
    } else if (hg == "dragon") {
        helmet(metal);
        // Two horns swept backwards, the second rooted 0.45 r further back. They are painted over
        // the dome.
        for (int i = 0; i < 2; ++i) {
            const double bx = cx - r * (0.2 + 0.45 * i);
            const double horn[] = {bx,           cy - r * 0.9,  bx - r * 1.0,
                                   cy - r * 1.9, bx - r * 0.25, cy - r * 0.95};
            paint::polygon(cr, horn, 3);
            paint::shade(cr, x.col("horn", "#d9cfb8"), x.st());
        }
        paint::roundRect(cr, cx + r * 0.1, cy - r * 0.12, r * 0.85, r * 0.16, 1 * s);
        paint::flat(cr, eyeGlow);
        paint::glow(cr, cx + r * 0.55, cy - r * 0.05, r * 0.6, eyeGlow.withAlpha(0.7));
    } else if (hg == "hat") {
        // Hair goes below the hat. Brim, crown and ribbon follow in that order, each lying over
        // the one before.
        hairCap();
        const Color hat = x.col("hat", "#2c3e50");
        paint::ellipse(cr, cx, cy - r * 0.55, r * 1.45, r * 0.28);
        paint::shade(cr, hat, x.st());
        paint::roundRect(cr, cx - r * 0.7, cy - r * 1.35, r * 1.4, r * 0.85, 4 * s);
        paint::shade(cr, hat, x.st());
        paint::roundRect(cr, cx - r * 0.7, cy - r * 0.78, r * 1.4, r * 0.2, 1 * s);
        paint::flat(cr, x.col("trim", "#d4a63a"));
    } else if (hg == "horns") {
        for (int i = 0; i < 2; ++i) {
            const double bx = cx + r * (0.35 - 0.6 * i);
            cairo_new_sub_path(cr);
            cairo_move_to(cr, bx - r * 0.25, cy - r * 0.75);
            cairo_curve_to(cr, bx - r * 0.5, cy - r * 1.6, bx + r * 0.3, cy - r * 2.0, bx + r * 0.75,
                           cy - r * 1.75);
            cairo_curve_to(cr, bx + r * 0.2, cy - r * 1.55, bx + r * 0.15, cy - r * 1.2, bx + r * 0.25,
                           cy - r * 0.8);
            cairo_close_path(cr);
            paint::shade(cr, x.col("horn", "#d9cfb8"), x.st());
        }
        // The hair is drawn after the horns and hides their roots.
        hairCap();
    }
    if (hg == "skullcrown" || hg == "crownhair") {
        const Color gold = x.col("crown", "#f2c230");
        // Upper and lower edge of the crown. The outer points reach y1 and the middle one 0.15 r
        // higher, with the notches 0.35 r above the base.
        const double y0 = cy - r * 0.7, y1 = cy - r * 1.45;
        const double pts[] = {cx - r * 0.8,  y0,
                              cx - r * 0.85, y1,
                              cx - r * 0.45, y0 - r * 0.35,
                              cx - r * 0.05, y1 - r * 0.15,
                              cx + r * 0.35, y0 - r * 0.35,
                              cx + r * 0.8,  y1,
                              cx + r * 0.75, y0};
        paint::polygon(cr, pts, 7);
        paint::shade(cr, gold, x.st());
        paint::ellipse(cr, cx - r * 0.05, y0 - r * 0.2, r * 0.13, r * 0.13);
        paint::flat(cr, Color::parse("#d63031"));
    }
    return x.add("head", pc);
}

// Weapons hang from the hand along +y (blades, hafts, barrels) or lie across it along x (the bow).
bool weapon(Ctx& x, const std::string& kind, const std::string& part, arm::Display* out) {
    // Draws one weapon around the hand at the origin. An unknown kind sets the error and returns
    // false, leaving `out` untouched.
    const Body& b = x.b;
    const double s = b.s * x.c.weaponSize;
    const Color metal = x.col("blade", "#d5dde4"), wood = x.col("wood", "#8a5a32"),
                trim = x.col("trim", "#d4a63a");
    const Color accent = x.col("accent", "#57c7ff");
    // Adds a complete blade with guard, grip and pommel. The grip lies around the origin, where
    // the fist closes; a straight tip ends at len + 0.4 w and the pommel at 13.5 points on the
    // other side. A curved blade bends its tip towards +x.
    auto blade = [&](cairo_t* cr, double len, double w, bool curved) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -w / 2, 4 * s);
        if (curved) {
            cairo_curve_to(cr, -w / 2 - 2 * s, len * 0.5, -w * 0.2, len * 0.9, w * 0.9, len + 2 * s);
            cairo_curve_to(cr, w * 0.6, len * 0.7, w * 0.9, len * 0.4, w / 2, 4 * s);
        } else {
            cairo_line_to(cr, -w / 2, len - w);
            cairo_line_to(cr, 0, len + w * 0.4);
            cairo_line_to(cr, w / 2, len - w);
            cairo_line_to(cr, w / 2, 4 * s);
        }
        cairo_close_path(cr);
        paint::shade(cr, metal, x.st());
        cairo_move_to(cr, w * 0.12, 8 * s);
        cairo_line_to(cr, w * 0.12, len - w * 1.2);
        // The shine is 0.18 of the blade width but at least 1, so it does not vanish on narrow
        // blades: 7.5 gives 1.35, while anything under about 5.6 is held at 1.
        paint::stroke(cr, metal.lighter(0.6), std::max(1.0, w * 0.18));
        // Guard and grip.
        paint::roundRect(cr, -w * 1.5, 0.5 * s, w * 3, 4 * s, 2 * s);
        paint::shade(cr, trim, x.st());
        paint::roundRect(cr, -2.5 * s, -9 * s, 5 * s, 10 * s, 2 * s);
        paint::shade(cr, wood.darker(0.3), x.st());
        paint::ellipse(cr, 0, -10 * s, 3.5 * s, 3.5 * s);
        paint::shade(cr, trim, x.st());
    };
    auto haft = [&](cairo_t* cr, double y0, double y1, double w) {
        paint::roundRect(cr, -w / 2, y0, w, y1 - y0, w / 2);
        paint::shade(cr, wood, x.st());
    };
    // The size of the canvas depends on the kind, so each branch creates its own and one shared
    // line at the end adds it to the sheet.
    std::unique_ptr<PartCanvas> pc;
    if (kind == "sword" || kind == "greatsword" || kind == "sabre" || kind == "dagger" ||
        kind == "flamesword") {
        const double len = (kind == "greatsword"   ? 88
                            : kind == "dagger"     ? 26
                            : kind == "flamesword" ? 84
                                                   : 56) *
                           s;
        const double w = (kind == "greatsword" || kind == "flamesword" ? 11 : kind == "dagger" ? 6 : 7.5) * s;
        pc = std::make_unique<PartCanvas>(-w * 2 - 4, -16 * s, w * 2 + 6, len + 8 * s);
        // The glow goes under the blade and the flame line, further down, over it.
        if (kind == "flamesword") {
            paint::glow(*pc, 0, len * 0.6, len * 0.45, Color::parse("#ff6a00").withAlpha(0.55));
        }
        blade(*pc, len, w, kind == "sabre");
        if (kind == "flamesword") {
            cairo_move_to(*pc, 0, 10 * s);
            cairo_curve_to(*pc, 4 * s, len * 0.4, -4 * s, len * 0.6, 0, len - 4 * s);
            paint::stroke(*pc, Color::parse("#ffb347"), 2.5 * s);
        }
    } else if (kind == "knife") {
        pc = std::make_unique<PartCanvas>(-8 * s, -10 * s, 8 * s, 24 * s);
        blade(*pc, 20 * s, 6 * s, false);
    } else if (kind == "axe" || kind == "greataxe") {
        const bool big = kind == "greataxe";
        const double len = (big ? 78 : 54) * s, hw = (big ? 26 : 17) * s;
        pc = std::make_unique<PartCanvas>(-hw - 4, -12 * s, hw + 6, len + 6 * s);
        haft(*pc, -10 * s, len, 5 * s);
        // The great axe gets a second head, mirrored by multiplying x with -1. The plain axe has
        // just the one on the +x side.
        for (int side = 0; side < (big ? 2 : 1); ++side) {
            const double d = side == 0 ? 1 : -1;
            cairo_new_sub_path(*pc);
            cairo_move_to(*pc, d * 2 * s, len - 22 * s);
            cairo_curve_to(*pc, d * hw * 0.7, len - 30 * s, d * hw, len - 22 * s, d * hw, len - 12 * s);
            cairo_curve_to(*pc, d * hw, len - 2 * s, d * hw * 0.7, len + 4 * s, d * 2 * s, len - 4 * s);
            cairo_close_path(*pc);
            paint::shade(*pc, metal, x.st());
        }
    } else if (kind == "mace" || kind == "hammer") {
        const double len = (kind == "hammer" ? 64 : 46) * s;
        pc = std::make_unique<PartCanvas>(-22 * s, -12 * s, 22 * s, len + 18 * s);
        haft(*pc, -10 * s, len, 5 * s);
        if (kind == "mace") {
            // Six spikes, 60 degrees apart, from 9 to 17 points off the centre. The ball of radius
            // 11 is drawn after them and covers their bases.
            for (int i = 0; i < 6; ++i) {
                const double a = i * M_PI / 3;
                const double sp[] = {std::cos(a - 0.3) * 9 * s, len + 6 * s + std::sin(a - 0.3) * 9 * s,
                                     std::cos(a) * 17 * s,      len + 6 * s + std::sin(a) * 17 * s,
                                     std::cos(a + 0.3) * 9 * s, len + 6 * s + std::sin(a + 0.3) * 9 * s};
                paint::polygon(*pc, sp, 3);
                paint::shade(*pc, metal, x.st());
            }
            paint::ellipse(*pc, 0, len + 6 * s, 11 * s, 11 * s);
            paint::shade(*pc, metal.darker(0.2), x.st());
        } else {
            paint::roundRect(*pc, -18 * s, len - 6 * s, 36 * s, 20 * s, 3 * s);
            paint::shade(*pc, metal.darker(0.1), x.st());
        }
    } else if (kind == "lance") {
        const double len = 118 * s;
        pc = std::make_unique<PartCanvas>(-16 * s, -36 * s, 24 * s, len + 12 * s);
        // The shaft ends 2 points inside the base of the tip (92 against 90 in standard size), so
        // no gap shows between them.
        haft(*pc, -34 * s, len - 26 * s, 6 * s);
        const double tip[] = {-6 * s, len - 28 * s, 0, len + 8 * s, 6 * s, len - 28 * s};
        paint::polygon(*pc, tip, 3);
        paint::shade(*pc, metal, x.st());
        const double pennant[] = {3 * s, len - 40 * s, 20 * s, len - 50 * s, 3 * s, len - 58 * s};
        paint::polygon(*pc, pennant, 3);
        paint::shade(*pc, x.col("accent", "#c0392b"), x.st());
        paint::roundRect(*pc, -9 * s, -6 * s, 18 * s, 8 * s, 3 * s);
        paint::shade(*pc, trim, x.st());
    } else if (kind == "staff") {
        // The staff is held near its middle and its orb is on the -y side, opposite to the heads
        // of the other weapons. Its grip angle in humanoid() depends on that.
        pc = std::make_unique<PartCanvas>(-14 * s, -62 * s, 14 * s, 48 * s);
        haft(*pc, -48 * s, 46 * s, 5 * s);
        paint::glow(*pc, 0, -52 * s, 16 * s, accent.withAlpha(0.8));
        paint::ellipse(*pc, 0, -52 * s, 7.5 * s, 7.5 * s);
        paint::shade(*pc, accent, x.st());
        paint::roundRect(*pc, -6 * s, -46 * s, 12 * s, 5 * s, 2 * s);
        paint::shade(*pc, trim, x.st());
    } else if (kind == "musket") {
        pc = std::make_unique<PartCanvas>(-10 * s, -26 * s, 10 * s, 80 * s);
        // The stock reaches 24 points behind the hand; the barrel, drawn over the wood, ends 78
        // points in front of it.
        cairo_new_sub_path(*pc);
        cairo_move_to(*pc, -3 * s, -2 * s);
        cairo_line_to(*pc, -8 * s, -24 * s);
        cairo_line_to(*pc, 4 * s, -24 * s);
        cairo_line_to(*pc, 5 * s, 30 * s);
        cairo_line_to(*pc, -3 * s, 30 * s);
        cairo_close_path(*pc);
        paint::shade(*pc, wood, x.st());
        paint::roundRect(*pc, -2.5 * s, 8 * s, 5 * s, 70 * s, 2 * s);
        paint::shade(*pc, x.col("metal", "#5d6d7e"), x.st());
    } else if (kind == "bow") {
        const double half = 40 * s;
        pc = std::make_unique<PartCanvas>(-half - 4, -10 * s, half + 4, 18 * s);
        // Limbs bowed forward (+y), string behind.
        cairo_move_to(*pc, -half, -2 * s);
        cairo_curve_to(*pc, -half * 0.5, 16 * s, half * 0.5, 16 * s, half, -2 * s);
        // Ink of 8 under wood of 4.5 leaves 1.75 points of outline on each side of the bow. The
        // string then joins the two tips.
        paint::stroke(*pc, x.st().ink, 8 * s);
        cairo_move_to(*pc, -half, -2 * s);
        cairo_curve_to(*pc, -half * 0.5, 16 * s, half * 0.5, 16 * s, half, -2 * s);
        paint::stroke(*pc, wood, 4.5 * s);
        cairo_move_to(*pc, -half, -2 * s);
        cairo_line_to(*pc, half, -2 * s);
        paint::stroke(*pc, Color{0.95, 0.92, 0.85, 1}, 1.4 * s);
        paint::roundRect(*pc, -5 * s, 4 * s, 10 * s, 9 * s, 2 * s);
        paint::shade(*pc, trim, x.st());
    } else if (kind == "shield") {
        // The shield follows the body scale alone, so weaponSize does not change it. It has no
        // grip and is centred on its bone.
        const double r = 21 * x.b.s;
        pc = std::make_unique<PartCanvas>(-r - 3, -r - 3, r + 3, r + 3);
        paint::ellipse(*pc, 0, 0, r * 0.8, r);
        paint::shade(*pc, x.col("shield", "#2e6fd8"), x.st());
        paint::ellipse(*pc, 0, 0, r * 0.8 - 3 * x.b.s, r - 3 * x.b.s);
        paint::stroke(*pc, trim, 2.2 * x.b.s);
        paint::ellipse(*pc, 0, 0, 5 * x.b.s, 5 * x.b.s);
        paint::shade(*pc, trim, x.st());
    } else {
        *x.error = x.c.armatureName + ": unknown weapon \"" + kind + "\"";
        return false;
    }
    *out = x.add(part, *pc);
    // True means that the kind was known. A frame refused by the sheet shows up in x.ok instead.
    return true;
}

arm::Display cape(Ctx& x) {
    const Body& b = x.b;
    // The cape hangs from its upper edge at y = 0 for the torso plus 0.9 of the thigh: 46 + 27.9 =
    // 73.9 points in standard size. Most of its width lies behind the body.
    const double len = b.torsoLen + b.thigh * 0.9, w = b.shoulderHalf;
    PartCanvas pc(-w * 1.8, -4, w * 0.8, len + 6);
    cairo_t* cr = pc;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -w * 0.3, 0);
    cairo_line_to(cr, w * 0.5, 0);
    cairo_curve_to(cr, w * 0.4, len * 0.5, -w * 0.2, len * 0.8, -w * 0.4, len);
    // The hem is a zigzag going backwards: corners at 0.6, 0.85, 1.1 and 1.35 w, every second one
    // raised by 8 points.
    for (int i = 0; i < 4; ++i) {
        cairo_line_to(cr, -w * (0.6 + 0.25 * i), len - (i % 2 ? 8 : 0) * b.s);
    }
    cairo_curve_to(cr, -w * 1.6, len * 0.6, -w * 1.2, len * 0.2, -w * 0.3, 0);
    cairo_close_path(cr);
    paint::shade(cr, x.col("cape", "#7b1e1e"), x.st());
    return x.add("cape", pc);
}

// A swing arc: a crescent of the trail colour around the joint it turns about, from straight up to forward.
arm::Display trailArc(Ctx& x) {
    const double R = 78 * x.b.s, w = 20 * x.b.s;
    PartCanvas pc(-R * 0.4, -R - w, R + w, R * 0.6);
    cairo_t* cr = pc;
    const Color c = x.c.trail;
    cairo_new_sub_path(cr);
    // The inner arc runs back around a shifted centre, so the crescent tapers: about 18 points
    // thick straight up and 9 straight ahead. Cairo joins the two arcs with straight lines.
    cairo_arc(cr, 0, 0, R, -M_PI * 0.62, M_PI * 0.28);
    cairo_arc_negative(cr, w * 0.55, -w * 0.1, R - w, M_PI * 0.25, -M_PI * 0.55);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(-R * 0.3, -R, R * 0.6, R * 0.5);
    // The trail fades in from nothing at the upper back to nearly white at the front, the leading
    // end of the swing.
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 0.55, c.r, c.g, c.b, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.95);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return x.add("trail", pc);
}

// A straight speed streak for thrusts and dashes, pointing forward from the joint.
arm::Display streak(Ctx& x) {
    const double L = 110 * x.b.s, h = 16 * x.b.s;
    PartCanvas pc(0, -h, L, h);
    cairo_t* cr = pc;
    const Color c = x.c.trail;
    cairo_new_sub_path(cr);
    // Narrow at the joint, widest in the middle and pointed at the tip.
    cairo_move_to(cr, 0, -h * 0.3);
    cairo_curve_to(cr, L * 0.5, -h, L * 0.8, -h * 0.5, L, 0);
    cairo_curve_to(cr, L * 0.8, h * 0.5, L * 0.5, h, 0, h * 0.3);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, L, 0);
    // The colour grows from transparent at the joint to nearly white at the tip.
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 0.7, c.r, c.g, c.b, 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.95);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return x.add("streak", pc);
}

// Makes a bone at an offset from its parent's joint, y up; an empty parent marks the root.
// Displays, tint and rotation are left for the caller to set.
arm::Bone bone(const std::string& name, const std::string& parent, double bx, double by, int z) {
    arm::Bone b;
    b.name = name;
    b.parent = parent;
    b.x = bx;
    b.y = by;
    b.z = z;
    return b;
}

// Bluish grey tint for limbs on the far side. It lets both sides share the same pictures and still
// look different.
const arm::Rgba kFar{178, 178, 196, 255};

// Builds the bone tree of a walking figure from the hips outwards, adding parents before their
// children. It returns false at once for an unknown weapon, otherwise whether the sheet accepted
// the frames.
bool humanoid(Ctx& x, Rig* rig) {
    const Body& b = x.b;
    // Limbs are drawn once and their displays go on both the far and the near bones. Calling these
    // functions again would add the same frame names a second time.
    arm::Display dThigh = thigh(x), dShin = shin(x), dUpper = upperArm(x), dFore = foreArm(x);
    std::vector<arm::Bone>& bones = rig->bones;
    arm::Bone hips = bone("hips", "", 0, b.hipsY, 0);
    hips.displays.push_back(pelvis(x));
    bones.push_back(hips);
    arm::Bone thighB = bone("thighB", "hips", -3 * b.s, -2 * b.s, -3);
    thighB.displays.push_back(dThigh);
    thighB.color = kFar;
    bones.push_back(thighB);
    // The limb is drawn towards +y in the picture, but bones count y upwards, so the knee lies at
    // -thigh.
    arm::Bone shinB = bone("shinB", "thighB", 0, -b.thigh, 0);
    shinB.displays.push_back(dShin);
    shinB.color = kFar;
    bones.push_back(shinB);
    arm::Bone thighF = bone("thighF", "hips", 3 * b.s, -2 * b.s, -2);
    thighF.displays.push_back(dThigh);
    bones.push_back(thighF);
    bones.push_back(bone("shinF", "thighF", 0, -b.thigh, 0));
    // back() means the bone pushed just before, so such pairs of lines must stay together.
    bones.back().displays.push_back(dShin);
    bones.push_back(bone("torso", "hips", 0, 5 * b.s, 1));
    bones.back().displays.push_back(torso(x));
    if (x.c.cape) {
        bones.push_back(bone("cape", "torso", -5 * b.s, b.torsoLen - 4 * b.s, -3));
        bones.back().displays.push_back(cape(x));
    }
    arm::Bone armB = bone("armB", "torso", -4 * b.s, b.torsoLen - 6 * b.s, -2);
    armB.displays.push_back(dUpper);
    armB.color = kFar;
    bones.push_back(armB);
    arm::Bone foreB = bone("foreB", "armB", 0, -b.upperArm, 0);
    foreB.displays.push_back(dFore);
    foreB.color = kFar;
    bones.push_back(foreB);
    // The bone exists even with empty hands, and then simply has no display. It sits at the centre
    // of the hand, 3 points past the forearm, as foreArm() draws it.
    arm::Bone off = bone("offhand", "foreB", 0, -(b.foreArm + 3 * b.s), x.c.offhand == "shield" ? 1 : -1);
    if (x.c.offhand == "shield" || x.c.offhand == "dagger") {
        arm::Display d;
        if (!weapon(x, x.c.offhand, "offhand", &d))
            return false;
        off.displays.push_back(d);
        if (x.c.offhand == "shield") {
            // Strapped to the forearm with its face held out in front, so it shows past the torso.
            off.x = 9 * b.s;
            // Moved from the hand up to 0.7 of the forearm, 17.5 points below the elbow in
            // standard size.
            off.y = -b.foreArm * 0.7;
        }
        if (x.c.offhand == "dagger")
            off.rotation = -100;  // reverse grip along the forearm, point forward
    }
    bones.push_back(off);
    bones.push_back(bone("head", "torso", 1 * b.s, b.torsoLen, 1));
    bones.back().displays.push_back(head(x));
    if (x.c.rig == "giant") {
        // Shoulder guards of their own: over the near arm, behind the far one.
        const arm::Display plate = pauldron(x);
        arm::Bone pb = bone("plateB", "torso", -4 * b.s, b.torsoLen - 4 * b.s, -1);
        pb.displays.push_back(plate);
        pb.color = kFar;
        bones.push_back(pb);
        bones.push_back(bone("plateF", "torso", 3 * b.s, b.torsoLen - 4 * b.s, 3));
        bones.back().displays.push_back(plate);
    }
    bones.push_back(bone("armF", "torso", 2 * b.s, b.torsoLen - 6 * b.s, 2));
    bones.back().displays.push_back(dUpper);
    bones.push_back(bone("foreF", "armF", 0, -b.upperArm, 0));
    bones.back().displays.push_back(dFore);
    arm::Bone w = bone("weapon", "foreF", 0, -(b.foreArm + 3 * b.s), -1);
    // "none" and "fists" leave the bone without a display; the larger fists are already part of
    // the forearm picture.
    if (x.c.weapon != "none" && x.c.weapon != "fists") {
        arm::Display d;
        if (!weapon(x, x.c.weapon, "weapon", &d))
            return false;
        w.displays.push_back(d);
        // Rest grip, in degrees from the forearm (counter-clockwise is towards the facing side): blades and
        // hafts stand up from the fist when the forearm points forward; the bow lies across the hand, so it
        // stands upright once the arm is raised; the musket and the lance continue the forearm; the staff
        // stands upright in a forward hand.
        const std::string& k = x.c.weapon;
        // Negative angles turn counter-clockwise. A forearm pointing forward is at -90, so a sword
        // ends at -195, upright and tilted 15 degrees. The staff turns the other way because its
        // orb is on the opposite side: -90 + 80 leaves it 10 degrees off upright.
        w.rotation = k == "bow" || k == "musket" || k == "lance" ? 0
                     : k == "staff"                              ? 80
                     : k == "dagger"                             ? -100
                                                                 : -105;
    }
    bones.push_back(w);
    arm::Bone trail = bone("trail", "hips", 4 * b.s, b.torsoLen * 0.75, 20);
    // The order of the displays is their index: 0 is the swing arc, 1 the streak. The -1 below
    // selects neither while at rest.
    trail.displays.push_back(trailArc(x));
    trail.displays.push_back(streak(x));
    trail.display = -1;
    bones.push_back(trail);
    // Names of the bones whose pictures hang down from their joint. "cape" is listed even for a
    // character without one, so a name here need not exist among the bones.
    rig->hanging = {"thighF", "thighB", "shinF",  "shinB",   "armF", "armB",
                    "foreF",  "foreB",  "weapon", "offhand", "cape"};
    rig->unit = b.s;
    return x.ok;
}

// The wheeled cannon: carriage, two wheels, a barrel that recoils and lifts, muzzle fire and smoke.
bool cannon(Ctx& x, Rig* rig) {
    const double s = x.b.s;
    const Color wood = x.col("wood", "#7a4a26"), bronze = x.col("metal", "#c58b3a"),
                iron = x.col("iron", "#4b5058");
    std::vector<arm::Bone>& bones = rig->bones;
    // The root is placed this high above the ground, so that wheels centred on the axle just touch
    // it.
    const double wheelR = 26 * s;
    // Carriage: origin at the axle.
    PartCanvas carriage(-70 * s, -22 * s, 30 * s, 18 * s);
    {
        // Five points: a long trail sloping down to the rear and a short block under the barrel.
        const double pts[] = {-68 * s, 14 * s, -60 * s, 4 * s,  10 * s,
                              -16 * s, 26 * s, -12 * s, 22 * s, 10 * s};
        paint::polygon(carriage, pts, 5);
        paint::shade(carriage, wood, x.st());
        for (double px : {-40.0, -10.0, 12.0}) {
            paint::ellipse(carriage, px * s, -2 * s, 2.5 * s, 2.5 * s);
            paint::shade(carriage, iron, x.st());
        }
    }
    arm::Bone body = bone("body", "", 0, wheelR, 0);
    body.displays.push_back(x.add("carriage", carriage));
    bones.push_back(body);
    PartCanvas wheel(-wheelR - 2, -wheelR - 2, wheelR + 2, wheelR + 2);
    {
        paint::ellipse(wheel, 0, 0, wheelR, wheelR);
        paint::shade(wheel, iron, x.st());
        paint::ellipse(wheel, 0, 0, wheelR - 5 * s, wheelR - 5 * s);
        paint::shade(wheel, wood, x.st());
        // Four lines through the hub, 45 degrees apart, make eight spokes. Ink of 5 under wood of
        // 2.5 gives them an outline, and the hub is drawn last over the crossing.
        for (int i = 0; i < 4; ++i) {
            const double a = i * M_PI / 4;
            cairo_move_to(wheel, std::cos(a) * (wheelR - 6 * s), std::sin(a) * (wheelR - 6 * s));
            cairo_line_to(wheel, -std::cos(a) * (wheelR - 6 * s), -std::sin(a) * (wheelR - 6 * s));
            paint::stroke(wheel, x.st().ink, 5 * s);
            cairo_move_to(wheel, std::cos(a) * (wheelR - 6 * s), std::sin(a) * (wheelR - 6 * s));
            cairo_line_to(wheel, -std::cos(a) * (wheelR - 6 * s), -std::sin(a) * (wheelR - 6 * s));
            paint::stroke(wheel, wood.lighter(0.2), 2.5 * s);
        }
        paint::ellipse(wheel, 0, 0, 6 * s, 6 * s);
        paint::shade(wheel, bronze, x.st());
    }
    // One wheel picture serves both wheels; the far one is tinted and set 24 points further back.
    arm::Display dWheel = x.add("wheel", wheel);
    arm::Bone wb = bone("wheelB", "body", -14 * s, 0, -2);
    wb.displays.push_back(dWheel);
    wb.color = kFar;
    bones.push_back(wb);
    // Barrel: pivot at the trunnion, muzzle forward (+x), drawn lying along x.
    const double len = 86 * s;
    PartCanvas barrel(-30 * s, -16 * s, len + 4 * s, 16 * s);
    {
        cairo_new_sub_path(barrel);
        cairo_move_to(barrel, -22 * s, -13 * s);
        cairo_line_to(barrel, len - 6 * s, -9 * s);
        cairo_line_to(barrel, len, -11 * s);
        cairo_line_to(barrel, len, 11 * s);
        cairo_line_to(barrel, len - 6 * s, 9 * s);
        cairo_line_to(barrel, -22 * s, 13 * s);
        // The rounded breech: control points at -32 pull the curve out to -29.5, just inside the
        // canvas edge at -30.
        cairo_curve_to(barrel, -32 * s, 10 * s, -32 * s, -10 * s, -22 * s, -13 * s);
        cairo_close_path(barrel);
        paint::shade(barrel, bronze, x.st());
        for (double bx : {-10.0, 30.0, 70.0}) {
            paint::roundRect(barrel, bx * s, -13 * s, 6 * s, 26 * s, 2 * s);
            paint::shade(barrel, bronze.darker(0.25), x.st());
        }
        paint::ellipse(barrel, 0, 0, 5 * s, 5 * s);
        paint::shade(barrel, iron, x.st());
    }
    arm::Bone br = bone("barrel", "body", -4 * s, 8 * s, 1);
    // Negative turns the muzzle upwards, the same sense as the grip angles of the humanoid.
    br.rotation = -12;  // a little raised
    br.displays.push_back(x.add("barrel", barrel));
    bones.push_back(br);
    PartCanvas flash(0, -26 * s, 60 * s, 26 * s);
    {
        paint::glow(flash, 14 * s, 0, 30 * s, Color::parse("#ffcf40"));
        // A jagged seven-point burst that starts at the muzzle and is longest straight ahead.
        const double pts[] = {0, -8 * s, 26 * s, -22 * s, 22 * s, -6 * s, 58 * s,
                              0, 22 * s, 6 * s,  26 * s,  22 * s, 0,      8 * s};
        paint::polygon(flash, pts, 7);
        paint::flat(flash, Color::parse("#fff3b0"));
    }
    // Flash and smoke are children of the barrel, placed at its muzzle, so they follow its recoil
    // and lift. Both start with display -1 and stay out of sight until one is selected.
    arm::Bone fl = bone("flash", "barrel", len, 0, 2);
    fl.displays.push_back(x.add("flash", flash));
    fl.display = -1;
    bones.push_back(fl);
    PartCanvas smoke(-22 * s, -22 * s, 22 * s, 22 * s);
    {
        // Four overlapping puffs, placed 1.7 radians apart around the middle. They are shaded
        // without ink so that they merge into one cloud.
        for (int i = 0; i < 4; ++i) {
            const double a = i * 1.7;
            paint::ellipse(smoke, std::cos(a) * 8 * s, std::sin(a) * 7 * s, 12 * s, 11 * s);
            paint::shadeNoInk(smoke, Color{0.85, 0.85, 0.82, 0.85}, x.st());
        }
    }
    arm::Bone sm = bone("smoke", "barrel", len + 10 * s, 0, 3);
    sm.displays.push_back(x.add("smoke", smoke));
    sm.display = -1;
    bones.push_back(sm);
    arm::Bone wf = bone("wheelF", "body", 10 * s, 0, 2);
    wf.displays.push_back(dWheel);
    bones.push_back(wf);
    // The cannon hands on its scale but lists no hanging bones.
    rig->unit = s;
    return x.ok;
}

}  // namespace

// Entry point: fills `rig` from the character and adds its frames to the sheet. The old content of
// `rig` is dropped first, and after a failure it may be partly built. `error` must point to a
// string, since it is read and written here.
bool buildRig(const Character& c, SheetPacker& sheet, Rig* rig, std::string* error) {
    const Body b = measure(c);
    Ctx x{c, b, sheet, error};
    *rig = Rig{};
    if (c.rig == "humanoid" || c.rig == "giant") {
        if (!humanoid(x, rig)) {
            // An unknown weapon has already left a precise message, which is kept. The general one
            // covers frames the sheet refused, so the caller should pass in an empty string.
            if (error->empty())
                *error = c.armatureName + ": could not draw the parts";
            return false;
        }
        return true;
    }
    if (c.rig == "cannon")
        return cannon(x, rig);
    *error = c.armatureName + ": unknown rig \"" + c.rig + "\"";
    return false;
}
