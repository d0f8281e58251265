/*
 * Checks that seeding engine::Random again with the same number replays the same values, and that
 * unit() stays in [0, 1) and signedUnit() in [-1, 1).
 */
#include <gtest/gtest.h>

#include "engine/base/Random.h"

namespace {

TEST(Random, SameSeedSameSequenceAndBounds) {
    engine::Random::seed(42);
    float first[16];
    for (float& f : first)
        f = engine::Random::unit();
    engine::Random::seed(42);
    for (float f : first)
        EXPECT_EQ(f, engine::Random::unit());

    for (int i = 0; i < 200000; ++i) {
        float u = engine::Random::unit();
        float s = engine::Random::signedUnit();
        // These are fatal checks, so a broken range stops at its first bad draw instead of
        // reporting up to 200000.
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        ASSERT_GE(s, -1.0f);
        ASSERT_LT(s, 1.0f);
    }
}

}  // namespace
