/*
 * Checks single behaviour leaves of an enemy with no tree around them. enemyAt makes an enemy and
 * resets the shared in_ and out_ records, so it has to come before a test edits in_. tick then
 * wraps both records for one call of the leaf, and the assertions read the returned status and
 * what the leaf left in out_. Nothing empties out_.events between ticks, so a test clears it by
 * hand before it looks for a new request.
 */
#include <string>

#include "Classes/AI/BevTreeNodeCatch.h"
#include "Classes/AI/BevTreeNodeEnemyAttack.h"
#include "Classes/AI/BevTreeNodeEnemyBeAttack.h"
#include "Classes/AI/BevTreeNodeFace.h"
#include "Classes/AI/BevTreeNodeLeave.h"
#include "Classes/AI/EnemyBevTreeNodeIdle.h"
#include "Classes/GameObject/MovementName.h"
#include "actors/ActorWorld.h"
#include "actors/EditableEnemy.h"

namespace {

using engine::Point;

// Drives one enemy leaf by hand: the test fills the enemy's input record, the leaf writes its output record.
class EnemyLeavesTest : public ActorWorld {
  protected:
    // out_ is a member of the fixture and is destroyed after TearDown has returned, so its events
    // would still be alive during the base class's check.
    void TearDown() override {
        out_.events.clear();  // before the leak check
        ActorWorld::TearDown();
    }
    EnemyBase* enemyAt(int index, Point at) {
        EnemyBase* enemy = makeEnemy(index, 1, at);
        in_ = BTNodeInputData{};
        in_.actor = enemy;
        in_.position = at;
        // The target starts on the enemy's own place; a test that needs a direction or a distance
        // sets its own target afterwards.
        in_.targetPosition = at;
        in_.deltaTime = kFrame;
        in_.moveSpeed = 3.0f;
        in_.attackDistance = 120;
        // A snapshot: when the enemy changes state later, the test has to write the new state into
        // in_ itself.
        in_.bodyState = enemy->getBodyState();
        // Facing is not reset here and carries over from the tick before.
        out_.events.clear();
        out_.position = {};
        return enemy;
    }
    BevRunningStatus tick(YvBevTreeNode& leaf) {
        const YvBevTreeAnyData in(&in_);
        YvBevTreeAnyData out(&out_);
        return leaf.tick(in, out);
    }
    // The body state and movement of the only request written, or "" without one.
    [[nodiscard]] std::string request() const {
        // Two requests in one tick come back as "several", so a doubled request fails the
        // comparison instead of hiding behind the first.
        if (out_.events.size() != 1)
            return out_.events.empty() ? "" : "several";
        // The cast gives null for another kind of argument, which shows as "?" in the failure
        // text.
        auto* name = dynamic_cast<MovementName*>(out_.events[0]->getEventArg());
        return std::to_string(out_.events[0]->getEventBodyState()) + " " + (name ? name->getName() : "?");
    }

    BTNodeInputData in_;
    BTNodeOutputData out_;
};

// The push points away from the target and is cut off at 0 and at the map width: 10 - 30 would be
// -20, so the enemy moves just 10 to the left; 1275 + 30 would be 1305, so it moves 5 to the
// right.
TEST_F(EnemyLeavesTest, KnockBackStopsAtTheMapEdges) {
    const struct {
        const char* what;
        float x, targetX, repel, mapWidth, moved;
    } cases[] = {
        {"away from a target on the right", 300.0f, 500.0f, 30.0f, 1280.0f, -30.0f},
        {"away from a target on the left", 300.0f, 100.0f, 30.0f, 1280.0f, 30.0f},
        {"stops at x = 0", 10.0f, 500.0f, 30.0f, 1280.0f, -10.0f},
        {"stops at the right edge", 1275.0f, 900.0f, 30.0f, 1280.0f, 5.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyBase* enemy = enemyAt(0, {c.x, 128.0f});
        in_.targetPosition = {c.targetX, 128.0f};
        // The leaf takes the push distance from hurtTime: 30 here moves the enemy by 30 units.
        in_.hurtTime = c.repel;
        in_.mapMoveWidth = c.mapWidth;
        // Set to a non-zero value first, so that a leaf which leaves the position untouched fails
        // the check below.
        out_.position = {42.0f, 42.0f};
        BevTreeNodeEnemyBeAttack leaf(nullptr);
        EXPECT_EQ(tick(leaf), BevRunningExecuting);
        EXPECT_EQ(out_.position, (Point{0.0f, 0.0f})) << "no position request while hit";
        // The leaf is not ticked in these frames: the push it started plays out on the enemy
        // itself, not through out_.position.
        for (int i = 0; i < 6; ++i)
            frame();
        EXPECT_NEAR(enemy->position().x, c.x + c.moved, 0.01f);
        EXPECT_EQ(tick(leaf), BevRunningExecuting) << "never finishes on its own";
        enemy->removeFromParent();
    }
}

TEST_F(EnemyLeavesTest, ChaseRequestsRunFirstThenStepsToTheTarget) {
    EnemyBase* enemy = enemyAt(0, {300.0f, 128.0f});
    in_.targetPosition = {600.0f, 128.0f};
    BevTreeNodeCatch leaf(nullptr);
    EXPECT_EQ(tick(leaf), BevRunningExecuting);
    EXPECT_EQ(request(), "6 run");
    EXPECT_EQ(out_.position, (Point{0.0f, 0.0f})) << "no step in the first tick";
    EXPECT_FLOAT_EQ(leaf.elapsedSeconds(), kFrame) << "whose time still counts";
    EXPECT_GE(leaf.chaseSeconds(), 2.0f);  // the record's range {2,4}
    EXPECT_LT(leaf.chaseSeconds(), 4.0f);

    // The test stands in for the enemy here: it drops the request, starts the run and copies the
    // new state into the input.
    out_.events.clear();
    enemy->runAnimate();
    in_.bodyState = GameEnum::Run;
    EXPECT_EQ(tick(leaf), BevRunningExecuting);
    // The speed counts per tick and is not scaled by deltaTime: 300 + 3 = 303.
    EXPECT_EQ(out_.position, (Point{303.0f, 128.0f}));
    EXPECT_EQ(out_.facing, (Point{1.0f, 0.0f}));
    EXPECT_TRUE(out_.events.empty());

    in_.position = {481.0f, 128.0f};  // 119 from the target: within attack distance
    EXPECT_EQ(tick(leaf), BevRunningFinish);

    in_.position = {300.0f, 128.0f};
    // The drawn chase time is below 4 s, so one tick of 5 s exceeds it whatever was drawn.
    in_.deltaTime = 5.0f;  // past any chase time
    EXPECT_EQ(tick(leaf), BevRunningFinish) << "entered afresh and over in its first tick";
}

// The target is 100 away, inside the fire distance of 200, so the leaf steps from 300 to 297; at
// 199 the distance is 201 and it finishes.
TEST_F(EnemyLeavesTest, LeaveBacksAwayUntilOutsideTheFireDistance) {
    enemyAt(0, {300.0f, 128.0f});
    in_.targetPosition = {400.0f, 128.0f};
    in_.fireDistance = 200;
    in_.bodyState = GameEnum::Run;
    BevTreeNodeLeave leaf(nullptr);
    EXPECT_EQ(tick(leaf), BevRunningExecuting);
    EXPECT_EQ(out_.position, (Point{297.0f, 128.0f}));
    EXPECT_EQ(out_.facing, (Point{-1.0f, 0.0f}));
    in_.position = {199.0f, 128.0f};
    EXPECT_EQ(tick(leaf), BevRunningFinish);

    // The input still has the enemy at 199 and the target at 400, so facing turns to +1, the
    // opposite of the direction used for backing away.
    BevTreeNodeFace face(nullptr);
    EXPECT_EQ(tick(face), BevRunningFinish);
    EXPECT_EQ(out_.facing, (Point{1.0f, 0.0f}));
}

TEST_F(EnemyLeavesTest, AttackUsesTheSpecialOnlyWhenDueAndFinishesWithItsMovement) {
    for (const int index : {0, 3}) {  // enemy 0 has no special attack, enemy 3 has one
        SCOPED_TRACE(index);
        EnemyBase* enemy = enemyAt(index, {300.0f, 128.0f});
        BevTreeNodeEnemyAttack leaf(nullptr);
        EXPECT_EQ(tick(leaf), BevRunningExecuting);
        EXPECT_EQ(request(), "7 attack_1") << "no special before its delay";
        EXPECT_GE(leaf.specialDelaySeconds(), 2.0f);
        EXPECT_LT(leaf.specialDelaySeconds(), 5.0f);
        // Carries out the request in place of the enemy, so that the next tick finds the blow
        // playing.
        enemy->changeState(GameEnum::Attack, "attack_1");
        out_.events.clear();
        EXPECT_EQ(tick(leaf), BevRunningExecuting) << "waits for the blow";
        enemy->playAnimate("idle");  // replacing the blow finishes it
        EXPECT_EQ(tick(leaf), BevRunningFinish);

        // The delay is below 5 s, so this tick makes a special due. The events were cleared above,
        // so request() sees what this new entry wrote.
        in_.deltaTime = 5.0f;  // the time since the last special keeps counting across entries
        tick(leaf);
        EXPECT_EQ(request(), index == 0 ? "7 attack_1" : "8 skill_1");
        enemy->removeFromParent();
    }
}

// A step past an end is shortened, not refused: 2 - 3 gives 0 and 1279 + 3 gives 1280, both still
// executing. The leaf finishes once it starts a tick at the end.
TEST_F(EnemyLeavesTest, BackingAwayStopsAtTheEndsOfTheMap) {
    const struct {
        const char* what;
        float x, targetX, mapWidth, placed;
        BevRunningStatus status;
    } cases[] = {
        {"a last step onto the left end", 2.0f, 100.0f, 1280.0f, 0.0f, BevRunningExecuting},
        {"at the left end: nowhere to go", 0.0f, 100.0f, 1280.0f, 0.0f, BevRunningFinish},
        {"a last step onto the right end", 1279.0f, 1200.0f, 1280.0f, 1280.0f, BevRunningExecuting},
        {"at the right end: nowhere to go", 1280.0f, 1200.0f, 1280.0f, 1280.0f, BevRunningFinish},
        {"inside the map: a whole step", 600.0f, 700.0f, 1280.0f, 597.0f, BevRunningExecuting},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyBase* enemy = enemyAt(0, {c.x, 128.0f});
        in_.targetPosition = {c.targetX, 128.0f};
        // More than the distance in any case of the table, so a finish can only come from the
        // map's end.
        in_.fireDistance = 300;
        in_.mapMoveWidth = c.mapWidth;
        in_.bodyState = GameEnum::Run;
        BevTreeNodeLeave leaf(nullptr);
        EXPECT_EQ(tick(leaf), c.status);
        // out_.position was reset to zero, so 1280 in the finishing case shows that the leaf
        // writes its place in that tick too.
        EXPECT_FLOAT_EQ(out_.position.x, c.placed);
        enemy->removeFromParent();
    }
}

TEST_F(EnemyLeavesTest, IdleWaitsItsTimeAlsoWithoutAnIdleMovement) {
    EnemyModelBLL* enemies = EnemyModelBLL::create(GameDatabase::path());
    // A copy, so that the changed level stays out of the record the lookup returned.
    EnemyModel record = *enemies->getEnemy(0);
    record.level = 1;
    EditableEnemy* plain = EditableEnemy::create();
    plain->loadData(&record);
    plain->dropMovement(&ActionFileModel::idleMove);
    // This enemy is never added to the scene, so the test holds it itself.
    engine::Retained<EnemyBase> keep(plain);
    in_ = BTNodeInputData{};
    in_.actor = plain;
    // 0.125 is exact in binary, so eight ticks add up to 1 s without rounding, and the ninth
    // finishes.
    in_.deltaTime = 0.125f;
    EnemyBevTreeNodeIdle idle(nullptr);
    int ticks = 0;
    while (tick(idle) == BevRunningExecuting && ticks < 100)
        ++ticks;
    EXPECT_EQ(ticks, 8) << "1 s of 0.125 s ticks, then finished";
    EXPECT_TRUE(out_.events.empty()) << "no request for a movement that is not there";

    // With its movement, it asks for Idle and counts down meanwhile; the waits drawn from the record's
    // ranges (enemy 0: before an attack {0.2,0.6}, after {0.8,1.5}) stay within them.
    EnemyBase* enemy = enemyAt(0, {300.0f, 128.0f});
    EnemyBevTreeNodeIdleAttackBefore before(nullptr);
    EXPECT_EQ(tick(before), BevRunningExecuting);
    EXPECT_EQ(request(), "3 idle");
    // The first tick already counts down one frame, so both bounds are shifted by kFrame.
    EXPECT_GE(before.waitingTime(), 0.2f - kFrame);
    EXPECT_LT(before.waitingTime(), 0.6f - kFrame);
    EnemyBevTreeNodeIdleAttackAfter after(nullptr);
    tick(after);
    EXPECT_GE(after.waitingTime(), 0.8f - kFrame);
    EXPECT_LT(after.waitingTime(), 1.5f - kFrame);
    enemy->removeFromParent();
}

}  // namespace
