#pragma once

#include <string>

#include "engine/base/Geometry.h"

class AttackObject;
class HeroBase;

// What the four hero classes share beyond HeroBase: the attack chain, the frame-event pushes, the hit
// frame events, the skill value, the melee hit volume and the movement sounds. Each class passes its own
// tables.
namespace HeroClassRules {

// Movement slots of an action file: 0..4 attackMove1..5, 5..8 skillMove1..4; kOtherMovement otherwise.
constexpr int kOtherMovement = -1;
constexpr int kFirstSkillSlot = 5;
constexpr int kSlotCount = 9;

// One push of a "move1".."move5" frame event; seconds <= 0 means the event pushes nothing.
struct Push {
    float seconds;
    float distance;  // points along the heading; negative backs off
};

// Sound paths by movement slot plus the two alternating step sounds of runMove and the hurt and death
// sounds; null entries play nothing.
struct Sounds {
    const char* bySlot[kSlotCount];
    const char* step[2];
    const char* hurt;
    const char* die;
};

// Slot of `name` in the hero's action file ("null" and empty names match nothing).
[[nodiscard]] int movementSlot(const HeroBase& hero, const std::string& name);
// Slot of the movement the armature is playing now.
[[nodiscard]] int currentSlot(const HeroBase& hero);
[[nodiscard]] inline bool isSkillSlot(int slot) {
    return slot >= kFirstSkillSlot && slot < kSlotCount;
}

// Starts or continues the chain of the first `count` attack movements: the hero keeps a tenth of its
// velocity; while step k plays and its completion is below thresholds[k], k goes on; otherwise the next
// step starts (step 1 after the last, or when none plays) and the body state becomes Attack. Returns the
// name of the step now playing, and its 0-based index in *step; "null" (and *step = -1) when the chain
// step has no movement to play.
std::string commonAttack(HeroBase& hero, const double* thresholds, int count, int* step);

// Applies the push of frame event "move1".."move5" from `pushes` (five entries). True for those names.
bool applyPush(HeroBase& hero, const std::string& name, const Push* pushes);

// The hit frame events: the action file's hitDownEvent builds the class's hit volume, marks it hit-down
// and hands it to the battle; hitEvent does the same without touching the flag. "move5" never hits.
void dispatchHit(HeroBase& hero, const std::string& name);

// (damage / hits) + (attack / hits), integer division; hits <= 0 counts as 1.
[[nodiscard]] int skillValue(int damage, int hits, int attack);

// The hit volume of a close-range class for the movement in `slot`: the hero's attack and attack distance,
// or for a skill the skill value and reach; the range (x, y, R, height) facing right, (x - R, y, R, height)
// facing left, or (x - R/2, y, R, height) when centred. Null only when allocation fails.
AttackObject* meleeVolume(HeroBase& hero, int slot, float height, float repelPower, bool centred);

// Plays the sound of movement `name` from `sounds`; runMove alternates step[0] and step[1] through
// `stepCounter`, starting with step[0].
void playSound(const HeroBase& hero, const std::string& name, const Sounds& sounds, int& stepCounter);

// Plays one sound effect through the game's sound settings.
void playEffect(const char* path);

}  // namespace HeroClassRules
