/*
 * Leads an actor back to its leader. doEnter picks the run movement; doExecute measures the x gap,
 * finishes when it is small enough, and otherwise requests Run and writes the motion.
 */
#include "Classes/AI/BevTreeNodeFollow.h"

#include <cmath>

#include "Classes/AI/BevTreeStateRequest.h"
#include "Classes/GameBLL/ActionFileModel.h"
#include "Classes/GameBLL/IUIControl.h"
#include "Classes/GameObject/BTNodeInputData.h"
#include "Classes/GameObject/BTNodeOutputData.h"
#include "Classes/GameObject/BaseActionObject.h"

void BevTreeNodeFollow::doEnter(const YvBevTreeAnyData& input) {
    const auto& in = input.getRealDataType<BTNodeInputData>();
    movementName_ = in.actor ? in.actor->getActionFileMode()->runMove : "null";
}

BevRunningStatus BevTreeNodeFollow::doExecute(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) {
    const auto& in = input.getRealDataType<BTNodeInputData>();
    auto& out = output.getRealDataType<BTNodeOutputData>();
    const float d = in.position.x - in.leaderPosition.x;
    // Tested before anything is written, so the finishing tick leaves the output as it was.
    if (std::fabs(d) < 200.0f)
        return BevRunningFinish;
    if (in.bodyState != GameEnum::Run)
        BevTreeStateRequest::request(out, GameEnum::Run, movementName_);
    // d is actor minus leader, so a positive value means the actor stands to the right and must
    // turn left. With the actor at 900, the leader at 600 and speed 5, the velocity becomes -5.
    out.facing = d > 0.0f ? engine::Point{-1.0f, 0.0f} : engine::Point{1.0f, 0.0f};
    out.velocity = out.facing * in.moveSpeed;
    out.position = in.leaderPosition + out.velocity;
    return BevRunningExecuting;
}
