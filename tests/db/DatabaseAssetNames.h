#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// Every asset name the records of a game database reference, for the checks that need the generated assets
// (a picture named by a record exists in res/, a movement named by an action file exists in its armature).
// Texts "null" and empty texts name nothing and are left out.
struct DatabaseAssetNames {
    struct Armature {
        std::string file;                   // armature description file, e.g. "guge/kelm_hero_1.csb"
        std::string name;                   // armature inside it, e.g. "kelm_hero_1"
        std::set<std::string> movements;    // every movement the action file names
        std::set<std::string> frameEvents;  // its hit and knock-down frame events
        int actionFileId = 0;               // 1..21
    };

    // Image files loaded by path: hero portraits and attack buttons, skill icons, equipment pictures and
    // level backgrounds, e.g. "imgs/jineng_1.png".
    std::set<std::string> pictures;
    // Sprite-frame names of enemy projectiles; they live in the effect sheet "guge/kelm_effect_10.plist".
    std::set<std::string> spriteFrames;
    // Movements of the shared effect armature "kelm_effect_1" that records name (hero hit effects,
    // explosions).
    std::set<std::string> effectMovements;
    // The 21 action files in id order.
    std::vector<Armature> armatures;

    // Collects the names from a whole database file (kDatabaseSize bytes; anything else gives an empty set).
    [[nodiscard]] static DatabaseAssetNames collect(const std::vector<uint8_t>& database);
};
