/*
 * Plays one attack movement per entry. The first doExecute chooses the movement and requests it;
 * later ticks ask the actor whether that movement has finished. started_ separates the two phases,
 * while the timer for the special attack carries over from one entry to the next.
 */
#include "Classes/AI/BevTreeNodeEnemyAttack.h"

#include "Classes/AI/BevTreeStateRequest.h"
#include "Classes/GameBLL/ActionFileModel.h"
#include "Classes/GameObject/BTNodeInputData.h"
#include "Classes/GameObject/BTNodeOutputData.h"
#include "Classes/GameObject/BaseActionObject.h"
#include "YvLib/YvTools.h"

void BevTreeNodeEnemyAttack::doEnter(const YvBevTreeAnyData& /*input*/) {
    started_ = false;
    specialDelay_ = YvTools::getRandFloat(2.0f, 5.0f);
}

BevRunningStatus BevTreeNodeEnemyAttack::doExecute(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) {
    const auto& in = input.getRealDataType<BTNodeInputData>();
    auto& out = output.getRealDataType<BTNodeOutputData>();
    // Time is added only on ticks in which this node executes.
    sinceSpecial_ += in.deltaTime;
    if (started_) {
        // A missing actor counts as done, otherwise the node would wait for an animation that
        // nobody plays.
        const bool done = !in.actor || in.actor->getAnimateState(movementName_) == GameEnum::Finished;
        return done ? BevRunningFinish : BevRunningExecuting;
    }
    started_ = true;
    if (!in.actor)
        return BevRunningFinish;
    const ActionFileModel* file = in.actor->getActionFileMode();
    bool requested;
    // With a delay of 3.0, a timer at 3.2 chooses the special attack and restarts from 0; at 2.9
    // the normal one is chosen. If skillMove1 is no movement, the normal attack is used and the
    // timer keeps its value.
    if (sinceSpecial_ > specialDelay_ && BevTreeStateRequest::isMovement(file->skillMove1)) {
        sinceSpecial_ = 0.0f;
        movementName_ = file->skillMove1;
        requested = BevTreeStateRequest::request(out, GameEnum::Skill, movementName_);
    } else {
        movementName_ = file->attackMove1;
        requested = BevTreeStateRequest::request(out, GameEnum::Attack, movementName_);
    }
    // Without a movement to play there is no end to wait for.
    return requested ? BevRunningExecuting : BevRunningFinish;
}
