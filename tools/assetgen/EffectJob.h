#pragma once

#include <string>

class Output;

// Builds an effect armature from its description (res/art/effects.json, res/art/ui_effects.json): the
// pictures, the extra named frames its sheet carries for the game (shadows, projectiles), a stack of layer
// bones that can each show any of the pictures, and the movements as keyframed layers. When `designDir` is
// given, every effect movement and projectile frame the design tables name must be present.
bool writeEffects(const Output& out, const std::string& descPath, const std::string& designDir,
                  std::string* error);
