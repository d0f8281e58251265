#include "Classes/AI/BevTreeNodeLeave.h"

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
    out.position = in.position + out.facing * in.moveSpeed;
    return BevRunningExecuting;
}
