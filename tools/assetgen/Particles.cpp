/*
 * Draws the ember texture and writes it together with the particle settings that refer to it. The
 * settings are collected in a Plist dictionary, whose insertion order is the order in the written
 * file. The picture goes out first, and the description is written only if that succeeded.
 */
#include "Particles.h"

#include "Image.h"
#include "Output.h"
#include "Paint.h"
#include "Plist.h"

namespace {
// Channels are stored by position, so the order red, green, blue, alpha must stay.
Plist color(double r, double g, double b, double a) {
    Plist c = Plist::array();
    c.push(Plist::real(r));
    c.push(Plist::real(g));
    c.push(Plist::real(b));
    c.push(Plist::real(a));
    return c;
}
}  // namespace

bool writeParticles(const Output& out) {
    // A soft white dot: the particle colours tint it.
    Image tex(32, 32);
    {
        Painter p(tex);
        // The glow's radius of 16 reaches the edges of the 32 pixel texture, and the small solid
        // dot on top gives it a bright core.
        paint::glow(p, 16, 16, 16, Color{1, 1, 1, 1});
        paint::ellipse(p, 16, 16, 3.5, 3.5);
        paint::flat(p, Color{1, 1, 1, 1});
    }
    Plist d = Plist::dict();
    // A bare file name without the folder; it must match the name given to writePng below.
    d.set("texture", Plist::string("kaipian_lizi_2.png"));
    // 30 new particles per second living 2.8 seconds make about 84 at a time, just under this
    // limit. Raising the rate or the life calls for a higher limit.
    d.set("maxParticles", Plist::integer(90));
    d.set("duration", Plist::real(-1));
    d.set("emissionRate", Plist::real(30));
    d.set("life", Plist::real(2.8));
    d.set("lifeVariance", Plist::real(0.9));
    d.set("angle", Plist::real(90));
    d.set("angleVariance", Plist::real(18));
    d.set("speed", Plist::real(70));
    d.set("speedVariance", Plist::real(30));
    d.set("gravity", Plist::string(pointText(6, 12)));
    d.set("radialAccel", Plist::real(0));
    d.set("radialAccelVariance", Plist::real(0));
    d.set("tangentialAccel", Plist::real(0));
    d.set("tangentialAccelVariance", Plist::real(12));
    d.set("startSize", Plist::real(22));
    d.set("startSizeVariance", Plist::real(10));
    d.set("endSize", Plist::real(6));
    d.set("endSizeVariance", Plist::real(3));
    d.set("startColor", color(1.0, 0.78, 0.35, 0.9));
    d.set("startColorVariance", color(0.0, 0.12, 0.12, 0.1));
    d.set("endColor", color(1.0, 0.35, 0.1, 0.0));
    d.set("endColorVariance", color(0.0, 0.1, 0.05, 0.0));
    d.set("positionVariance", Plist::string(pointText(620, 30)));
    // Source alpha with a destination factor of one adds light to the background, so overlapping
    // embers grow brighter.
    d.set("blendSource", Plist::string("srcAlpha"));
    d.set("blendDestination", Plist::string("one"));
    return out.writePng("imgs/kaipian_lizi_2.png", tex) &&
           out.write("imgs/kaipian_lizi_2.plist", d.document());
}
