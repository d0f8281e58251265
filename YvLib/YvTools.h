#pragma once

#include "engine/base/Geometry.h"

// Random numbers and angles shared by the AI, damage spread, drops and effects. All randomness comes from
// the engine's one seeded source, so a seeded run repeats exactly.
class YvTools {
  public:
    YvTools() = delete;

    // Uniform integer in [a, b] (both inclusive; a <= b expected). Never above b, even for ranges so wide
    // that the float arithmetic rounds up.
    [[nodiscard]] static int getRand(int a, int b);
    // Uniform float in [a, b).
    [[nodiscard]] static float getRandFloat(float a, float b);
    // Direction from q to p in degrees, measured clockwise from +x, in [0, 360): straight up is 270,
    // straight down 90, straight right 0.
    [[nodiscard]] static float getAngle(engine::Point p, engine::Point q);
    // centre + (cos a, sin a) * radius, with the angle in degrees (counter-clockwise, as cos/sin take it).
    [[nodiscard]] static engine::Point getRoundPoint(engine::Point centre, float angleDegrees, float radius);
};
