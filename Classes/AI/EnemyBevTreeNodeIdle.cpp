/*
 * Runs an enemy's pauses: entry picks the idle movement and a waiting time, and each tick counts
 * the time down while making sure the movement plays. The three subclasses differ only in which
 * text of the enemy record supplies the range.
 */
#include "Classes/AI/EnemyBevTreeNodeIdle.h"

#include "Classes/AI/BevTreeStateRequest.h"
#include "Classes/GameBLL/ActionFileModel.h"
#include "Classes/GameObject/BTNodeInputData.h"
#include "Classes/GameObject/BTNodeOutputData.h"
#include "Classes/GameObject/EnemyBase.h"
#include "YvLib/YvTools.h"

void EnemyBevTreeNodeIdle::doEnter(const YvBevTreeAnyData& input) {
    const auto& in = input.getRealDataType<BTNodeInputData>();
    movementName_ = in.actor ? in.actor->getActionFileMode()->idleMove : "null";
    // Set at each entry, because the countdown uses the value up; it also stands when
    // drawWaitingTime finds no enemy.
    waitingTime_ = 1.0f;
}

void EnemyBevTreeNodeIdle::drawWaitingTime(const YvBevTreeAnyData& input,
                                           const char* (*range)(const EnemyBase&)) {
    const auto& in = input.getRealDataType<BTNodeInputData>();
    if (const auto* enemy = dynamic_cast<const EnemyBase*>(in.actor)) {
        // The text is read as a point, with x as the minimum and y as the maximum: "{1,3}" draws
        // between 1 and 3 seconds.
        const engine::Point bounds = engine::parsePoint(range(*enemy));
        waitingTime_ = YvTools::getRandFloat(bounds.x, bounds.y);
    }
}

BevRunningStatus EnemyBevTreeNodeIdle::doExecute(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) {
    const auto& in = input.getRealDataType<BTNodeInputData>();
    waitingTime_ -= in.deltaTime;
    // The test is strict: 1 s in steps of 0.25 s reaches 0 on the fourth tick and ends on the
    // fifth.
    const bool over = waitingTime_ < 0.0f;
    if (in.actor && in.actor->getAnimateState(movementName_) == GameEnum::Playing)
        return over ? BevRunningFinish : BevRunningExecuting;
    if (!BevTreeStateRequest::request(output.getRealDataType<BTNodeOutputData>(), GameEnum::Idle,
                                      movementName_))
        return over ? BevRunningFinish : BevRunningExecuting;  // nothing to play: the wait alone counts
    // A request has just been appended, so the leaf stays for at least one more tick even if the
    // time is over.
    return BevRunningExecuting;
}

void EnemyBevTreeNodeIdleAttackBefore::doEnter(const YvBevTreeAnyData& input) {
    EnemyBevTreeNodeIdle::doEnter(input);
    drawWaitingTime(input,
                    [](const EnemyBase& e) -> const char* { return e.getEnemyModel()->idleBeforeAttack; });
}

void EnemyBevTreeNodeIdleAttackAfter::doEnter(const YvBevTreeAnyData& input) {
    EnemyBevTreeNodeIdle::doEnter(input);
    drawWaitingTime(input,
                    [](const EnemyBase& e) -> const char* { return e.getEnemyModel()->idleAfterAttack; });
}

void EnemyBevTreeNodeIdleCatch::doEnter(const YvBevTreeAnyData& input) {
    EnemyBevTreeNodeIdle::doEnter(input);
    drawWaitingTime(input, [](const EnemyBase& e) -> const char* { return e.getEnemyModel()->chaseTime; });
}
