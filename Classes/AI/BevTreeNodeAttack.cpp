/*
 * Turns button states into attack calls on the actor and into velocity and facing in the output.
 * It keeps no state between ticks, so doEnter has nothing to prepare.
 */
#include "Classes/AI/BevTreeNodeAttack.h"

#include "Classes/AI/BevTreeStateRequest.h"
#include "Classes/GameBLL/ActionFileModel.h"
#include "Classes/GameBLL/IUIControl.h"
#include "Classes/GameObject/BTNodeInputData.h"
#include "Classes/GameObject/BTNodeOutputData.h"
#include "Classes/GameObject/BaseActionObject.h"

void BevTreeNodeAttack::doEnter(const YvBevTreeAnyData& /*input*/) {}

BevRunningStatus BevTreeNodeAttack::doExecute(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) {
    const auto& in = input.getRealDataType<BTNodeInputData>();
    auto& out = output.getRealDataType<BTNodeOutputData>();
    if (!in.control)
        return BevRunningExecuting;
    if (in.control->isAttackButtonPress()) {
        // The attack is called on the actor directly instead of being requested through the
        // output; its result is dropped because the node runs on either way.
        if (in.actor)
            (void)in.actor->commonAttack();
        out.velocity = {0.0f, 0.0f};
    }
    // Button 6 turns left and wins when 7 is down too; with neither, the output's facing is left
    // alone.
    if (in.control->getButtonState(6))
        out.facing = {-1.0f, 0.0f};
    else if (in.control->getButtonState(7))
        out.facing = {1.0f, 0.0f};
    return BevRunningExecuting;
}
