/*
 * Turns movement templates in JSON into armature movements fitted to one character's rig. Loading
 * keeps the parsed poses and templates; building then reads one template, scales its frames to the
 * character's timing and makes a track for each bone that has keys or a pose entry. Fades are
 * multiplied into the tracks next, and events are attached last, to the first bone's track. Tracks
 * have to stay in the rig's bone order throughout, because the event step looks only at the front
 * one. Errors come back as text with a false result.
 */
#include "MovementLibrary.h"

#include <algorithm>
#include <cmath>

#include "Output.h"

bool MovementLibrary::load(const std::string& path, std::string* error) {
    std::string text;
    if (!readTextFile(path, &text)) {
        *error = path + ": cannot read";
        return false;
    }
    // Parsing is told not to throw and to accept comments, so broken text shows up as a discarded
    // value. Members are assigned only after the checks, and a failed load leaves the earlier
    // templates in place.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
    if (j.is_discarded() || !j.is_object() || !j.contains("templates")) {
        *error = path + ": not a template file";
        return false;
    }
    poses_ = j.value("poses", nlohmann::json::object());
    templates_ = j["templates"];
    path_ = path;
    return true;
}

namespace {

// A key as written in the template: unscaled frames, template units and forward-positive angles.
// The defaults describe the rest pose.
struct RawKey {
    double frame = 0, angle = 0, x = 0, y = 0, sx = 1, sy = 1, alpha = 1;
    bool hasDisplay = false;
    int display = 0;
    std::string tween = "linear";
};

// Position, scale and opacity that are absent go back to their defaults, while display and tween
// are changed only when given.
void readOptions(const nlohmann::json& o, RawKey& k) {
    k.x = o.value("x", 0.0);
    k.y = o.value("y", 0.0);
    k.sx = o.value("sx", 1.0);
    k.sy = o.value("sy", 1.0);
    k.alpha = o.value("a", 1.0);
    if (o.contains("d")) {
        k.hasDisplay = true;
        k.display = o["d"].get<int>();
    }
    if (o.contains("t"))
        k.tween = o["t"].get<std::string>();
}

// A pose entry: angle, or [angle, {options}].
RawKey poseKey(const nlohmann::json& v) {
    // The frame stays 0, so a pose is a single held key. A value that is neither a number nor a
    // filled array gives the rest pose.
    RawKey k;
    if (v.is_number()) {
        k.angle = v.get<double>();
    } else if (v.is_array() && !v.empty()) {
        k.angle = v[0].get<double>();
        if (v.size() > 1 && v[1].is_object())
            readOptions(v[1], k);
    }
    return k;
}

// Reads [frame, angle, ...], where a string names the tween and an object holds options, in either
// order; if both set the tween, the later one wins. A missing frame or angle throws, which build()
// turns into an error.
RawKey key(const nlohmann::json& v) {
    RawKey k;
    k.frame = v.at(0).get<double>();
    k.angle = v.at(1).get<double>();
    for (size_t i = 2; i < v.size(); ++i) {
        if (v[i].is_string())
            k.tween = v[i].get<std::string>();
        if (v[i].is_object())
            readOptions(v[i], k);
    }
    return k;
}

}  // namespace

bool MovementLibrary::build(const std::string& templ, const std::string& name, const Character& c,
                            const Rig& rig, const Names& names, arm::Movement* out,
                            std::string* error) const {
    if (!templates_.contains(templ)) {
        *error =
            path_ + ": no template \"" + templ + "\" (wanted by " + c.armatureName + " for " + name + ")";
        return false;
    }
    // JSON access below throws on missing or mistyped fields; the handler at the end adds the
    // template's name to the message.
    try {
        const nlohmann::json& t = templates_[templ];
        const int frames = t.at("frames").get<int>();
        const bool gait = t.value("gait", false);
        double timing = c.timing * t.value("timing", 1.0);
        // A gait with a set run length ignores both timing factors and stretches to exactly that
        // length: 20 template frames with runFrames 16 give 0.8, so frame 10 lands on 8.
        if (gait && c.runFrames > 0)
            timing = static_cast<double>(c.runFrames) / frames;
        auto scaled = [&](double f) { return static_cast<int>(std::lround(f * timing)); };
        arm::Movement m;
        m.name = name;
        // At least one frame, even when scaling rounds to zero.
        m.duration = std::max(1, scaled(frames));
        m.loop = t.value("loop", false);
        m.blend = t.value("blend", 4);
        nlohmann::json pose = nlohmann::json::object();
        if (t.contains("pose")) {
            const std::string pn = t["pose"].get<std::string>();
            if (!poses_.contains(pn)) {
                *error = path_ + ": template " + templ + ": no pose \"" + pn + "\"";
                return false;
            }
            pose = poses_[pn];
        }
        const nlohmann::json keys = t.value("keys", nlohmann::json::object());
        // Checks every bone name before making tracks, so a misspelt bone is reported and not
        // silently left out.
        for (const auto& [boneName, _] : keys.items()) {
            bool known = false;
            for (const arm::Bone& b : rig.bones)
                known = known || b.name == boneName;
            if (!known && boneName != "cape") {  // a cape is optional
                *error = path_ + ": template " + templ + ": unknown bone \"" + boneName + "\"";
                return false;
            }
        }
        for (const arm::Bone& b : rig.bones) {
            std::vector<RawKey> raw;
            // Keys replace the pose entry for that bone completely; the two are not merged. A bone
            // with neither gets no track.
            if (keys.contains(b.name)) {
                for (const auto& kv : keys[b.name])
                    raw.push_back(key(kv));
            } else if (pose.contains(b.name)) {
                raw.push_back(poseKey(pose[b.name]));
            }
            if (raw.empty())
                continue;
            const bool hanging = rig.hanging.contains(b.name);
            // Matches by prefix, so front and back limbs both count, and arms are included along
            // with legs. Stride widens their swing in gaits only; other bones and movements keep
            // their written angles.
            const bool leg = b.name.rfind("thigh", 0) == 0 || b.name.rfind("shin", 0) == 0 ||
                             b.name.rfind("arm", 0) == 0 || b.name.rfind("fore", 0) == 0;
            const double amp = gait && leg ? c.stride : 1.0;
            arm::Track tr;
            tr.bone = b.name;
            int last = -1;
            for (const RawKey& rk : raw) {
                arm::Key k;
                // Rounding can put two keys on one frame, so the later one moves up. At timing
                // 0.5, frames 3 and 4 both become 2, and the second is set to 3. A key pushed past
                // the end is dropped, which keeps frames strictly rising within the duration.
                k.frame = std::clamp(scaled(rk.frame), 0, m.duration);
                if (k.frame <= last)
                    k.frame = last + 1;
                if (k.frame > m.duration)
                    continue;
                last = k.frame;
                // Hanging bones turn the other way for a forward swing, hence the sign change: 30
                // degrees with stride 1.2 becomes -36.
                k.rotation = (hanging ? -rk.angle : rk.angle) * amp;
                k.x = rk.x * rig.unit;
                k.y = rk.y * rig.unit;
                k.scaleX = rk.sx;
                k.scaleY = rk.sy;
                k.color = {255, 255, 255,
                           static_cast<int>(std::lround(std::clamp(rk.alpha, 0.0, 1.0) * 255))};
                // Without an explicit display the key keeps the default of arm::Key.
                if (rk.hasDisplay)
                    k.display = rk.display;
                k.tween = rk.tween;
                tr.keys.push_back(k);
            }
            m.tracks.push_back(tr);
        }
        // A whole-body fade: [frame, opacity] pairs applied to every bone that shows a skin.
        if (t.contains("fade")) {
            std::vector<std::pair<double, double>> fade;
            for (const auto& f : t["fade"])
                fade.emplace_back(scaled(f.at(0).get<double>()), f.at(1).get<double>());
            // Linear between fade points and constant beyond both ends. With points (0, 1) and
            // (10, 0), frame 4 gives 0.6. The points are expected in rising frame order.
            auto fadeAt = [&](double frame) {
                if (fade.empty())
                    return 1.0;
                if (frame <= fade.front().first)
                    return fade.front().second;
                for (size_t i = 1; i < fade.size(); ++i) {
                    if (frame <= fade[i].first) {
                        const double p =
                            (frame - fade[i - 1].first) / std::max(1e-9, fade[i].first - fade[i - 1].first);
                        return fade[i - 1].second + (fade[i].second - fade[i - 1].second) * p;
                    }
                }
                return fade.back().second;
            };
            for (const arm::Bone& b : rig.bones) {
                // Bones without a skin have nothing to fade, and the trail is left out because it
                // is hidden at rest.
                if (b.displays.empty() || b.name == "trail")
                    continue;
                auto tr = std::find_if(m.tracks.begin(), m.tracks.end(),
                                       [&](const arm::Track& x) { return x.bone == b.name; });
                // A skinned bone the template does not mention still has to fade, so it gets a
                // track holding one default key. The iterator is set again because push_back may
                // move the tracks.
                if (tr == m.tracks.end()) {
                    arm::Track fresh;
                    fresh.bone = b.name;
                    fresh.keys.push_back(arm::Key{});
                    m.tracks.push_back(fresh);
                    tr = m.tracks.end() - 1;
                }
                if (tr->keys.size() == 1) {
                    // A held pose: one key per fade point.
                    const arm::Key held = tr->keys.front();
                    tr->keys.clear();
                    for (const auto& [frame, alpha] : fade) {
                        arm::Key k = held;
                        k.frame = static_cast<int>(frame);
                        k.color[3] =
                            static_cast<int>(std::lround(std::clamp(alpha, 0.0, 1.0) * held.color[3]));
                        // When fade points round to the same frame, the first is kept.
                        if (tr->keys.empty() || k.frame > tr->keys.back().frame)
                            tr->keys.push_back(k);
                    }
                } else {
                    // Tracks with several keys keep their frames; only the opacity at those keys
                    // is scaled.
                    for (arm::Key& k : tr->keys)
                        k.color[3] =
                            static_cast<int>(std::lround(std::clamp(fadeAt(k.frame), 0.0, 1.0) * k.color[3]));
                }
            }
            // Keep the rig's bone order, which the first-track rule below relies on.
            std::stable_sort(m.tracks.begin(), m.tracks.end(), [&](const arm::Track& a, const arm::Track& b) {
                auto index = [&](const std::string& n) {
                    for (size_t i = 0; i < rig.bones.size(); ++i)
                        if (rig.bones[i].name == n)
                            return i;
                    return rig.bones.size();
                };
                return index(a.bone) < index(b.bone);
            });
        }
        // Frame events go on the first bone's track.
        auto eventName = [&](const std::string& n) {
            // Two placeholder names are replaced by the caller's event names; any other name
            // passes through unchanged.
            return n == "HIT" ? names.hit : n == "HITDOWN" ? names.hitDown : n;
        };
        std::vector<std::pair<int, std::string>> events;
        for (const auto& e : t.value("events", nlohmann::json::array()))
            events.emplace_back(std::clamp(scaled(e.at(0).get<double>()), 0, m.duration),
                                eventName(e.at(1).get<std::string>()));
        if (t.contains("spread")) {
            const auto& sp = t["spread"];
            // A string as count, whatever its text, means the caller's number of hits.
            const int count = sp.at("count").is_string() ? names.hits : sp.at("count").get<int>();
            const double from = sp.at("from").get<double>(), to = sp.at("to").get<double>();
            for (int i = 0; i < count; ++i) {
                // Spaces events evenly with both ends included: 3 from 4 to 10 fall on 4, 7 and
                // 10. A single event sits at the start, which also avoids dividing by zero.
                const double f = count == 1 ? from : from + (to - from) * i / (count - 1);
                events.emplace_back(std::clamp(scaled(f), 0, m.duration),
                                    eventName(sp.at("name").get<std::string>()));
            }
        }
        // A stable sort keeps events on the same frame in the order they were added, listed ones
        // before spread ones.
        std::stable_sort(events.begin(), events.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        if (!events.empty()) {
            // If the first bone has no track, an empty one is put in front just to carry the
            // events.
            if (m.tracks.empty() || m.tracks.front().bone != rig.bones.front().name) {
                arm::Track tr;
                tr.bone = rig.bones.front().name;
                m.tracks.insert(m.tracks.begin(), tr);
            }
            m.tracks.front().events = events;
        }
        *out = std::move(m);
        return true;
    } catch (const std::exception& e) {
        *error = path_ + ": template " + templ + ": " + e.what();
        return false;
    }
}
