#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "Color.h"
#include "Paint.h"

// A character definition of res/art/actors/<armatureName>.json: which rig, its proportions, palette,
// headgear, clothing, weapon, gait and timing, and which movement template plays each movement role of
// its action-file record.
struct Character {
    std::string armatureName;
    std::string rig = "humanoid";  // humanoid, giant, cannon
    double scale = 1;              // overall size; 1 = a hero about 175 points tall
    // Proportions relative to the standard figure (1 = standard).
    double head = 1, torso = 1, shoulders = 1, waist = 1, arms = 1, legs = 1, limbs = 1;
    std::map<std::string, Color>
        palette;                     // skin, hair, top, trim, bottom, boots, metal, wood, accent, eye...
    std::string headgear = "short";  // see HumanoidPainter::head
    bool beard = false;
    std::string top = "shirt";      // shirt, vest, leather, plate, robe, bare, bones, rock
    std::string sleeves = "short";  // long, short, none
    std::string weapon = "none";    // see HumanoidPainter::weapon
    double weaponSize = 1;
    std::string offhand = "none";  // none, shield, dagger
    bool cape = false;
    Color trail{1, 0.9, 0.5, 1};               // colour of the swing trails
    double stride = 1;                         // run cycle amplitude
    double timing = 1;                         // every template's frames are multiplied by this
    int runFrames = 0;                         // length of the run cycle; 0 = the template's
    std::map<std::string, std::string> moves;  // action-file field (idleMove, attackMove1...) -> template
    Style style;

    // Colour of a palette slot, or `fallback` when the definition has none.
    [[nodiscard]] Color color(const std::string& slot, const std::string& fallback = "#ff00ff") const;

    // Reads a definition; false with `error` when a field has the wrong type.
    static bool load(const std::string& path, const std::string& armatureName, Character* out,
                     std::string* error);
};
