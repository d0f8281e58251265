/*
 * Builds an enemy's behaviour tree once and then runs it frame by frame. The build hangs a
 * hit-reaction branch and an active branch under one priority selector, and opposite preconditions
 * keep the two apart. Each update passes the enemy's input record through evaluate and tick, and
 * the leaves write their wishes to the output record, which goes back to the enemy at the end.
 */
#include "Classes/AI/EnemyAI.h"

#include <new>

#include "Classes/AI/BTConditionIsAttackDist.h"
#include "Classes/AI/BTConditionIsBeAttack.h"
#include "Classes/AI/BTConditionIsMinAttackDist.h"
#include "Classes/AI/BevTreeNodeCatch.h"
#include "Classes/AI/BevTreeNodeEnemyAttack.h"
#include "Classes/AI/BevTreeNodeEnemyBeAttack.h"
#include "Classes/AI/BevTreeNodeFace.h"
#include "Classes/AI/BevTreeNodeLeave.h"
#include "Classes/AI/EnemyBevTreeNodeIdle.h"
#include "Classes/AI/YvBevTreeNodeFactory.h"
#include "Classes/AI/YvBevTreePreconditionNot.h"
#include "Classes/GameObject/EnemyBase.h"

EnemyAI::EnemyAI(EnemyBase* enemy)
    : root_(new (std::nothrow) YvBevTreeNodePrioritySelector(nullptr)), enemy_(enemy) {
    if (root_)
        root_->setDebugName("根节点");
}

EnemyAI::~EnemyAI() {
    // Deleting the root is enough, because each node deletes its children and its precondition.
    delete root_;
}

bool EnemyAI::hasTree() const {
    return root_ && root_->childCount() > 0;
}

const char* EnemyAI::runningLeafName() const {
    const YvBevTreeNode* leaf = root_ ? root_->getActiveNode() : nullptr;
    return leaf ? leaf->getDebugName() : "";
}

void EnemyAI::createBevTree() {
    // Children are only ever appended, so a second build would double the branches without this
    // guard.
    if (!root_ || hasTree())
        return;
    using Factory = YvBevTreeNodeFactory;

    // Reeling from a hit holds the tree while the enemy is hurt or knocked down.
    if (YvBevTreeNode* passive = Factory::createPrioritySelectorNode(root_, "被动行为(优先选择)")) {
        BTConditionIsBeAttack::create(passive);
        Factory::createTeminalNode<BevTreeNodeEnemyBeAttack>(passive, "被打(叶子)");
    }

    YvBevTreeNode* active = Factory::createPrioritySelectorNode(root_, "主动行为");
    if (!active)
        return;
    // The passive branch's condition is negated here, so a hit closes this whole branch, whichever
    // attack or chase step was under way.
    active->setNodePrecondition(new (std::nothrow)
                                    YvBevTreePreconditionNot(new (std::nothrow) BTConditionIsBeAttack()));

    // Too close for a shooter with a fire distance: pause, back away, pause.
    if (YvBevTreeNode* tooClose = Factory::createSequenceNode(active, "最小攻击还小")) {
        BTConditionIsMinAttackDist::create(tooClose);
        if (auto* idle = Factory::createTeminalNode<EnemyBevTreeNodeIdle>(tooClose, "待机"))
            idle->setWaitingTime(1.0f);
        Factory::createTeminalNode<BevTreeNodeLeave>(tooClose, "离开英雄");
        Factory::createTeminalNode<EnemyBevTreeNodeIdle>(tooClose, "待机");
    }

    // Within reach: turn to the target, wait, strike, wait.
    if (YvBevTreeNode* attack = Factory::createSequenceNode(active, "攻击")) {
        // The condition sits on the sequence and not on its leaves, so it gates the four steps as
        // one unit. They are added in the order they run.
        BTConditionIsAttackDist::create(attack);
        Factory::createTeminalNode<BevTreeNodeFace>(attack, "面对攻击者");
        Factory::createTeminalNode<EnemyBevTreeNodeIdleAttackBefore>(attack, "前待");
        Factory::createTeminalNode<BevTreeNodeEnemyAttack>(attack, "攻击");
        Factory::createTeminalNode<EnemyBevTreeNodeIdleAttackAfter>(attack, "后待机");
    }

    // Otherwise: chase for a while, then idle for a while.
    if (YvBevTreeNode* chase = Factory::createSequenceNode(active, "追逐")) {
        Factory::createTeminalNode<BevTreeNodeCatch>(chase, "追逐英雄");
        Factory::createTeminalNode<EnemyBevTreeNodeIdleCatch>(chase, "追逐待机");
    }
}

void EnemyAI::update(float dtSeconds) {
    if (!enemy_)
        return;
    BTNodeInputData* input = enemy_->readBevNodeInputData();
    // Set after the record has been read, so the leaves count down with this frame's time.
    input->deltaTime = dtSeconds;
    const YvBevTreeAnyData inputData(input);
    BTNodeOutputData* output = enemy_->getBevOutputData();
    YvBevTreeAnyData outputData(output);
    // A tick runs only after a successful evaluate on the same input.
    if (root_ && root_->evaluate(inputData))
        root_->tick(inputData, outputData);
    // Reached even when no branch could run, so the enemy handles its output record on each
    // update.
    enemy_->updateAIOutData(output);
}
