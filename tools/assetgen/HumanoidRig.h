#pragma once

#include <set>
#include <string>
#include <vector>

#include "Armature.h"
#include "Character.h"

class SheetPacker;

// The figure rigs: draws every part of a character into the sheet and lays out its bones in their rest pose.
//
// Humanoid (and giant, a heavier humanoid with shoulder plates): hips (root, at hip height) -> torso ->
// head, armF/armB (upper arms) -> foreF/foreB (forearms with hands) -> weapon (front hand) and offhand (back
// hand); hips -> thighF/thighB -> shinF/shinB (with feet); torso -> cape; hips -> trail (swing arcs, hidden
// at rest). "F" is the limb nearer the viewer; the far limbs are drawn behind and a little darker.
//
// Cannon: body (carriage) -> wheelB, wheelF, barrel -> flash (muzzle fire, hidden at rest), smoke.
//
// Every limb hangs down at rest; the torso and head stand up. Movement templates give angles "forward
// positive" (see MovementLibrary), which `hanging` tells how to turn into the engine's clockwise degrees.
struct Rig {
    std::vector<arm::Bone> bones;
    std::set<std::string> hanging;  // bones whose forward swing is a counter-clockwise turn
    double unit = 1;                // points per template unit (the character's scale)
};

// Draws the parts of `c` into `sheet` (frame names "<armatureName>_<part>.png") and returns the rig.
// False with `error` for an unknown rig, headgear, top or weapon.
bool buildRig(const Character& c, SheetPacker& sheet, Rig* rig, std::string* error);
