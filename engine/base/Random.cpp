#include "engine/base/Random.h"

namespace engine {

namespace {
std::uint64_t g_seed = 0x853c49e6748fea9bULL;
std::uint64_t g_state = 0;
const std::uint64_t kIncrement = 0xda3e39cb94b95bdbULL;
bool g_seeded = false;

void ensureSeeded() {
    if (!g_seeded)
        Random::seed(g_seed);
}
}  // namespace

void Random::seed(std::uint64_t value) {
    g_seeded = true;
    g_seed = value;
    g_state = 0;
    (void)nextBits();
    g_state += value;
    (void)nextBits();
}

std::uint64_t Random::currentSeed() {
    return g_seed;
}

std::uint32_t Random::nextBits() {
    if (!g_seeded)
        ensureSeeded();
    std::uint64_t old = g_state;
    g_state = old * 6364136223846793005ULL + kIncrement;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::unit() {
    // 24 random bits map exactly onto the floats of [0, 1) with spacing 2^-24.
    return static_cast<float>(nextBits() >> 8) * (1.0f / 16777216.0f);
}

float Random::signedUnit() {
    // 2 * [0, 1) - 1 is exact in float for 24-bit values, so the result stays below 1.
    return unit() * 2.0f - 1.0f;
}

}  // namespace engine
