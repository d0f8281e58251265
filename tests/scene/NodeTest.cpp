/*
 * Checks node geometry, child order, name lookup, lifecycle notifications and paused schedules
 * against fixed expected values. The geometry and ordering tests build loose trees that no scene
 * holds, so they drain the release pool at the end, after the last use of their raw pointers. The
 * other two drive the shared scene runner: they call end() first to drop what an earlier test
 * left, step it frame by frame, and call end() again when done.
 */
#include <gtest/gtest.h>

#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Node;
using engine::Point;

// The sine and cosine of 90 degrees aren't exact in float, so rotated results can miss whole
// numbers by a little.
constexpr float kTol = 1e-3f;

// Filled by position in the table below, so field order matters. Angles are in degrees, clockwise
// positive.
struct SpaceCase {
    const char* what;
    Point parentPos;
    float parentRotation;
    float parentScale;
    Point childPos;
    Point childAnchor;
    Point nodePoint;
    Point expectedWorld;
};

// Found by googletest through the argument's namespace; without it a failing case would be listed
// as raw bytes.
void PrintTo(const SpaceCase& c, std::ostream* os) {
    *os << c.what;
}

class NodeSpace : public testing::TestWithParam<SpaceCase> {};

TEST_P(NodeSpace, WorldAndNodeConversionsAgree) {
    const SpaceCase& c = GetParam();
    Node* parent = Node::create();
    parent->setPosition(c.parentPos);
    parent->setRotation(c.parentRotation);
    parent->setScale(c.parentScale);
    Node* child = Node::create();
    child->setContentSize({100, 50});
    child->setAnchorPoint(c.childAnchor);
    child->setPosition(c.childPos);
    parent->addChild(child);

    Point world = child->convertToWorldSpace(c.nodePoint);
    EXPECT_NEAR(world.x, c.expectedWorld.x, kTol) << c.what;
    EXPECT_NEAR(world.y, c.expectedWorld.y, kTol) << c.what;
    Point back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, c.nodePoint.x, kTol) << c.what;
    EXPECT_NEAR(back.y, c.nodePoint.y, kTol) << c.what;
    engine::ReleasePool::instance().drain();
}

// The plain offset gives 10+5+1 = 16 and 20+5+2 = 27. Scale 2 applies to the child's position and
// the point alike: (10+5)*2 = 30. In the last row (100, 50) is the anchor itself, so it lands on
// the child's position whatever the rotation and scale.
INSTANTIATE_TEST_SUITE_P(
    Table, NodeSpace,
    testing::Values(
        SpaceCase{"plain offset", {10, 20}, 0, 1, {5, 5}, {0, 0}, {1, 2}, {16, 27}},
        SpaceCase{"centre anchor", {0, 0}, 0, 1, {50, 25}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
        // Clockwise 90 degrees: +x of the parent points down in the world.
        SpaceCase{"parent rotated 90 clockwise", {100, 100}, 90, 1, {10, 0}, {0, 0}, {0, 0}, {100, 90}},
        SpaceCase{"parent scaled 2", {0, 0}, 0, 2, {10, 10}, {0, 0}, {5, 5}, {30, 30}},
        SpaceCase{"rotated and scaled with anchor", {0, 0}, -90, 2, {0, 0}, {1, 1}, {100, 50}, {0, 0}}));

// A 100 by 50 box turned 90 degrees about its centre (200, 100) is 50 by 100, so its corner is
// (200-25, 100-50) = (175, 50).
TEST(Node, BoundingBoxUnderRotationAndLayerPivot) {
    Node* n = Node::create();
    n->setContentSize({100, 50});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition({200, 100});
    n->setRotation(90);
    engine::Rect box = n->boundingBox();
    EXPECT_NEAR(box.minX(), 175, kTol);
    EXPECT_NEAR(box.minY(), 50, kTol);
    EXPECT_NEAR(box.size.width, 50, kTol);
    EXPECT_NEAR(box.size.height, 100, kTol);

    // A layer keeps its lower-left corner at its position when the anchor moves, and zooms around it.
    engine::Layer* layer = engine::Layer::create();
    layer->setPosition({0, 0});
    layer->setAnchorPoint({0.25f, 0.5f});
    EXPECT_NEAR(layer->convertToWorldSpace({0, 0}).x, 0, kTol);
    layer->setScale(2);
    // On a 1280 by 720 layer this anchor is (320, 360). It stays there at scale 2; scaling about
    // the corner would move it to (640, 720).
    Point pivot = layer->convertToWorldSpace(layer->anchorPointInPoints());
    EXPECT_NEAR(pivot.x, 320, kTol);
    EXPECT_NEAR(pivot.y, 360, kTol);
    engine::ReleasePool::instance().drain();
}

TEST(Node, ZOrderIsStableAndNamesAreFoundDeep) {
    Node* root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    root->addChild(a, 1, "a");
    root->addChild(b, 0, "b");
    root->addChild(c, 1, "c");
    Node* deep = Node::create();
    c->addChild(deep, 0, "deep");
    root->sortChildren();
    ASSERT_EQ(root->childCount(), 3u);
    // a and c share order 1, so they keep the order they were added in, behind b with 0.
    EXPECT_EQ(root->children()[0], b);
    EXPECT_EQ(root->children()[1], a);
    EXPECT_EQ(root->children()[2], c);
    EXPECT_EQ(root->findByName("deep"), deep);
    EXPECT_EQ(root->childByName("deep"), nullptr);
    EXPECT_EQ(root->findByName("missing"), nullptr);
    engine::ReleasePool::instance().drain();
}

// Logs each notification after the base class has handled it. The string isn't owned and must
// outlive the node.
class LifecycleNode : public Node {
  public:
    static LifecycleNode* create(std::string* log) {
        auto* n = new LifecycleNode(log);
        n->releaseLater();
        return n;
    }
    void onEnter() override {
        Node::onEnter();
        *log_ += "enter ";
    }
    void onEntranceComplete() override {
        Node::onEntranceComplete();
        *log_ += "done ";
    }
    void onExitStart() override {
        Node::onExitStart();
        *log_ += "exitstart ";
    }
    void onExit() override {
        Node::onExit();
        *log_ += "exit ";
    }

  private:
    explicit LifecycleNode(std::string* log) : log_(log) {}
    std::string* log_;
};

TEST(SceneRunner, ReplaceSwapsNextFrameNotifiesInOrderAndFreesEverything) {
    auto& runner = engine::SceneRunner::instance();
    runner.end();
    const auto baseline = engine::RefCounted::liveObjects();
    std::string log;
    {
        engine::Scene* first = engine::Scene::create();
        first->addChild(LifecycleNode::create(&log));
        runner.runWithScene(first);
        EXPECT_EQ(log, "enter done ");
        runner.runFrame(1.0f / 60);

        engine::Scene* second = engine::Scene::create();
        for (int i = 0; i < 50; ++i)
            second->addChild(Node::create());
        runner.replaceScene(second);
        EXPECT_EQ(runner.runningScene(), first);  // not before the next frame
        runner.runFrame(1.0f / 60);
        EXPECT_EQ(runner.runningScene(), second);
        EXPECT_EQ(log, "enter done exitstart exit ");
    }
    runner.end();
    // No drain comes before this check: once end() returns, nothing of either scene may be left.
    EXPECT_EQ(engine::RefCounted::liveObjects(), baseline);
}

TEST(Node, PauseIsAFlagAndStopsUpdates) {
    auto& runner = engine::SceneRunner::instance();
    runner.end();
    engine::Scene* scene = engine::Scene::create();
    Node* n = Node::create();
    scene->addChild(n);
    runner.runWithScene(scene);
    int calls = 0;
    n->schedule("count", [&](float) { ++calls; });
    runner.runFrame(0.016f);
    EXPECT_EQ(calls, 1);
    n->pause();
    n->pause();
    runner.runFrame(0.016f);
    EXPECT_EQ(calls, 1);
    // Paused twice, resumed once: with a pause counter the callback would still be silent in the
    // next frame.
    n->resume();
    runner.runFrame(0.016f);
    EXPECT_EQ(calls, 2);
    runner.end();
}

}  // namespace
