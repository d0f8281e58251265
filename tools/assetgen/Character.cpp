/*
 * Turns one actor's JSON text into a filled Character. load starts from the struct's defaults,
 * overwrites the fields the JSON supplies, then derives the drawing style from the finished
 * palette and scale. A failure comes back as false plus a message prefixed with the path, and the
 * caller's Character stays untouched because the work is done on a local copy.
 */
#include "Character.h"

#include <cmath>

#include "Output.h"

// The fallback text is parsed only when the slot is missing, so a bad fallback shows up as
// magenta.
Color Character::color(const std::string& slot, const std::string& fallback) const {
    auto it = palette.find(slot);
    return it != palette.end() ? it->second : Color::parse(fallback);
}

bool Character::load(const std::string& path, const std::string& armatureName, Character* out,
                     std::string* error) {
    std::string text;
    if (!readTextFile(path, &text)) {
        *error =
            path + ": cannot read (every armature of the action-file table needs a character definition)";
        return false;
    }
    // With exceptions off, a syntax error yields a discarded value, which the next check catches.
    const nlohmann::json j =
        nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false, /*comments=*/true);
    if (j.is_discarded() || !j.is_object()) {
        *error = path + ": not a JSON object";
        return false;
    }
    // value() uses its default only for an absent key; a key of the wrong type throws and ends in
    // the catch below.
    try {
        Character c;
        c.armatureName = armatureName;
        c.rig = j.value("rig", c.rig);
        c.scale = j.value("scale", 1.0);
        if (j.contains("build")) {
            const auto& b = j["build"];
            c.head = b.value("head", 1.0);
            c.torso = b.value("torso", 1.0);
            c.shoulders = b.value("shoulders", 1.0);
            c.waist = b.value("waist", 1.0);
            c.arms = b.value("arms", 1.0);
            c.legs = b.value("legs", 1.0);
            c.limbs = b.value("limbs", 1.0);
        }
        if (j.contains("palette")) {
            for (const auto& [slot, value] : j["palette"].items()) {
                bool ok = false;
                c.palette[slot] = Color::parse(value.get<std::string>(), &ok);
                if (!ok) {
                    *error = path + ": palette." + slot + ": not a #rrggbb colour";
                    return false;
                }
            }
        }
        c.headgear = j.value("head", c.headgear);
        c.beard = j.value("beard", false);
        c.top = j.value("top", c.top);
        c.sleeves = j.value("sleeves", c.sleeves);
        c.weapon = j.value("weapon", c.weapon);
        c.weaponSize = j.value("weaponSize", 1.0);
        c.offhand = j.value("offhand", c.offhand);
        c.cape = j.value("cape", false);
        if (j.contains("trail"))
            c.trail = Color::parse(j["trail"].get<std::string>());
        c.stride = j.value("stride", 1.0);
        c.timing = j.value("timing", 1.0);
        c.runFrames = j.value("runFrames", 0);
        if (j.contains("moves"))
            for (const auto& [role, name] : j["moves"].items())
                c.moves[role] = name.get<std::string>();
        // Must come after the palette loop, since it looks up the "ink" slot there.
        c.style.ink = c.color("ink", "#1c1420");
        // The outline grows with the square root of the size: scale 4 gives 4.8, not 9.6.
        c.style.outline = 2.4 * std::sqrt(c.scale);
        *out = std::move(c);
        return true;
    } catch (const std::exception& e) {
        *error = path + ": " + e.what();
        return false;
    }
}
