#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "YvLib/SteeringBehaviors.h"
#include "YvLib/YvOBB.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace {

YvOBB box(std::initializer_list<VECTOR2> corners) {
    YvOBB b;
    int i = 0;
    for (const VECTOR2& c : corners)
        b.setVertex(i++, c.x, c.y);
    return b;
}

// Axis-aligned square with lower-left corner (x, y), corners counter-clockwise.
YvOBB square(float x, float y, float side = 1.0f) {
    return box({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
}

// Square of the given half-diagonal centred on (cx, cy), turned 45 degrees: corners on the axes.
YvOBB diamond(float cx, float cy, float halfDiagonal) {
    return box(
        {{cx + halfDiagonal, cy}, {cx, cy + halfDiagonal}, {cx - halfDiagonal, cy}, {cx, cy - halfDiagonal}});
}

TEST(YvOBB, OverlapCases) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        YvOBB a;
        YvOBB b;
        bool overlap;
    };
    const Case cases[] = {
        {"sharing an edge", square(0, 0), square(1, 0), true},
        {"sharing a corner", square(0, 0), square(1, 1), true},
        {"one point apart along x", square(0, 0), square(2, 0), false},
        {"apart along y", square(0, 0), square(0, 1.5f), false},
        {"same box", square(3, 3), square(3, 3), true},
        {"one inside the other", square(0, 0, 10), square(4, 4, 1), true},
        // Corner at x = 1.9 points at the middle of the left edge (x = 2) of the square, short of it.
        {"rotated corner short of an edge", diamond(1.4f, 0.5f, 0.5f), square(2, 0), false},
        {"rotated corner into an edge", diamond(1.6f, 0.5f, 0.5f), square(2, 0), true},
        // Apart only along a diagonal: the axis-aligned square's own axes all overlap.
        {"apart along the rotated box's axis", square(0, 0), diamond(1.9f, 1.9f, 1.0f), false},
        {"corners never set", YvOBB{}, square(0, 0), false},
        {"corners never set, both", YvOBB{}, YvOBB{}, false},
        {"zero-length edge", box({{0, 0}, {0, 0}, {1, 1}, {0, 1}}), square(0, 0), false},
        {"NaN corner", box({{nan, 0}, {1, 0}, {1, 1}, {0, 1}}), square(0, 0), false},
        {"infinite corner", box({{-INFINITY, 0}, {1, 0}, {1, 1}, {0, 1}}), square(0, 0), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.isCollidWithYvOBB(c.b), c.overlap) << c.name;
        EXPECT_EQ(c.b.isCollidWithYvOBB(c.a), c.overlap) << c.name << " (reversed)";
    }
}

// The overlap test spelled out with the box's public pieces: the axes of both boxes, the projections on
// each and the interval test.
bool referenceOverlap(const YvOBB& a, const YvOBB& b) {
    VECTOR2 axes[8];
    if (!a.getAxies(axes) || !b.getAxies(axes + 4))
        return false;
    for (const VECTOR2& axis : axes) {
        if (!a.getYvProjection(axis).overlap(b.getYvProjection(axis)))
            return false;
    }
    return true;
}

TEST(YvOBB, OverlapAgreesWithTheProjectionsOnEveryAxis) {
    engine::Random::seed(21);
    int overlaps = 0;
    for (int i = 0; i < 20000; ++i) {
        // Corners on a coarse grid make exact touches common; every fourth box is turned.
        auto corner = [] { return std::floor(engine::Random::unit() * 8.0f) * 0.5f; };
        const float x = corner(), y = corner(), w = corner() + 0.5f, h = corner() + 0.5f;
        const YvOBB a = box({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
        const YvOBB b =
            i % 4 == 0 ? diamond(corner(), corner(), corner() + 0.5f) : square(corner(), corner(), w);
        const bool expected = referenceOverlap(a, b);
        ASSERT_EQ(a.isCollidWithYvOBB(b), expected) << "pair " << i;
        ASSERT_EQ(b.isCollidWithYvOBB(a), expected) << "pair " << i;
        overlaps += expected ? 1 : 0;
    }
    // Both answers occur often enough for the comparison to mean something.
    EXPECT_GT(overlaps, 2000);
    EXPECT_LT(overlaps, 18000);
}

TEST(YvOBB, AxesAndProjection) {
    const YvOBB s = square(0, 0, 2);
    VECTOR2 axes[4];
    ASSERT_TRUE(s.getAxies(axes));
    // Edge 0 runs along x, so its normal is vertical.
    EXPECT_FLOAT_EQ(std::fabs(axes[0].y), 1.0f);
    EXPECT_FLOAT_EQ(axes[0].x, 0.0f);
    const YvProjection p = s.getYvProjection(VECTOR2{1, 0});
    EXPECT_FLOAT_EQ(p.getMin(), 0.0f);
    EXPECT_FLOAT_EQ(p.getMax(), 2.0f);
    EXPECT_TRUE(p.overlap(YvProjection(2.0f, 3.0f)));
    EXPECT_FALSE(p.overlap(YvProjection(2.01f, 3.0f)));

    VECTOR2 unset[4];
    EXPECT_FALSE(YvOBB{}.getAxies(unset));
    for (const VECTOR2& axis : unset) {
        EXPECT_FALSE(std::isnan(axis.x));
        EXPECT_FALSE(std::isnan(axis.y));
    }
}

TEST(YvOBB, SetVertexOutsideZeroToThreeReportsAndStoresNothing) {
    YvOBB b = square(0, 0);
    for (int index : {-1, 4}) {
        const long before = engine::assertionCount();
        b.setVertex(index, 50, 50);
        EXPECT_EQ(engine::assertionCount(), before + 1);
        EXPECT_NE(engine::lastAssertion().find("The index must be from 0 to 3"), std::string::npos);
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_LE(b.getVertex(i).x, 1.0f);
        EXPECT_LE(b.getVertex(i).y, 1.0f);
    }
}

TEST(SteeringBehaviors, PushSequences) {
    struct Case {
        const char* name;
        engine::Point heading;
        float distance;
        float rate;
        float dt;
        std::vector<float> steps;  // expected x displacement per call, the last one 0
    };
    const Case cases[] = {
        {"forward", {1, 0}, 100, 400, 0.1f, {40, 40, 20, 0, 0}},
        {"backward", {1, 0}, -30, -300, 0.05f, {-15, -15, 0}},
        {"facing left", {-1, 0}, 50, 1000, 0.02f, {-20, -20, -10, 0}},
        {"none", {1, 0}, 0, 400, 0.1f, {0}},
    };
    for (const Case& c : cases) {
        SteeringAgent actor;
        actor.heading = c.heading;
        actor.pushDistance = c.distance;
        actor.pushRate = c.rate;
        SteeringBehaviors steering(&actor);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const engine::Point force = steering.calculate(c.dt);
            EXPECT_NEAR(force.x, c.steps[i], 1e-4f) << c.name << " step " << i;
            EXPECT_EQ(force.y, 0.0f) << c.name;
            EXPECT_EQ(steering.steeringForce(), force);
        }
        EXPECT_NEAR(actor.pushDistance, 0.0f, 1e-4f) << c.name;
    }
}

}  // namespace
