/*
 * Builds one effect armature and its sprite sheet from a JSON description. Pictures are drawn and
 * packed first; then the movements are walked twice, once to learn which pictures each layer bone
 * needs and once to turn their keys into tracks that refer to those pictures by index. If a design
 * directory is given, the names in its tables are checked against the finished armature. The sheet
 * and the armature file are written last, so a description that fails a check writes nothing.
 */
#include "EffectJob.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "Armature.h"
#include "Color.h"
#include "EffectSprites.h"
#include "Output.h"
#include "SheetPacker.h"
#include "tools/dbcommon/DesignTableCells.h"

namespace {

// A key is an array: frame, rotation, then optional parts in free order. A string sets the tween,
// an object sets position, scale, colour and display, and other types are ignored. For example [5,
// 90, {"x": 3}, "step"] is frame 5, rotation 90, x 3, tween "step".
arm::Key readKey(const nlohmann::json& v) {
    arm::Key k;
    k.frame = v.at(0).get<int>();
    k.rotation = v.at(1).get<double>();
    for (size_t i = 2; i < v.size(); ++i) {
        if (v[i].is_string())
            k.tween = v[i].get<std::string>();
        if (!v[i].is_object())
            continue;
        const auto& o = v[i];
        k.x = o.value("x", 0.0);
        k.y = o.value("y", 0.0);
        // "s" is the default for both axes, and "sx" or "sy" overrides one: s 2 with sx 3 gives 3
        // by 2.
        const double s = o.value("s", 1.0);
        k.scaleX = o.value("sx", s);
        k.scaleY = o.value("sy", s);
        Color c = Color::parse(o.value("c", std::string("#ffffff")));
        // Opacity comes from "a" alone; alpha digits in "c" have no effect. It is clamped because
        // the file may hold any number, while parsed colour channels are already within 0..1.
        const double a = o.value("a", 1.0);
        k.color = {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                   static_cast<int>(std::lround(c.b * 255)),
                   static_cast<int>(std::lround(std::clamp(a, 0.0, 1.0) * 255))};
        if (o.contains("d"))
            k.display = o["d"].get<int>();
        if (o.contains("t"))
            k.tween = o["t"].get<std::string>();
    }
    return k;
}

}  // namespace

// Returns false with error set when the description is unreadable, malformed or inconsistent.
// Missing required fields and wrong types throw inside the try and are reported with the path too.
bool writeEffects(const Output& out, const std::string& descPath, const std::string& designDir,
                  std::string* error) {
    std::string text;
    if (!readTextFile(descPath, &text)) {
        *error = descPath + ": cannot read";
        return false;
    }
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) {
        *error = descPath + ": not JSON";
        return false;
    }
    try {
        const std::string name = j.at("armature").get<std::string>();
        const std::string file = j.at("file").get<std::string>();
        const std::string sheetBase = j.at("sheet").get<std::string>();
        SheetPacker sheet;
        std::vector<std::string> spriteNames;
        for (const auto& [sprite, desc] : j.at("sprites").items()) {
            Image img;
            if (!drawEffectSprite(desc, &img, error)) {
                *error = descPath + ": sprites." + sprite + ": " + *error;
                return false;
            }
            // The frame name is built from armature and sprite name, and the displays made for the
            // layer bones further down must spell it the same way.
            sheet.add(name + "_" + sprite + ".png", std::move(img));
            spriteNames.push_back(sprite);
        }
        // Extra frames keep their names without a prefix, since the enemy table refers to them
        // directly. They are remembered for the check near the end.
        std::set<std::string> extraFrames;
        // A named empty object, because extra is a reference and needs something that lives as
        // long as the loop.
        const nlohmann::json noFrames = nlohmann::json::object();
        const nlohmann::json& extra = j.contains("frames") ? j["frames"] : noFrames;
        for (const auto& [frame, desc] : extra.items()) {
            Image img;
            if (!drawEffectSprite(desc, &img, error)) {
                *error = descPath + ": frames." + frame + ": " + *error;
                return false;
            }
            sheet.add(frame, std::move(img));
            extraFrames.insert(frame);
        }
        arm::Armature a;
        a.name = name;
        arm::Bone root;
        root.name = "root";
        a.bones.push_back(root);
        const int layers = j.value("layers", 6);
        // Each layer can show the pictures the movements put on it, and no others: every display is a skin
        // node of every armature made, so unused ones would only cost time to build and to visit.
        std::vector<std::vector<std::string>> layerSprites(static_cast<size_t>(std::max(layers, 0)));
        for (const auto& [moveName, mj] : j.at("movements").items()) {
            const auto& ls = mj.at("layers");
            // The bound on li matters here: a movement with too many layers is only rejected in
            // the second pass, and must not index past the vector before that.
            for (size_t li = 0; li < ls.size() && li < layerSprites.size(); ++li) {
                const std::string sprite = ls[li].at("sprite").get<std::string>();
                std::vector<std::string>& on = layerSprites[li];
                // Each picture is listed once per layer, in order of first use. Its position in
                // this list becomes its display index.
                if (std::find(on.begin(), on.end(), sprite) == on.end())
                    on.push_back(sprite);
            }
        }
        // Bones are named layer0, layer1 and so on, which is how the tracks find them. A display
        // of -1 means nothing is shown, so a layer stays hidden until a key gives it a picture.
        for (int i = 0; i < layers; ++i) {
            arm::Bone b;
            b.name = "layer" + std::to_string(i);
            b.parent = "root";
            b.z = i;
            b.display = -1;
            for (const std::string& s : layerSprites[static_cast<size_t>(i)]) {
                arm::Display d;
                d.frame = name + "_" + s + ".png";
                b.displays.push_back(d);
            }
            a.bones.push_back(b);
        }
        // The second pass needs layerSprites complete, as every key's display index is looked up
        // in it.
        for (const auto& [moveName, mj] : j.at("movements").items()) {
            arm::Movement m;
            m.name = moveName;
            m.duration = mj.at("frames").get<int>();
            m.loop = mj.value("loop", false);
            m.blend = 0;
            const auto& ls = mj.at("layers");
            if (static_cast<int>(ls.size()) > layers) {
                *error = descPath + ": " + moveName + " uses more than " + std::to_string(layers) + " layers";
                return false;
            }
            for (size_t li = 0; li < ls.size(); ++li) {
                const auto& l = ls[li];
                const std::string sprite = l.at("sprite").get<std::string>();
                // The first pass lists names without checking them, so a misspelt sprite is caught
                // here, before anything is written.
                auto it = std::find(spriteNames.begin(), spriteNames.end(), sprite);
                if (it == spriteNames.end()) {
                    *error = descPath + ": " + moveName + ": no sprite \"" + sprite + "\"";
                    return false;
                }
                arm::Track t;
                t.bone = "layer" + std::to_string(li);
                for (const auto& kv : l.at("keys"))
                    t.keys.push_back(readKey(kv));
                // A layer without keys gets no track.
                if (t.keys.empty())
                    continue;
                // The layer shows its picture from its first key and hides after its last (unless looping).
                const std::vector<std::string>& on = layerSprites[li];
                // The lookup succeeds because the first pass recorded this sprite for this layer,
                // and the layer count was checked above. The index also fits the bone, whose
                // displays were added in the same order.
                const int shown = static_cast<int>(std::find(on.begin(), on.end(), sprite) - on.begin());
                // A late first key needs a hidden key at frame 0 before it. With keys at 5 and 12
                // in a 20-frame movement that does not loop, the track becomes 0 hidden, 5 shown,
                // 12, 13 hidden.
                if (t.keys.front().frame > 0) {
                    arm::Key hidden = t.keys.front();
                    hidden.frame = 0;
                    hidden.display = -1;
                    // Stepping holds the hidden state until the real first key instead of blending
                    // towards it.
                    hidden.tween = "step";
                    t.keys.insert(t.keys.begin(), hidden);
                    // After the insertion the original first key sits at index 1. Its display is
                    // set here whatever its own "d" said.
                    t.keys[1].display = shown;
                } else {
                    t.keys.front().display = shown;
                }
                // A last key that already sits on the final frame gets no hiding key, and neither
                // does a looping movement.
                if (!m.loop && t.keys.back().frame < m.duration) {
                    arm::Key end = t.keys.back();
                    end.frame = std::min(m.duration, end.frame + 1);
                    end.display = -1;
                    if (end.frame > t.keys.back().frame)
                        t.keys.push_back(end);
                }
                // Frames must strictly increase; two keys on the same frame are an error as well.
                for (size_t k = 1; k < t.keys.size(); ++k)
                    if (t.keys[k].frame <= t.keys[k - 1].frame) {
                        *error = descPath + ": " + moveName + ": keys out of order";
                        return false;
                    }
                m.tracks.push_back(std::move(t));
            }
            a.movements.push_back(std::move(m));
        }
        // An empty designDir skips these checks. Otherwise both tables must load, even if
        // recordEffects is off.
        if (!designDir.empty()) {
            // Names the records give must be here.
            DesignTableCells heroes, enemies;
            if (!heroes.load(designDir + "/hero.txt", error) ||
                !enemies.load(designDir + "/enemy.txt", error))
                return false;
            if (j.value("recordEffects", false)) {
                for (size_t r = 0; r < heroes.rows(); ++r) {
                    const std::string e = heroes.cell(r, "hitEffectMovement");
                    // An empty cell and the word "null" both mean the record names no effect.
                    if (!e.empty() && e != "null" && !a.movement(e)) {
                        *error = descPath + ": hero record " + std::to_string(r + 1) + " names effect " + e +
                                 ", not defined";
                        return false;
                    }
                }
                for (size_t r = 0; r < enemies.rows(); ++r) {
                    // The explosion must be a movement of this armature, while the bullet must be
                    // one of the extra frames; a picture listed under "sprites" does not count.
                    const std::string e = enemies.cell(r, "explosionEffect"),
                                      b = enemies.cell(r, "bulletPicture");
                    if (!e.empty() && e != "null" && !a.movement(e)) {
                        *error = descPath + ": enemy record " + std::to_string(r + 1) + " names effect " + e +
                                 ", not defined";
                        return false;
                    }
                    if (!b.empty() && b != "null" && !extraFrames.contains(b)) {
                        *error = descPath + ": enemy record " + std::to_string(r + 1) + " names frame " + b +
                                 ", not drawn";
                        return false;
                    }
                }
            }
        }
        // The armature is moved into the file here, so the checks that search its movements have
        // to come earlier.
        arm::File f;
        f.sheets.push_back(sheetBase + ".plist");
        f.armatures.push_back(std::move(a));
        // The sheet goes first, and the armature file is written only if that succeeded.
        return sheet.write(out, sheetBase) && out.write(file, f.text());
    } catch (const std::exception& e) {
        *error = descPath + ": " + e.what();
        return false;
    }
}
