/*
 * Turns the move buttons into velocity and facing and leaves the output's position alone, unlike
 * the nodes that chase a target. doEnter only picks the run movement that doExecute requests.
 */
#include "Classes/AI/BevTreeNodeMove.h"

#include "Classes/AI/BevTreeStateRequest.h"
#include "Classes/GameBLL/ActionFileModel.h"
#include "Classes/GameBLL/IUIControl.h"
#include "Classes/GameObject/BTNodeInputData.h"
#include "Classes/GameObject/BTNodeOutputData.h"
#include "Classes/GameObject/BaseActionObject.h"

void BevTreeNodeMove::doEnter(const YvBevTreeAnyData& input) {
    const auto& in = input.getRealDataType<BTNodeInputData>();
    movementName_ = in.actor ? in.actor->getActionFileMode()->runMove : "null";
}

BevRunningStatus BevTreeNodeMove::doExecute(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) {
    const auto& in = input.getRealDataType<BTNodeInputData>();
    auto& out = output.getRealDataType<BTNodeOutputData>();
    // The attack check asks the actor itself, while the Run check below uses the body state in the
    // input.
    if (in.actor && in.actor->getBodyState() == GameEnum::Attack)
        return BevRunningFinish;
    // Button 6 is tested first, so left wins when both are down. At speed 5 it gives a velocity of
    // -5, button 7 one of 5.
    if (in.control && in.control->getButtonState(6)) {
        out.velocity = {-in.moveSpeed, 0.0f};
        out.facing = {-1.0f, 0.0f};
    } else if (in.control && in.control->getButtonState(7)) {
        out.velocity = {in.moveSpeed, 0.0f};
        out.facing = {1.0f, 0.0f};
    }
    // Requested with or without a button down; releasing the buttons does not finish the node.
    if (in.bodyState != GameEnum::Run)
        BevTreeStateRequest::request(out, GameEnum::Run, movementName_);
    return BevRunningExecuting;
}
