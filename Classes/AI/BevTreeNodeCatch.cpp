/*
 * Runs an enemy toward its target within a time limit. doEnter picks the run movement, resets the
 * clock and draws the limit; doExecute checks the limit, gets the actor into Run and only then
 * writes facing and position.
 */
#include "Classes/AI/BevTreeNodeCatch.h"

#include <cmath>

#include "Classes/AI/BevTreeStateRequest.h"
#include "Classes/GameBLL/ActionFileModel.h"
#include "Classes/GameObject/BTNodeInputData.h"
#include "Classes/GameObject/BTNodeOutputData.h"
#include "Classes/GameObject/BaseActionObject.h"
#include "Classes/GameObject/EnemyBase.h"
#include "YvLib/YvTools.h"

void BevTreeNodeCatch::doEnter(const YvBevTreeAnyData& input) {
    const auto& in = input.getRealDataType<BTNodeInputData>();
    movementName_ = in.actor ? in.actor->getActionFileMode()->runMove : "null";
    elapsed_ = 0.0f;
    // For an actor that is no EnemyBase, or for none, the cast gives null and the previous limit
    // stays, 3 seconds at first.
    if (const auto* enemy = dynamic_cast<const EnemyBase*>(in.actor)) {
        // The range is stored as text in point form; its x and y become the two bounds of the
        // random draw.
        const engine::Point range = engine::parsePoint(enemy->getEnemyModel()->chaseTime);
        chaseSeconds_ = YvTools::getRandFloat(range.x, range.y);
    }
}

BevRunningStatus BevTreeNodeCatch::doExecute(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) {
    const auto& in = input.getRealDataType<BTNodeInputData>();
    auto& out = output.getRealDataType<BTNodeOutputData>();
    elapsed_ += in.deltaTime;
    // The clock starts at entry, so ticks spent waiting for Run count against the chase time as
    // well.
    if (elapsed_ > chaseSeconds_)
        return BevRunningFinish;
    // Repeats the request on each tick until the input reports Run; no step is written before
    // that.
    if (in.bodyState != GameEnum::Run) {
        // Without a run movement the chase could never start: nothing to wait for.
        return BevTreeStateRequest::request(out, GameEnum::Run, movementName_) ? BevRunningExecuting
                                                                               : BevRunningFinish;
    }
    const float dx = in.targetPosition.x - in.position.x;
    if (std::fabs(dx) < static_cast<float>(in.attackDistance))
        return BevRunningFinish;
    out.facing = dx > 0.0f ? engine::Point{1.0f, 0.0f} : engine::Point{-1.0f, 0.0f};
    // The step is per tick and not scaled by deltaTime: from x 500 at speed 4 toward a target at
    // 800, the requested x is 504.
    out.position = in.position + out.facing * in.moveSpeed;
    return BevRunningExecuting;
}
