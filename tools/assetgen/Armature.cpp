/*
 * Writes armature files as JSON, reads them back and computes where the bones stand at a given
 * frame. File::text() leaves out many values that equal a default and File::parse() fills in the
 * same defaults, so the two must change together. pose() works on the structures in memory: it
 * finds the keys around the frame, blends them with ease(), combines the result with the bone's
 * rest values and joins it to the parent's matrix with multiply().
 */
#include "Armature.h"

#include <cmath>

namespace arm {

const Bone* Armature::bone(const std::string& n) const {
    for (const Bone& b : bones)
        if (b.name == n)
            return &b;
    return nullptr;
}

// Returns null for an unknown name, which writeActor() uses to test whether a movement has been
// built already. The pointer goes into the vector, so adding to movements can leave it dangling.
const Movement* Armature::movement(const std::string& n) const {
    for (const Movement& m : movements)
        if (m.name == n)
            return &m;
    return nullptr;
}

namespace {
using nlohmann::ordered_json;

// Rounds to hundredths. The last step turns negative zero into plain zero: -0.004 becomes -0.4,
// rounds to -0 and comes out as 0.
double r2(double v) {
    double r = std::round(v * 100) / 100;
    return r == 0 ? 0 : r;
}

ordered_json color(const Rgba& c) {
    return ordered_json::array({c[0], c[1], c[2], c[3]});
}

// Writes whole numbers as integers so that the text stays short and stable.
ordered_json num(double v) {
    const double r = r2(v);
    if (r == std::floor(r) && std::fabs(r) < 1e9)
        return ordered_json(static_cast<long long>(r));
    return ordered_json(r);
}
}  // namespace

std::string File::text() const {
    ordered_json root;
    root["format"] = "quarrion-armature";
    root["version"] = 1;
    root["sheets"] = sheets;
    ordered_json arms = ordered_json::array();
    for (const Armature& a : armatures) {
        ordered_json ja;
        ja["name"] = a.name;
        ordered_json bones = ordered_json::array();
        for (const Bone& b : a.bones) {
            ordered_json jb;
            jb["name"] = b.name;
            if (!b.parent.empty())
                jb["parent"] = b.parent;
            if (b.x != 0)
                jb["x"] = num(b.x);
            if (b.y != 0)
                jb["y"] = num(b.y);
            if (b.rotation != 0)
                jb["rotation"] = num(b.rotation);
            if (b.scaleX != 1)
                jb["scaleX"] = num(b.scaleX);
            if (b.scaleY != 1)
                jb["scaleY"] = num(b.scaleY);
            if (b.z != 0)
                jb["z"] = b.z;
            if (b.color != kWhite)
                jb["color"] = color(b.color);
            if (!b.displays.empty()) {
                ordered_json ds = ordered_json::array();
                for (const Display& d : b.displays) {
                    ordered_json jd;
                    jd["frame"] = d.frame;
                    if (d.x != 0)
                        jd["x"] = num(d.x);
                    if (d.y != 0)
                        jd["y"] = num(d.y);
                    if (d.rotation != 0)
                        jd["rotation"] = num(d.rotation);
                    if (d.scaleX != 1)
                        jd["scaleX"] = num(d.scaleX);
                    if (d.scaleY != 1)
                        jd["scaleY"] = num(d.scaleY);
                    // Anchors are written even at the 0.5 that parse() assumes, and to four
                    // decimals instead of two: a third becomes 0.3333.
                    jd["anchorX"] = std::round(d.anchorX * 10000) / 10000;
                    jd["anchorY"] = std::round(d.anchorY * 10000) / 10000;
                    ds.push_back(jd);
                }
                jb["displays"] = ds;
            }
            if (b.display != 0)
                jb["display"] = b.display;
            bones.push_back(jb);
        }
        ja["bones"] = bones;
        ordered_json moves = ordered_json::array();
        for (const Movement& m : a.movements) {
            ordered_json jm;
            jm["name"] = m.name;
            jm["frameRate"] = num(m.frameRate);
            jm["duration"] = m.duration;
            jm["loop"] = m.loop;
            jm["blend"] = m.blend;
            ordered_json tracks = ordered_json::array();
            for (const Track& t : m.tracks) {
                ordered_json jt;
                jt["bone"] = t.bone;
                ordered_json keys = ordered_json::array();
                // A key names the display shown from it on; one that names none keeps the one before it
                // (as pose() draws it). The file format reads a missing display as the bone's rest
                // display, so every key after a change of display names it.
                const Bone* bone = a.bone(t.bone);
                // A track may name a bone the armature lacks; 0 is then taken as its rest display.
                const int restDisplay = bone ? bone->display : 0;
                std::optional<int> carried;
                for (const Key& k : t.keys) {
                    ordered_json jk;
                    jk["frame"] = k.frame;
                    // Keys are compared after rounding, so an offset of 0.004 or a scale of 1.004
                    // is left out instead of being written as 0 or 1.
                    if (r2(k.x) != 0)
                        jk["x"] = num(k.x);
                    if (r2(k.y) != 0)
                        jk["y"] = num(k.y);
                    if (r2(k.rotation) != 0)
                        jk["rotation"] = num(k.rotation);
                    if (r2(k.scaleX) != 1)
                        jk["scaleX"] = num(k.scaleX);
                    if (r2(k.scaleY) != 1)
                        jk["scaleY"] = num(k.scaleY);
                    if (k.color != kWhite)
                        jk["color"] = color(k.color);
                    if (k.display)
                        carried = k.display;
                    // With rest display 0, keys that name none, 2, none, 0, none are written as
                    // none, 2, 2, 0, none. Either side of the test means that carried is set, so
                    // reading it is valid.
                    if (k.display || (carried && *carried != restDisplay))
                        jk["display"] = *carried;
                    if (k.tween != "linear")
                        jk["tween"] = k.tween;
                    keys.push_back(jk);
                }
                jt["keyframes"] = keys;
                if (!t.events.empty()) {
                    ordered_json evs = ordered_json::array();
                    for (const auto& [f, n] : t.events)
                        evs.push_back({{"frame", f}, {"name", n}});
                    jt["events"] = evs;
                }
                tracks.push_back(jt);
            }
            jm["tracks"] = tracks;
            moves.push_back(jm);
        }
        ja["movements"] = moves;
        arms.push_back(ja);
    }
    root["armatures"] = arms;
    return root.dump(1) + "\n";
}

bool File::parse(const std::string& text, File* out, std::string* error) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        *error = "not JSON";
        return false;
    }
    try {
        // Filled locally and moved to *out at the end, so a failure halfway leaves the caller's
        // object as it was.
        File f;
        if (j.contains("sheets"))
            f.sheets = j["sheets"].get<std::vector<std::string>>();
        for (const auto& ja : j.at("armatures")) {
            Armature a;
            // at() throws when a required member is missing, while value() supplies the default. A
            // string where a number belongs throws as well, and the catch below turns either into
            // false with a message.
            a.name = ja.at("name").get<std::string>();
            for (const auto& jb : ja.at("bones")) {
                Bone b;
                b.name = jb.at("name").get<std::string>();
                b.parent = jb.value("parent", "");
                b.x = jb.value("x", 0.0);
                b.y = jb.value("y", 0.0);
                b.rotation = jb.value("rotation", 0.0);
                b.scaleX = jb.value("scaleX", 1.0);
                b.scaleY = jb.value("scaleY", 1.0);
                b.z = jb.value("z", 0);
                if (jb.contains("color"))
                    b.color = jb["color"].get<Rgba>();
                b.display = jb.value("display", 0);
                if (jb.contains("displays")) {
                    for (const auto& jd : jb["displays"]) {
                        Display d;
                        d.frame = jd.at("frame").get<std::string>();
                        d.x = jd.value("x", 0.0);
                        d.y = jd.value("y", 0.0);
                        d.rotation = jd.value("rotation", 0.0);
                        d.scaleX = jd.value("scaleX", 1.0);
                        d.scaleY = jd.value("scaleY", 1.0);
                        d.anchorX = jd.value("anchorX", 0.5);
                        d.anchorY = jd.value("anchorY", 0.5);
                        b.displays.push_back(d);
                    }
                }
                a.bones.push_back(b);
            }
            if (ja.contains("movements")) {
                for (const auto& jm : ja["movements"]) {
                    Movement m;
                    m.name = jm.at("name").get<std::string>();
                    m.frameRate = jm.value("frameRate", 60.0);
                    m.duration = jm.at("duration").get<int>();
                    m.loop = jm.value("loop", false);
                    m.blend = jm.value("blend", 0);
                    for (const auto& jt : jm.value("tracks", nlohmann::json::array())) {
                        Track t;
                        t.bone = jt.at("bone").get<std::string>();
                        for (const auto& jk : jt.value("keyframes", nlohmann::json::array())) {
                            Key k;
                            // Keys keep the order of the file and are not sorted; pose() needs
                            // them by ascending frame.
                            k.frame = jk.at("frame").get<int>();
                            k.x = jk.value("x", 0.0);
                            k.y = jk.value("y", 0.0);
                            k.rotation = jk.value("rotation", 0.0);
                            k.scaleX = jk.value("scaleX", 1.0);
                            k.scaleY = jk.value("scaleY", 1.0);
                            if (jk.contains("color"))
                                k.color = jk["color"].get<Rgba>();
                            if (jk.contains("display"))
                                k.display = jk["display"].get<int>();
                            k.tween = jk.value("tween", "linear");
                            t.keys.push_back(k);
                        }
                        for (const auto& je : jt.value("events", nlohmann::json::array()))
                            t.events.emplace_back(je.at("frame").get<int>(),
                                                  je.at("name").get<std::string>());
                        m.tracks.push_back(t);
                    }
                    a.movements.push_back(m);
                }
            }
            f.armatures.push_back(a);
        }
        *out = std::move(f);
        return true;
    } catch (const std::exception& e) {
        *error = e.what();
        return false;
    }
}

namespace {

// Maps progress p from 0 to 1 onto the share of the way to the next key. "step" returns 0 and so
// holds the earlier key until the next one is reached; "linear" and names not listed fall through
// to p itself.
double ease(const std::string& t, double p) {
    if (t == "step")
        return 0;
    if (t == "sineIn")
        return 1 - std::cos(p * M_PI / 2);
    if (t == "sineOut")
        return std::sin(p * M_PI / 2);
    if (t == "sineInOut")
        return 0.5 - 0.5 * std::cos(p * M_PI);
    if (t == "quadIn")
        return p * p;
    if (t == "quadOut")
        return 1 - (1 - p) * (1 - p);
    if (t == "quadInOut")
        return p < 0.5 ? 2 * p * p : 1 - 2 * (1 - p) * (1 - p);
    if (t == "cubicIn")
        return p * p * p;
    if (t == "cubicOut")
        return 1 - std::pow(1 - p, 3);
    if (t == "cubicInOut")
        return p < 0.5 ? 4 * p * p * p : 1 - 4 * std::pow(1 - p, 3);
    // Goes past the target and comes back: p = 0.5 gives about 1.088. backIn mirrors it and first
    // dips below 0, to about -0.088 at the same p.
    if (t == "backOut") {
        const double s = 1.70158, q = p - 1;
        return q * q * ((s + 1) * q + s) + 1;
    }
    if (t == "backIn") {
        const double s = 1.70158;
        return p * p * ((s + 1) * p - s);
    }
    // Four parabolas that join at the value 1, at p = 1/2.75, 2/2.75 and 2.5/2.75. The added
    // constants are the lowest points of the later bounces: 0.75, 0.9375 and 0.984375.
    if (t == "bounceOut") {
        if (p < 1 / 2.75)
            return 7.5625 * p * p;
        if (p < 2 / 2.75) {
            const double q = p - 1.5 / 2.75;
            return 7.5625 * q * q + 0.75;
        }
        if (p < 2.5 / 2.75) {
            const double q = p - 2.25 / 2.75;
            return 7.5625 * q * q + 0.9375;
        }
        const double q = p - 2.625 / 2.75;
        return 7.5625 * q * q + 0.984375;
    }
    if (t == "elasticOut") {
        // The formula gives about 1.0005 at p = 1, so the ends are returned exactly.
        if (p <= 0 || p >= 1)
            return p;
        return std::pow(2, -10 * p) * std::sin((p - 0.075) * (2 * M_PI) / 0.3) + 1;
    }
    return p;
}

// b is applied first and a second. With a parent turned 90 degrees clockwise at (10, 0) as a and a
// child offset of (5, 0) in b, the position comes out as (10, -5). The result is built in r, so
// out may be the same array as a or b.
void multiply(const double* a, const double* b, double* out) {
    // out = a * b for affine matrices (a, b, c, d, tx, ty): x' = a x + c y + tx, y' = b x + d y + ty.
    double r[6];
    r[0] = a[0] * b[0] + a[2] * b[1];
    r[1] = a[1] * b[0] + a[3] * b[1];
    r[2] = a[0] * b[2] + a[2] * b[3];
    r[3] = a[1] * b[2] + a[3] * b[3];
    r[4] = a[0] * b[4] + a[2] * b[5] + a[4];
    r[5] = a[1] * b[4] + a[3] * b[5] + a[5];
    for (int i = 0; i < 6; ++i)
        out[i] = r[i];
}

}  // namespace

// Returns one entry per bone, in the order of a.bones; a null m gives the rest pose. A parent has
// to stand before its children, since its finished matrix is read while the child is computed. A
// bone whose parent is not found earlier in the list is placed as a root.
std::vector<BonePose> pose(const Armature& a, const Movement* m, double frame) {
    std::vector<BonePose> out(a.bones.size());
    for (size_t i = 0; i < a.bones.size(); ++i) {
        const Bone& b = a.bones[i];
        Key k;  // offsets at this frame
        int display = b.display;
        const Track* track = nullptr;
        // If two tracks name the same bone, the later one counts.
        if (m)
            for (const Track& t : m->tracks)
                if (t.bone == b.name)
                    track = &t;
        if (track && !track->keys.empty()) {
            const auto& keys = track->keys;
            size_t s = 0;
            // Leaves s at the last key not after the frame, or at 0 before the first. Keys at 0,
            // 10 and 20 with frame 12 give s = 1.
            while (s + 1 < keys.size() && keys[s + 1].frame <= frame)
                ++s;
            const Key& k0 = keys[s];
            // The display does not blend: the latest key up to s that names one decides. s is 0
            // even before the first key, so that key's display shows from the start.
            for (size_t d = 0; d <= s; ++d)
                if (keys[d].display)
                    display = *keys[d].display;
            if (frame <= keys.front().frame || s + 1 >= keys.size()) {
                k = k0;
            } else {
                const Key& k1 = keys[s + 1];
                // The tween of the earlier key governs the stretch: frame 12 between 10 and 20
                // gives 0.2 to ease(). The next key lies strictly after the frame and this one
                // does not, so the divisor is above zero.
                const double p =
                    ease(k0.tween, (frame - k0.frame) / static_cast<double>(k1.frame - k0.frame));
                auto lerp = [&](double x, double y) { return x + (y - x) * p; };
                k.x = lerp(k0.x, k1.x);
                k.y = lerp(k0.y, k1.y);
                // Angles blend as plain numbers: halfway from 350 to 10 is 180, not 0.
                k.rotation = lerp(k0.rotation, k1.rotation);
                k.scaleX = lerp(k0.scaleX, k1.scaleX);
                k.scaleY = lerp(k0.scaleY, k1.scaleY);
                for (int c = 0; c < 4; ++c)
                    k.color[c] = static_cast<int>(std::lround(lerp(k0.color[c], k1.color[c])));
            }
            if (frame <= keys.front().frame)
                k = keys.front();
        }
        // A key changes the rest values and does not replace them: rotation and position add up,
        // scale multiplies. A bone resting at 30 degrees with a key of 15 stands at 45.
        const double rot = (b.rotation + k.rotation) * M_PI / 180;
        const double sx = b.scaleX * k.scaleX, sy = b.scaleY * k.scaleY;
        // Clockwise positive with y up: x' = cos x + sin y, y' = -sin x + cos y.
        const double local[6] = {std::cos(rot) * sx, -std::sin(rot) * sx, std::sin(rot) * sy,
                                 std::cos(rot) * sy, b.x + k.x,           b.y + k.y};
        BonePose& p = out[i];
        p.display = display;
        // White leaves the other colour as it is, and a channel of 128 with 128 gives 64.
        for (int c = 0; c < 4; ++c)
            p.color[c] = b.color[c] * k.color[c] / 255;
        // One past the last index stands for no parent. The search stops before i because later
        // entries of out are not filled yet.
        size_t parent = a.bones.size();
        for (size_t j = 0; j < i; ++j)
            if (a.bones[j].name == b.parent)
                parent = j;
        if (parent < a.bones.size()) {
            multiply(out[parent].m, local, p.m);  // colours do not cascade: each bone tints its own skin
        } else {
            for (int c = 0; c < 6; ++c)
                p.m[c] = local[c];
        }
    }
    return out;
}

}  // namespace arm
