/*
 * Builds one behaviour tree that serves both the player's hero and the companion, and runs it once
 * per frame. Below the hit reaction, the player-control condition opens one of two branches and
 * its negation opens the other, so a hero can change hands without a rebuild. Leaves read the
 * input record and write to the output record, which the hero applies after the tick.
 */
#include "Classes/AI/HeroAI.h"

#include <new>

#include "Classes/AI/BTConditionCurrState.h"
#include "Classes/AI/BTConditionFollowHero.h"
#include "Classes/AI/BTConditionIsAttackDist.h"
#include "Classes/AI/BTConditionIsBeAttack.h"
#include "Classes/AI/BTConditionIsCatchEnemy.h"
#include "Classes/AI/BTConditionPlayerControl.h"
#include "Classes/AI/BTConditionPlayerControlAtt.h"
#include "Classes/AI/BTConditionPlayerControlMove.h"
#include "Classes/AI/BTConditionPlayerControlSkill.h"
#include "Classes/AI/BevTreeNodeAttack.h"
#include "Classes/AI/BevTreeNodeBeAttack.h"
#include "Classes/AI/BevTreeNodeFollow.h"
#include "Classes/AI/BevTreeNodeIdle.h"
#include "Classes/AI/BevTreeNodeMove.h"
#include "Classes/AI/BevTreeNodeMoveToTarget.h"
#include "Classes/AI/BevTreeNodeSkill.h"
#include "Classes/AI/HeroBevTreeNPCAttack.h"
#include "Classes/AI/YvBevTreeNodeFactory.h"
#include "Classes/AI/YvBevTreePreconditionIsTrue.h"
#include "Classes/AI/YvBevTreePreconditionNot.h"
#include "Classes/AI/YvBevTreePreconditionOR.h"
#include "Classes/GameObject/HeroBase.h"
#include "engine/base/Log.h"

namespace {

// A body-state condition made directly, for use inside a combinator (create would attach it to a node).
BTConditionCurrState* stateIs(GameEnum::BodyState state) {
    auto* condition = new (std::nothrow) BTConditionCurrState();
    // Returns null when the allocation fails; otherwise the caller must hand the condition to an
    // owner.
    if (condition)
        condition->setState(state);
    return condition;
}

}  // namespace

HeroAI::HeroAI(HeroBase* hero)
    : root_(new (std::nothrow) YvBevTreeNodePrioritySelector(nullptr)), hero_(hero) {
    if (root_)
        root_->setDebugName("根节点");
}

HeroAI::~HeroAI() {
    // Takes the whole tree along, since nodes delete their children and preconditions.
    delete root_;
}

bool HeroAI::hasTree() const {
    return root_ && root_->childCount() > 0;
}

void HeroAI::createBevTree() {
    // Guards against appending all three branches a second time.
    if (!root_ || hasTree())
        return;
    using Factory = YvBevTreeNodeFactory;

    // The hit reaction holds the tree while the hero is hurt or knocked down.
    if (YvBevTreeNode* passive = Factory::createPrioritySelectorNode(root_, "被动行为(优先选择)")) {
        BTConditionIsBeAttack::create(passive);
        Factory::createTeminalNode<BevTreeNodeBeAttack>(passive, "被打(叶子)");
    }

    // The player's hero: skill, attack, move, and idle only between movements or while running.
    if (YvBevTreeNode* control = Factory::createPrioritySelectorNode(root_, "控制节点")) {
        // Gates the whole branch, so the conditions on the leaves below need to test only the
        // buttons or the body state.
        BTConditionPlayerControl::create(control);
        if (YvBevTreeNode* skill = Factory::createTeminalNode<BevTreeNodeSkill>(control, "控制技能"))
            BTConditionPlayerControlSkill::create(skill);
        if (YvBevTreeNode* attack = Factory::createTeminalNode<BevTreeNodeAttack>(control, "控制普攻"))
            BTConditionPlayerControlAtt::create(attack);
        if (YvBevTreeNode* move = Factory::createTeminalNode<BevTreeNodeMove>(control, "控制移动"))
            BTConditionPlayerControlMove::create(move);
        if (YvBevTreeNode* idle = Factory::createTeminalNode<BevTreeNodeIdle>(control, "待机")) {
            // Two body states must both admit idle, but a node holds a single precondition, so
            // they are joined in one combinator. Setting them one after the other would delete the
            // first. Run is included so that idle can take over from a run; during an attack or a
            // skill this leaf stays closed.
            if (auto* either = new (std::nothrow) YvBevTreePreconditionOR()) {
                either->addCondition(stateIs(GameEnum::None));
                either->addCondition(stateIs(GameEnum::Run));
                idle->setNodePrecondition(either);
            }
        }
    }

    // The companion: fight a target in reach, run to one nearby, follow the leader, idle between movements.
    if (YvBevTreeNode* npc = Factory::createPrioritySelectorNode(root_, "AI控制节点")) {
        npc->setNodePrecondition(new (std::nothrow)
                                     YvBevTreePreconditionNot(new (std::nothrow) BTConditionPlayerControl()));
        // This leaf never reports a finish, so the attack-distance condition is what lets the
        // companion leave the fight.
        if (YvBevTreeNode* attack = Factory::createTeminalNode<HeroBevTreeNPCAttack>(npc, "攻击"))
            BTConditionIsAttackDist::create(attack);
        if (YvBevTreeNode* toTarget = Factory::createTeminalNode<BevTreeNodeMoveToTarget>(npc, "移动到目标"))
            BTConditionIsCatchEnemy::create(toTarget);
        if (YvBevTreeNode* follow = Factory::createTeminalNode<BevTreeNodeFollow>(npc, "跟随"))
            BTConditionFollowHero::create(follow);
        // Only None admits idle here, while the player's idle leaf also accepts Run.
        if (YvBevTreeNode* idle = Factory::createTeminalNode<BevTreeNodeIdle>(npc, "待机"))
            idle->setNodePrecondition(new (std::nothrow)
                                          YvBevTreePreconditionIsTrue(stateIs(GameEnum::None)));
    }
}

void HeroAI::update(float dtSeconds) {
    if (!hero_)
        return;
    BTNodeInputData* input = hero_->readBevNodeInputData();
    // Written after the record is read and before the tree sees it, because the attack leaf adds
    // it to its timer.
    input->deltaTime = dtSeconds;
    const YvBevTreeAnyData inputData(input);
    BTNodeOutputData* output = hero_->getBevOutputData();
    YvBevTreeAnyData outputData(output);
    // Evaluate comes first and decides whether there is anything to tick.
    if (root_ && root_->evaluate(inputData))
        root_->tick(inputData, outputData);
    // Read after the tick, so the name is that of the leaf the tick settled on. The active node
    // can be null between leaves.
    if (root_ && root_->getActiveNode() && !input->isPlayerControlled)
        ENGINE_LOG_DEBUG("ai", "%s", root_->getActiveNode()->getDebugName());
    // Runs whether or not a branch was ticked.
    hero_->updateAIOutData(output);
}
