#include "YvLib/YvTools.h"

#include <cmath>

#include "engine/base/Random.h"

int YvTools::getRand(int a, int b) {
    const float r = engine::Random::unit();
    // The count of values is taken in 64 bits: b - a + 1 overflows an int for the widest ranges.
    const float count = static_cast<float>(static_cast<long long>(b) - a + 1);
    const float value = r * count + static_cast<float>(a);
    // floor equals the integer part for the non-negative ranges every caller uses, and keeps negative
    // ranges inside [a, b] as well.
    const float whole = std::floor(value);
    // r < 1, but r * n + a rounds to b + 1 once the float has fewer fraction bits than the range needs.
    if (!(whole < static_cast<float>(b)))
        return b;
    if (whole < static_cast<float>(a))
        return a;
    return static_cast<int>(whole);
}

float YvTools::getRandFloat(float a, float b) {
    return engine::Random::unit() * (b - a) + a;
}

float YvTools::getAngle(engine::Point p, engine::Point q) {
    const engine::Point direction = (p - q).normalized();
    float degrees = direction.angleRadians() * -57.29578f;
    if (degrees < 0.0f)
        degrees += 360.0f;
    // A tiny negative angle plus 360 rounds to 360 itself, which is the same direction as 0.
    if (degrees >= 360.0f)
        degrees = 0.0f;
    return degrees;
}

engine::Point YvTools::getRoundPoint(engine::Point centre, float angleDegrees, float radius) {
    const float a = angleDegrees * 0.017453292f;
    return {centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius};
}
