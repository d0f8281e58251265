/*
 * Fights for the companion by rolling a random number on each tick: a low roll starts a skill, and
 * any other continues the normal attack chain. Skills go out as state requests, while normal
 * attacks call the actor directly.
 */
#include "Classes/AI/HeroBevTreeNPCAttack.h"

#include "Classes/AI/BevTreeStateRequest.h"
#include "Classes/GameBLL/ActionFileModel.h"
#include "Classes/GameBLL/IUIControl.h"
#include "Classes/GameObject/BTNodeInputData.h"
#include "Classes/GameObject/BTNodeOutputData.h"
#include "Classes/GameObject/BaseActionObject.h"
#include "engine/base/Random.h"

void HeroBevTreeNPCAttack::doEnter(const YvBevTreeAnyData& input) {
    const auto& in = input.getRealDataType<BTNodeInputData>();
    movementName_ = in.actor ? in.actor->getActionFileMode()->attackMove1 : "null";
    attackTimer_ = 0.0f;
}

BevRunningStatus HeroBevTreeNPCAttack::doExecute(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) {
    const auto& in = input.getRealDataType<BTNodeInputData>();
    auto& out = output.getRealDataType<BTNodeOutputData>();
    if (!in.actor)
        return BevRunningExecuting;
    // A running skill is left alone: no roll, no turn, and the turn timer stands still.
    if (in.actor->getBodyState() == GameEnum::Skill)
        return BevRunningExecuting;
    attackTimer_ += in.deltaTime;
    const float r = engine::Random::unit();
    // The chance is per tick, not per second, and counts only outside the Attack state. For
    // example, r = 0.1 passes, and r2 = 0.6 then picks skillMove2.
    if (r < 0.15f && in.actor->getBodyState() != GameEnum::Attack) {
        const float r2 = engine::Random::unit();
        const ActionFileModel* file = in.actor->getActionFileMode();
        if (r2 > 0.75f && r2 < 1.0f)
            movementName_ = file->skillMove1;
        else if (r2 > 0.5f && r2 < 0.75f)
            movementName_ = file->skillMove2;
        else if (r2 > 0.25f && r2 < 0.5f)
            movementName_ = file->skillMove3;
        else
            movementName_ = file->skillMove4;
        BevTreeStateRequest::request(out, GameEnum::Skill, movementName_);
    } else {
        // With ticks of 0.1 s the timer reads 0.2 on the second tick, so the facing is renewed
        // every other tick.
        if (attackTimer_ > 0.15f) {
            attackTimer_ = 0.0f;
            out.facing =
                in.position.x > in.targetPosition.x ? engine::Point{-1.0f, 0.0f} : engine::Point{1.0f, 0.0f};
        }
        (void)in.actor->commonAttack();
    }
    out.velocity = {0.0f, 0.0f};
    return BevRunningExecuting;
}
