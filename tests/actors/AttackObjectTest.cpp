/*
 * Checks hit volumes and the projectiles built on them: the corners of their boxes, what a clone
 * carries over, who keeps the attacker alive and how a projectile flies to its target. A flight is
 * prepared in a fixed order, start position first and target second, because the flight time is
 * derived from the distance between them. The tests then call update themselves instead of running
 * scene frames, mostly with steps such as 0.125 s that floats hold exactly, so positions can be
 * compared precisely. Arrival is reported through a callback, which has to be set beforehand.
 */
#include <cmath>

#include "ActorWorld.h"
#include "Classes/GameObject/AttackObject.h"
#include "Classes/GameObject/BulletObject.h"
#include "engine/scene/Sprite.h"

namespace {

using engine::Point;
using engine::Rect;
using engine::Retained;

using AttackObjectTest = ActorWorld;

// Corners run from the minimum x and y along x first, then up and back. The array reference makes
// the compiler insist on room for exactly four points.
void expectCorners(YvOBB* box, const Point (&corners)[4]) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(box->getVertex(i).x, corners[i].x) << "corner " << i;
        EXPECT_FLOAT_EQ(box->getVertex(i).y, corners[i].y) << "corner " << i;
    }
}

TEST_F(AttackObjectTest, BoxOfAnAttackRange) {
    AttackObject* attack = AttackObject::create();
    attack->setAttRange(Rect{100, 50, 80, 100});
    expectCorners(attack->getOBB(), {{100, 50}, {180, 50}, {180, 150}, {100, 150}});
}

TEST_F(AttackObjectTest, ClonesKeepTheAttackerAliveWhileEitherHoldsIt) {
    Retained<GameBaseObject> attacker(GameBaseObject::create());
    Retained<BulletObject> bullet(BulletObject::create());
    bullet->setAttackObject(attacker.get());
    bullet->setIsHitDown(true);
    bullet->setAttRange(Rect{1, 2, 3, 4});
    bullet->setAttack(77);
    bullet->setRepelPower(12.5f);
    Retained<AttackObject> copy(bullet->clone());
    // Without this frame the pool's pending references would still be counted, and the reference
    // and object counts below would be too high.
    frame();  // the pool lets go of every creator reference

    EXPECT_EQ(dynamic_cast<BulletObject*>(copy.get()), nullptr)
        << "a projectile clones into a plain hit volume";
    EXPECT_EQ(copy->getAttackObject(), attacker.get());
    EXPECT_TRUE(copy->getIsHitDown());
    EXPECT_EQ(copy->getAttRange(), (Rect{1, 2, 3, 4}));
    EXPECT_EQ(copy->getAttack(), 77);
    EXPECT_FLOAT_EQ(copy->getRepelPower(), 12.5f);

    // The baseline still includes the attacker, the projectile and the clone, which go one after
    // the other below.
    const std::int64_t live = engine::RefCounted::liveObjects();
    // A plain pointer lets the test watch the attacker without adding a reference of its own.
    GameBaseObject* raw = attacker.get();
    attacker.reset();
    EXPECT_EQ(raw->referenceCount(), 2u) << "held by the projectile and its clone";
    bullet.reset();
    EXPECT_EQ(engine::RefCounted::liveObjects(), live - 1) << "the projectile went, the attacker stays";
    EXPECT_EQ(copy->getAttackObject(), raw);
    // Two objects go here, the clone and with it the attacker, which makes three together with the
    // projectile.
    copy.reset();
    EXPECT_EQ(engine::RefCounted::liveObjects(), live - 3) << "the last holder let go of the attacker";
}

TEST_F(AttackObjectTest, ProjectileArrivesAfterDistanceOverSpeed) {
    BulletObject* bullet = BulletObject::create();
    scene_->addChild(bullet);
    int calls = 0;
    bullet->setCallback([&](engine::RefCounted* which) {
        EXPECT_EQ(which, bullet);
        ++calls;
    });
    bullet->setPosition(100.0f, 300.0f);
    bullet->setTargetPos({850.0f, 300.0f}, 1500.0f);  // 750 points at 1500 points per second: 0.5 s
    EXPECT_FLOAT_EQ(bullet->getFlightTime(), 0.5f);
    // Each step covers 0.125 * 1500 = 187.5 points, and three of them add up to 0.375 s, still
    // short of the 0.5 s flight.
    for (int i = 1; i <= 3; ++i) {
        bullet->update(0.125f);
        EXPECT_FALSE(bullet->getIsDone()) << "update " << i;
        EXPECT_FLOAT_EQ(bullet->position().x, 100.0f + 187.5f * static_cast<float>(i));
    }
    bullet->update(0.125f);
    EXPECT_TRUE(bullet->getIsDone());
    EXPECT_EQ(bullet->position(), (Point{850.0f, 300.0f}));
    // A finished projectile must neither move on nor call back again, so calls stays at 1.
    bullet->update(0.125f);  // nothing after the end
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bullet->position(), (Point{850.0f, 300.0f}));
}

TEST_F(AttackObjectTest, OutsideDisplacementCarriesOverTheStraightPath) {
    BulletObject* bullet = BulletObject::create();
    // Empty but needed, since arriving without a callback raises an assertion.
    bullet->setCallback([](engine::RefCounted*) {});
    bullet->setPosition(0.0f, 0.0f);
    // 400 points at 800 per second take 0.5 s, so an update of 0.125 s adds 100 points.
    bullet->setTargetPos({400.0f, 0.0f}, 800.0f);
    bullet->update(0.125f);
    bullet->setPosition(bullet->position() + Point{0.0f, 40.0f});  // an action lifts it
    bullet->update(0.125f);
    EXPECT_EQ(bullet->position(), (Point{200.0f, 40.0f}));
    bullet->setPosition(bullet->position() + Point{-10.0f, 0.0f});
    // The remaining half of the flight adds 200 points to the current (190, 40), giving (390, 40).
    // The end is not snapped to the target, so the outside displacement survives arrival.
    bullet->update(0.25f);
    EXPECT_TRUE(bullet->getIsDone());
    EXPECT_EQ(bullet->position(), (Point{390.0f, 40.0f}));
}

TEST_F(AttackObjectTest, FlightOfNoLengthEndsAtItsTargetOnTheFirstUpdate) {
    struct Case {
        const char* what;
        Point target;
        float speed;
    };
    // Both cases would give a useless flight time: no distance makes it 0, no speed makes it a
    // division by zero. Either way the projectile has to land on its target in one update, with
    // one callback and no NaN in its position.
    const Case cases[] = {{"target = start", {50, 60}, 900.0f}, {"no speed", {500, 60}, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BulletObject* bullet = BulletObject::create();
        int calls = 0;
        bullet->setCallback([&](engine::RefCounted*) { ++calls; });
        bullet->setPosition(50.0f, 60.0f);
        bullet->setTargetPos(c.target, c.speed);
        bullet->update(1.0f / 60.0f);
        EXPECT_TRUE(bullet->getIsDone());
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(std::isnan(bullet->position().x) || std::isnan(bullet->position().y));
        EXPECT_EQ(bullet->position(), c.target);
    }
}

// isAttack is more than a query: the first call for a target returns true and remembers it, so
// asking twice uses up the hit.
TEST_F(AttackObjectTest, EachTargetIsStruckOnce) {
    BulletObject* bullet = BulletObject::create();
    GameBaseObject* a = GameBaseObject::create();
    GameBaseObject* b = GameBaseObject::create();
    EXPECT_TRUE(bullet->isAttack(a));
    EXPECT_FALSE(bullet->isAttack(a));
    EXPECT_TRUE(bullet->isAttack(b));
    EXPECT_FALSE(bullet->isAttack(b));
    // Asking for a again after b shows that all struck targets are remembered, not just the
    // latest.
    EXPECT_FALSE(bullet->isAttack(a));
}

TEST_F(AttackObjectTest, ProjectileWithoutCallbackReportsAndGoesOn) {
    BulletObject* bullet = BulletObject::create();
    bullet->setPosition(0.0f, 0.0f);
    bullet->setTargetPos({10.0f, 0.0f}, 100.0f);
    const long before = engine::assertionCount();
    // The flight takes 0.1 s, so this one update passes its end. The missing callback is counted
    // as an assertion and execution continues.
    bullet->update(1.0f);
    EXPECT_TRUE(bullet->getIsDone());
    EXPECT_EQ(engine::assertionCount() - before, 1);
    EXPECT_EQ(engine::lastAssertion(), "callback not null");
}

TEST_F(AttackObjectTest, ProjectileBoxIsItsSpritesBoundsAroundItsPosition) {
    BulletObject* bullet = BulletObject::create();
    bullet->setPosition(300.0f, 200.0f);
    expectCorners(bullet->getOBB(), {{300, 200}, {300, 200}, {300, 200}, {300, 200}});  // no sprite yet
    engine::Sprite* sprite = engine::Sprite::create();
    sprite->setContentSize({40.0f, 10.0f});
    sprite->setScale(2.0f);
    bullet->setSprite(sprite);
    EXPECT_EQ(sprite->parent(), bullet);
    // 40 by 10 at scale 2 is 80 by 20, centred on (300, 200): x from 260 to 340, y from 190 to
    // 210.
    expectCorners(bullet->getOBB(), {{260, 190}, {340, 190}, {340, 210}, {260, 210}});
    sprite->setRotation(90.0f);  // the bounding box turns with it
    // After a quarter turn the box is 20 wide and 80 high, so its left edge is at 290 and its top
    // at 240. The tolerance absorbs the rounding of the rotation.
    YvOBB* box = bullet->getOBB();
    EXPECT_NEAR(box->getVertex(0).x, 290.0f, 1e-3f);
    EXPECT_NEAR(box->getVertex(2).y, 240.0f, 1e-3f);
}

}  // namespace
