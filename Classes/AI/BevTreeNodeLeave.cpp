#include "Classes/AI/BevTreeNodeLeave.h"

#include <algorithm>
#include <cmath>

#include "Classes/AI/BevTreeStateRequest.h"
#include "Classes/GameBLL/ActionFileModel.h"
#include "Classes/GameObject/BTNodeInputData.h"
#include "Classes/GameObject/BTNodeOutputData.h"
#include "Classes/GameObject/BaseActionObject.h"

void BevTreeNodeLeave::doEnter(const YvBevTreeAnyData& input) {
    const auto& in = input.getRealDataType<BTNodeInputData>();
    movementName_ = in.actor ? in.actor->getActionFileMode()->runMove : "null";
}

BevRunningStatus BevTreeNodeLeave::doExecute(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) {
    const auto& in = input.getRealDataType<BTNodeInputData>();
    auto& out = output.getRealDataType<BTNodeOutputData>();
    if (in.bodyState != GameEnum::Run) {
        return BevTreeStateRequest::request(out, GameEnum::Run, movementName_) ? BevRunningExecuting
                                                                               : BevRunningFinish;
    }
    const float dx = in.targetPosition.x - in.position.x;
    if (std::fabs(dx) > static_cast<float>(in.fireDistance))
        return BevRunningFinish;
    out.facing = dx > 0.0f ? engine::Point{-1.0f, 0.0f} : engine::Point{1.0f, 0.0f};
    // The step stays on the map (0..map move width): backing off its edge would put the enemy where no hero
    // can reach it. Pinned at an edge, there is nowhere left to back away to.
    engine::Point step = in.position + out.facing * in.moveSpeed;
    step.x = std::max(step.x, 0.0f);
    if (in.mapMoveWidth > 0.0f)
        step.x = std::min(step.x, in.mapMoveWidth);
    out.position = step;
    if (step.x == in.position.x)
        return BevRunningFinish;
    return BevRunningExecuting;
}
