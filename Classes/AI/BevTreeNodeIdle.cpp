/*
 * Holds an actor still for a limited time. doEnter picks the idle movement and resets the clock;
 * doExecute writes the standing pose and requests Idle until the input reports it.
 */
#include "Classes/AI/BevTreeNodeIdle.h"

#include "Classes/AI/BevTreeStateRequest.h"
#include "Classes/GameBLL/ActionFileModel.h"
#include "Classes/GameBLL/IUIControl.h"
#include "Classes/GameObject/BTNodeInputData.h"
#include "Classes/GameObject/BTNodeOutputData.h"
#include "Classes/GameObject/BaseActionObject.h"

void BevTreeNodeIdle::doEnter(const YvBevTreeAnyData& input) {
    const auto& in = input.getRealDataType<BTNodeInputData>();
    movementName_ = in.actor ? in.actor->getActionFileMode()->idleMove : "null";
    elapsed_ = 0.0f;
}

BevRunningStatus BevTreeNodeIdle::doExecute(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) {
    const auto& in = input.getRealDataType<BTNodeInputData>();
    auto& out = output.getRealDataType<BTNodeOutputData>();
    // Velocity and facing are written before the time check, so the finishing tick also stands
    // still and keeps its direction.
    out.velocity = {0.0f, 0.0f};
    out.facing = in.facing;
    elapsed_ += in.deltaTime;
    // The limit is exclusive: with ticks of 0.5 s the fourth reaches 2.0 and goes on, the fifth
    // finishes.
    if (elapsed_ > waitSeconds_)
        return BevRunningFinish;
    if (in.bodyState != GameEnum::Idle)
        BevTreeStateRequest::request(out, GameEnum::Idle, movementName_);
    return BevRunningExecuting;
}
