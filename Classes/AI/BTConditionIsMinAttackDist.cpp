/*
 * Checks the target against the fire distance, the limit beyond which BevTreeNodeLeave stops
 * backing away.
 */
#include "Classes/AI/BTConditionIsMinAttackDist.h"

#include <cmath>
#include <new>

#include "Classes/AI/BTConditionAttach.h"
#include "Classes/AI/YvBevTreeAnyData.h"
#include "Classes/GameBLL/IUIControl.h"
#include "Classes/GameObject/BTNodeInputData.h"
#include "Classes/GameObject/BaseActionObject.h"

BTConditionIsMinAttackDist* BTConditionIsMinAttackDist::create(YvBevTreeNode* node) {
    return attachBevCondition(new (std::nothrow) BTConditionIsMinAttackDist(), node);
}

bool BTConditionIsMinAttackDist::externalCondition(const YvBevTreeAnyData& data) const {
    const auto& in = data.getRealDataType<BTNodeInputData>();
    const float dx = in.targetPosition.x - in.position.x;
    // With a fire distance of 200, a gap of 199 passes and 200 does not. With a fire distance of 0
    // the result is false wherever the target stands.
    return in.fireDistance > 0 && std::fabs(dx) < static_cast<float>(in.fireDistance);
}
