#pragma once

#include <cstdint>

namespace engine {

// The one seeded random source of the process (a 64-bit permuted congruential generator).
// Same seed, same sequence, on every platform.
class Random {
  public:
    static void seed(std::uint64_t value);
    [[nodiscard]] static std::uint64_t currentSeed();
    // Uniform in [0, 1): never exactly 1, so floor(x * n) stays below n.
    [[nodiscard]] static float unit();
    // Uniform in [-1, 1): never exactly 1.
    [[nodiscard]] static float signedUnit();
    [[nodiscard]] static std::uint32_t nextBits();
};

}  // namespace engine
