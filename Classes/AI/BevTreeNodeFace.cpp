/*
 * Writes nothing but a facing, taken from the sign of the x gap, and needs no actor for it.
 */
#include "Classes/AI/BevTreeNodeFace.h"

#include "Classes/AI/BevTreeStateRequest.h"
#include "Classes/GameBLL/ActionFileModel.h"
#include "Classes/GameObject/BTNodeInputData.h"
#include "Classes/GameObject/BTNodeOutputData.h"
#include "Classes/GameObject/BaseActionObject.h"

void BevTreeNodeFace::doEnter(const YvBevTreeAnyData& /*input*/) {}

BevRunningStatus BevTreeNodeFace::doExecute(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) {
    const auto& in = input.getRealDataType<BTNodeInputData>();
    auto& out = output.getRealDataType<BTNodeOutputData>();
    // An enemy at 500 with its target at 300 gets -200 and turns left. A gap of exactly 0 also
    // turns it left, so the facing is always one of the two directions.
    out.facing =
        in.targetPosition.x - in.position.x > 0.0f ? engine::Point{1.0f, 0.0f} : engine::Point{-1.0f, 0.0f};
    return BevRunningFinish;
}
