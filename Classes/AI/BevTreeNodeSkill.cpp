/*
 * Turns a pressed skill button into a skill movement and holds the leaf until that movement has
 * ended. Entry stores the movement name, and each tick uses it either to request the Skill state
 * or, once the body is in that state, to poll the animation.
 */
#include "Classes/AI/BevTreeNodeSkill.h"

#include "Classes/AI/BevTreeStateRequest.h"
#include "Classes/GameBLL/ActionFileModel.h"
#include "Classes/GameBLL/IUIControl.h"
#include "Classes/GameObject/BTNodeInputData.h"
#include "Classes/GameObject/BTNodeOutputData.h"
#include "Classes/GameObject/BaseActionObject.h"

void BevTreeNodeSkill::doEnter(const YvBevTreeAnyData& input) {
    const auto& in = input.getRealDataType<BTNodeInputData>();
    if (!in.control || !in.actor)
        return;
    const ActionFileModel* file = in.actor->getActionFileMode();
    // Buttons 2 to 5 map to indexes 0 to 3, so button 4 picks skillMove3. The lowest pressed
    // button wins when several are held.
    const char* names[4] = {file->skillMove1, file->skillMove2, file->skillMove3, file->skillMove4};
    for (int button = 2; button <= 5; ++button) {
        if (in.control->getButtonState(button)) {
            movementName_ = names[button - 2];
            return;
        }
    }
    // No button: a skill already under way; the name stays the one of that skill.
}

BevRunningStatus BevTreeNodeSkill::doExecute(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) {
    const auto& in = input.getRealDataType<BTNodeInputData>();
    auto& out = output.getRealDataType<BTNodeOutputData>();
    out.velocity = {0.0f, 0.0f};
    if (in.steerDuringSkill && in.control) {
        if (in.control->getButtonState(6)) {
            out.velocity = {-in.moveSpeed, 0.0f};
            out.facing = {-1.0f, 0.0f};
        } else if (in.control->getButtonState(7)) {
            out.velocity = {in.moveSpeed, 0.0f};
            out.facing = {1.0f, 0.0f};
        }
    }
    // The request is repeated on each tick until the body reports Skill; only then does the
    // animation state decide the end.
    if (in.bodyState == GameEnum::Skill) {
        const bool done = in.actor && in.actor->getAnimateState(movementName_) == GameEnum::Finished;
        return done ? BevRunningFinish : BevRunningExecuting;
    }
    BevTreeStateRequest::request(out, GameEnum::Skill, movementName_);
    return BevRunningExecuting;
}
