/*
 * Applies the same strict x-gap limit at which BevTreeNodeCatch and BevTreeNodeMoveToTarget
 * finish.
 */
#include "Classes/AI/BTConditionIsAttackDist.h"

#include <cmath>
#include <new>

#include "Classes/AI/BTConditionAttach.h"
#include "Classes/AI/YvBevTreeAnyData.h"
#include "Classes/GameBLL/IUIControl.h"
#include "Classes/GameObject/BTNodeInputData.h"
#include "Classes/GameObject/BaseActionObject.h"

BTConditionIsAttackDist* BTConditionIsAttackDist::create(YvBevTreeNode* node) {
    return attachBevCondition(new (std::nothrow) BTConditionIsAttackDist(), node);
}

bool BTConditionIsAttackDist::externalCondition(const YvBevTreeAnyData& data) const {
    const auto& in = data.getRealDataType<BTNodeInputData>();
    const float dx = in.targetPosition.x - in.position.x;
    // With an attack distance of 100, a gap of 99 passes and 100 does not. Equal positions give a
    // gap of 0, which the first test would accept, so the second rejects them.
    return std::fabs(dx) < static_cast<float>(in.attackDistance) && in.targetPosition != in.position;
}
