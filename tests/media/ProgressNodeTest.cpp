/*
 * Checks the shapes that progress nodes build for bars and radial sweeps, and that a progress
 * action moves the percentage as frames pass. The geometry test runs a table of settings through
 * one loop and reduces each triangle list to a covered area and a bounding box, both in fractions
 * of the picture, so a row can state its result in five numbers. The action test plays a scene on
 * the process-wide runner in fixed steps and reads the percentage half way and after the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/actions/Progress.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/scene/ProgressNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using engine::Point;
using engine::ProgressNode;

struct Shape {
    float area;  // covered fraction of the picture
    float minX, minY, maxX, maxY;
};

Shape measure(const ProgressNode& node) {
    // The box starts inside out, so the first corner within 0..1 replaces all four sides.
    Shape s{0, 1, 1, 0, 0};
    const auto& t = node.triangles();
    // Without this, an empty list would give back the inside-out box.
    if (t.empty())
        return {0, 0, 0, 0, 0};
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        Point a = t[i].fraction, b = t[i + 1].fraction, c = t[i + 2].fraction;
        // Half the cross product of two edges is the area, and fabs makes the winding irrelevant.
        // The corners (0,0), (0.5,0), (0.5,1) give 0.25, so two such triangles make the 0.5 of a
        // half-filled bar. Overlapping triangles count twice and show up as too much area.
        s.area += std::fabs((b - a).cross(c - a)) * 0.5f;
    }
    for (const auto& c : t) {
        s.minX = std::min(s.minX, c.fraction.x);
        s.minY = std::min(s.minY, c.fraction.y);
        s.maxX = std::max(s.maxX, c.fraction.x);
        s.maxY = std::max(s.maxY, c.fraction.y);
    }
    return s;
}

struct Case {
    const char* what;
    ProgressNode::Type type;
    Point midpoint;
    Point rate;
    float percent;
    Shape expected;
};

TEST(ProgressNode, GeometryAtZeroHalfAndFullForEachType) {
    using T = ProgressNode::Type;
    // Fractions have y pointing up: "radial 25" fills the upper right quarter, 0.5 to 1 on both
    // axes. "From the middle 50" spreads half the width evenly around x = 0.5, hence 0.25 to 0.75.
    const Case cases[] = {
        {"left to right 0", T::Bar, {0, 0}, {1, 0}, 0, {0, 0, 0, 0, 0}},
        {"left to right 50", T::Bar, {0, 0}, {1, 0}, 50, {0.5f, 0, 0, 0.5f, 1}},
        {"left to right 100", T::Bar, {0, 0}, {1, 0}, 100, {1, 0, 0, 1, 1}},
        {"right to left 50", T::Bar, {1, 0}, {1, 0}, 50, {0.5f, 0.5f, 0, 1, 1}},
        {"right to left 100", T::Bar, {1, 0}, {1, 0}, 100, {1, 0, 0, 1, 1}},
        {"bottom to top 50", T::Bar, {0, 0}, {0, 1}, 50, {0.5f, 0, 0, 1, 0.5f}},
        {"top to bottom 50", T::Bar, {0, 1}, {0, 1}, 50, {0.5f, 0, 0.5f, 1, 1}},
        {"from the middle 50", T::Bar, {0.5f, 0.5f}, {1, 0}, 50, {0.5f, 0.25f, 0, 0.75f, 1}},
        {"radial 0", T::Radial, {0.5f, 0.5f}, {1, 1}, 0, {0, 0, 0, 0, 0}},
        {"radial 25", T::Radial, {0.5f, 0.5f}, {1, 1}, 25, {0.25f, 0.5f, 0.5f, 1, 1}},
        {"radial 50", T::Radial, {0.5f, 0.5f}, {1, 1}, 50, {0.5f, 0.5f, 0, 1, 1}},
        {"radial 100", T::Radial, {0.5f, 0.5f}, {1, 1}, 100, {1, 0, 0, 1, 1}},
        {"radial clamps above 100", T::Radial, {0.5f, 0.5f}, {1, 1}, 250, {1, 0, 0, 1, 1}},
        {"bar clamps below 0", T::Bar, {0, 0}, {1, 0}, -20, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        ProgressNode* node = ProgressNode::create(engine::Sprite::create(), c.type);
        ASSERT_NE(node, nullptr);
        node->setMidpoint(c.midpoint);
        if (c.type == T::Bar)
            node->setBarChangeRate(c.rate);
        node->setPercentage(c.percent);
        EXPECT_GE(node->percentage(), 0.0f) << c.what;
        EXPECT_LE(node->percentage(), 100.0f) << c.what;
        Shape s = measure(*node);
        EXPECT_NEAR(s.area, c.expected.area, 1e-4f) << c.what;
        // Nothing covered may mean no triangles or triangles without area, so the box is compared
        // only for visible shapes.
        if (c.expected.area > 0) {
            EXPECT_NEAR(s.minX, c.expected.minX, 1e-4f) << c.what;
            EXPECT_NEAR(s.minY, c.expected.minY, 1e-4f) << c.what;
            EXPECT_NEAR(s.maxX, c.expected.maxX, 1e-4f) << c.what;
            EXPECT_NEAR(s.maxY, c.expected.maxY, 1e-4f) << c.what;
        }
    }
    // Counter-clockwise, the first quarter is the upper left.
    ProgressNode* reverse = ProgressNode::create(engine::Sprite::create(), T::Radial);
    reverse->setReverseDirection(true);
    reverse->setPercentage(25);
    Shape s = measure(*reverse);
    // These two sides are enough to tell the quarters apart: the clockwise one reaches x = 1.
    EXPECT_NEAR(s.maxX, 0.5f, 1e-4f);
    EXPECT_NEAR(s.minY, 0.5f, 1e-4f);
    EXPECT_EQ(ProgressNode::create(nullptr), nullptr);
    engine::ReleasePool::instance().drain();
}

TEST(ProgressNode, ProgressActionsDriveThePercentage) {
    engine::SceneRunner& runner = engine::SceneRunner::instance();
    // The runner outlives each test, so a scene left over from an earlier one is ended first.
    runner.end();
    engine::Scene* scene = engine::Scene::create();
    runner.runWithScene(scene);
    ProgressNode* bar = ProgressNode::create(engine::Sprite::create());
    scene->addChild(bar);
    bar->runAction(engine::Progress::createFromTo(1.0f, 20.0f, 120.0f));
    for (int i = 0; i < 30; ++i)
        runner.runFrame(1.0f / 60.0f);
    // 30 frames are half of the one-second action: 20 + 0.5 * 100 = 70. One frame moves about
    // 1.67, so the tolerance of 0.5 catches a single frame too many or too few.
    EXPECT_NEAR(bar->percentage(), 70.0f, 0.5f);
    // 70 frames in total run well past the end, so rounding in the summed steps cannot leave the
    // action unfinished.
    for (int i = 0; i < 40; ++i)
        runner.runFrame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(bar->percentage(), 100.0f) << "clamped";
    runner.end();
}

}  // namespace
