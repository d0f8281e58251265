/*
 * Runs an actor toward its target until the x gap is under the attack distance, with no time limit
 * of its own. The run movement picked in doEnter is requested as long as the input reports another
 * body state.
 */
#include "Classes/AI/BevTreeNodeMoveToTarget.h"

#include <cmath>

#include "Classes/AI/BevTreeStateRequest.h"
#include "Classes/GameBLL/ActionFileModel.h"
#include "Classes/GameBLL/IUIControl.h"
#include "Classes/GameObject/BTNodeInputData.h"
#include "Classes/GameObject/BTNodeOutputData.h"
#include "Classes/GameObject/BaseActionObject.h"

void BevTreeNodeMoveToTarget::doEnter(const YvBevTreeAnyData& input) {
    const auto& in = input.getRealDataType<BTNodeInputData>();
    movementName_ = in.actor ? in.actor->getActionFileMode()->runMove : "null";
}

BevRunningStatus BevTreeNodeMoveToTarget::doExecute(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) {
    const auto& in = input.getRealDataType<BTNodeInputData>();
    auto& out = output.getRealDataType<BTNodeOutputData>();
    const float dx = in.targetPosition.x - in.position.x;
    // Tested first, so an actor already in reach finishes without a state request or a step.
    if (std::fabs(dx) < static_cast<float>(in.attackDistance))
        return BevRunningFinish;
    // The result is not needed: the step below is written in the same tick, whereas
    // BevTreeNodeCatch waits for Run.
    if (in.bodyState != GameEnum::Run)
        BevTreeStateRequest::request(out, GameEnum::Run, movementName_);
    out.facing = dx > 0.0f ? engine::Point{1.0f, 0.0f} : engine::Point{-1.0f, 0.0f};
    out.velocity = out.facing * in.moveSpeed;
    // From x 500 toward a target at 800 with speed 5, the velocity is 5 and the requested x is
    // 505.
    out.position = in.position + out.velocity;
    return BevRunningExecuting;
}
