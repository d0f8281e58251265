/*
 * Checks the conditions that gate behaviour tree nodes by evaluating a bare node which carries
 * just the condition under test. Each condition reads its facts from a BTNodeInputData, wrapped in
 * a YvBevTreeAnyData, so a test fills in that data and compares the node's answer with the
 * expected one. Button conditions go one step further and read the IUIControl that the data points
 * to, whose presses stay latched until they are cleared.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Classes/AI/BTConditionCurrState.h"
#include "Classes/AI/BTConditionFollowHero.h"
#include "Classes/AI/BTConditionIsAttackDist.h"
#include "Classes/AI/BTConditionIsBeAttack.h"
#include "Classes/AI/BTConditionIsCatchEnemy.h"
#include "Classes/AI/BTConditionIsMinAttackDist.h"
#include "Classes/AI/BTConditionPlayerControl.h"
#include "Classes/AI/BTConditionPlayerControlAtt.h"
#include "Classes/AI/BTConditionPlayerControlMove.h"
#include "Classes/AI/BTConditionPlayerControlSkill.h"
#include "Classes/AI/YvBevTreeNode.h"
#include "Classes/GameBLL/IUIControl.h"
#include "Classes/GameObject/BTNodeInputData.h"

namespace {

// Every condition, made through its attaching create on a node of its own.
struct Conditions {
    YvBevTreeNode control{nullptr}, move{nullptr}, attack{nullptr}, skill{nullptr}, hit{nullptr},
        state{nullptr}, reach{nullptr}, fire{nullptr}, follow{nullptr}, catching{nullptr};
    // The returned conditions can be dropped, because create() stores each one on its node and the
    // tests ask the node.
    Conditions() {
        BTConditionPlayerControl::create(&control);
        BTConditionPlayerControlMove::create(&move);
        BTConditionPlayerControlAtt::create(&attack);
        BTConditionPlayerControlSkill::create(&skill);
        BTConditionIsBeAttack::create(&hit);
        BTConditionCurrState::create(&state, GameEnum::Run);
        BTConditionIsAttackDist::create(&reach);
        BTConditionIsMinAttackDist::create(&fire);
        BTConditionFollowHero::create(&follow);
        BTConditionIsCatchEnemy::create(&catching);
    }
};

TEST(BevConditionsTest, EachConditionAgainstItsBoundaries) {
    Conditions c;
    IUIControl buttons;
    struct Case {
        const char* what;
        std::function<void(BTNodeInputData&)> setUp;
        YvBevTreeNode* node;
        bool expected;
    };
    // Puts the three positions on one horizontal line, so a distance is simply the difference of
    // the x values. The returned function captures by value because it is called after at() has
    // returned and its parameters are gone.
    const auto at = [](float x, float targetX, float leaderX) {
        return [=](BTNodeInputData& in) {
            in.position = {x, 100.0f};
            in.targetPosition = {targetX, 100.0f};
            in.leaderPosition = {leaderX, 100.0f};
            in.attackDistance = 150;
        };
    };
    // The limits are exclusive. Reach 150: 249 - 100 = 149 passes, 150 does not. Leader: 301 away
    // starts following, 300 does not. Catching: 449 passes, 450 does not. A target at the hero's
    // own position stands for no target, and a target at the leader's position is not caught
    // either.
    const Case cases[] = {
        {"no button set: not the player's hero", [](BTNodeInputData&) {}, &c.control, false},
        {"button set: the player's hero", [&](BTNodeInputData& in) { in.control = &buttons; }, &c.control,
         true},
        {"move without a button set", [](BTNodeInputData&) {}, &c.move, false},
        {"attack without a button set", [](BTNodeInputData&) {}, &c.attack, false},
        {"skill without a button set", [](BTNodeInputData&) {}, &c.skill, false},
        {"hurt", [](BTNodeInputData& in) { in.bodyState = GameEnum::Hurt; }, &c.hit, true},
        {"knocked down", [](BTNodeInputData& in) { in.bodyState = GameEnum::KnockedDown; }, &c.hit, true},
        {"attacking is no hit", [](BTNodeInputData& in) { in.bodyState = GameEnum::Attack; }, &c.hit, false},
        {"awaited state", [](BTNodeInputData& in) { in.bodyState = GameEnum::Run; }, &c.state, true},
        {"other state", [](BTNodeInputData& in) { in.bodyState = GameEnum::Idle; }, &c.state, false},
        {"target just in reach", at(100.0f, 249.0f, 100.0f), &c.reach, true},
        {"target exactly at reach", at(100.0f, 250.0f, 100.0f), &c.reach, false},
        {"no target: own position", at(100.0f, 100.0f, 100.0f), &c.reach, false},
        {"no fire distance", at(100.0f, 110.0f, 100.0f), &c.fire, false},
        {"inside the fire distance",
         [&](BTNodeInputData& in) {
             // Fills in the positions first and then adds the fire distance, which at() leaves at
             // its default. The target is 200 away: beyond the reach of 150 but inside the 300.
             at(100.0f, 300.0f, 100.0f)(in);
             in.fireDistance = 300;
         },
         &c.fire, true},
        {"leader 301 away", at(100.0f, 100.0f, 401.0f), &c.follow, true},
        {"leader exactly 300 away", at(100.0f, 100.0f, 400.0f), &c.follow, false},
        {"target 449 away", at(100.0f, 549.0f, 100.0f), &c.catching, true},
        {"target 450 away", at(100.0f, 550.0f, 100.0f), &c.catching, false},
        {"target is the leader", at(100.0f, 300.0f, 300.0f), &c.catching, false},
        {"no target", at(100.0f, 100.0f, 900.0f), &c.catching, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // New input for each case, so a state or button set from the case before cannot leak in.
        BTNodeInputData in;
        k.setUp(in);
        // These nodes have no children and no logic of their own, so evaluate() gives the
        // condition's answer.
        EXPECT_EQ(k.node->evaluate(YvBevTreeAnyData(&in)), k.expected);
    }
}

TEST(BevConditionsTest, ButtonConditionsReadTheButtonSet) {
    Conditions c;
    IUIControl buttons;
    BTNodeInputData in;
    in.control = &buttons;
    // Wraps the address once for the whole test. Later presses are still seen, because the
    // conditions follow the pointer to the same button set.
    const YvBevTreeAnyData data(&in);
    // Each listed button satisfies exactly one of the three conditions: 1 attacks, 2 and 5 use a
    // skill, 6 and 7 move.
    const struct {
        int button;
        bool move, attack, skill;
    } cases[] = {
        {1, false, true, false}, {2, false, false, true}, {5, false, false, true},
        {6, true, false, false}, {7, true, false, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.button);
        buttons.pressButton(k.button);
        EXPECT_EQ(c.move.evaluate(data), k.move);
        EXPECT_EQ(c.attack.evaluate(data), k.attack);
        EXPECT_EQ(c.skill.evaluate(data), k.skill);
        // Let go before any read: it still counts until the reader has seen it once.
        buttons.cancelButton(k.button);
        EXPECT_EQ(c.move.evaluate(data), k.move);
        EXPECT_EQ(c.attack.evaluate(data), k.attack);
        // Without this the released button would stay latched into the next case: attack from
        // button 1 would still be true when button 2 is tried.
        buttons.clearLatchedButtons();
        EXPECT_FALSE(c.move.evaluate(data) || c.attack.evaluate(data) || c.skill.evaluate(data));
    }
}

TEST(BevConditionsTest, CreateWithoutANodeLeavesNothingBehind) {
    // With no node to hold the condition, create() returns null instead of an object that nobody
    // owns.
    EXPECT_EQ(BTConditionPlayerControl::create(nullptr), nullptr);
    EXPECT_EQ(BTConditionCurrState::create(nullptr, GameEnum::Idle), nullptr);
    YvBevTreeNode node(nullptr);
    // The node owns the condition; the returned pointer is for looking only and must not be
    // deleted here.
    BTConditionCurrState* made = BTConditionCurrState::create(&node, GameEnum::Idle);
    EXPECT_EQ(node.getNodePrecondition(), made);
    EXPECT_EQ(made->getState(), GameEnum::Idle);
    EXPECT_EQ(BTConditionCurrState().getState(), 0) << "awaits no state until told";
}

}  // namespace
