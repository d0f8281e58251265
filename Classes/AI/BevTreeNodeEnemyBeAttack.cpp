/*
 * Starts the knock-back once in doEnter, as an action that the actor runs by itself; doExecute
 * only holds the branch.
 */
#include "Classes/AI/BevTreeNodeEnemyBeAttack.h"

#include <cmath>

#include "Classes/AI/BevTreeStateRequest.h"
#include "Classes/GameBLL/ActionFileModel.h"
#include "Classes/GameObject/BTNodeInputData.h"
#include "Classes/GameObject/BTNodeOutputData.h"
#include "Classes/GameObject/BaseActionObject.h"
#include "engine/actions/Move.h"
#include "engine/actions/Sequence.h"

void BevTreeNodeEnemyBeAttack::doEnter(const YvBevTreeAnyData& input) {
    const auto& in = input.getRealDataType<BTNodeInputData>();
    // hurtTime serves as a distance in points here, not as a time.
    float k = in.hurtTime;
    if (in.targetPosition.x - in.position.x > 0.0f)
        k = -k;  // pushed away from the target
    const float landing = in.position.x + k;
    // At x 30 with a push of -50 the landing is -20, so k becomes -30 and the actor stops at 0. At
    // x 980 with a push of 50 on a map 1000 wide, k becomes 20.
    if (landing < 0.0f)
        k += std::fabs(landing);                                   // stops at the left edge
    else if (in.mapMoveWidth > 0.0f && landing > in.mapMoveWidth)  // 0: no map, no right edge
        k = in.mapMoveWidth - in.position.x;                       // stops at the right edge
    if (!in.actor)
        return;
    // The move is relative and lasts 0.05 s; if either action cannot be created, the actor simply
    // stays where it is.
    if (engine::Move* push = engine::Move::createBy(0.05f, {k, 0.0f}))
        if (engine::Sequence* knockBack = engine::Sequence::create({push}))
            in.actor->runAction(knockBack);
}

BevRunningStatus BevTreeNodeEnemyBeAttack::doExecute(const YvBevTreeAnyData& /*input*/,
                                                     YvBevTreeAnyData& output) {
    // The zero position means no request, which leaves the displacement to the running push.
    output.getRealDataType<BTNodeOutputData>().position = {0.0f, 0.0f};
    return BevRunningExecuting;
}
