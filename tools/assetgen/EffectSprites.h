#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "Image.h"

// Pictures of effects and projectiles, drawn by kind from a description of res/art/effects.json:
//   {"kind": K, "size": pixels, "color": "#rrggbb", "color2": "#rrggbb", ...}
// Kinds: spark, burst, ring, slash, cross, puff, glow, shard, chevron, pillar, star, flame, ellipse, gem,
// shadow, rays, arrow, knife, ball, cannonball, iceball. Effects are drawn light and bright (they are often
// tinted or added onto the scene); projectiles carry the house outline and point right.
// False with `error` for an unknown kind.
bool drawEffectSprite(const nlohmann::json& desc, Image* out, std::string* error);
