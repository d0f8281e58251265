/*
 * Judges the target purely by coordinates: one limit on the x gap and two comparisons of whole
 * positions.
 */
#include "Classes/AI/BTConditionIsCatchEnemy.h"

#include <cmath>
#include <new>

#include "Classes/AI/BTConditionAttach.h"
#include "Classes/AI/YvBevTreeAnyData.h"
#include "Classes/GameBLL/IUIControl.h"
#include "Classes/GameObject/BTNodeInputData.h"
#include "Classes/GameObject/BaseActionObject.h"

BTConditionIsCatchEnemy* BTConditionIsCatchEnemy::create(YvBevTreeNode* node) {
    return attachBevCondition(new (std::nothrow) BTConditionIsCatchEnemy(), node);
}

bool BTConditionIsCatchEnemy::externalCondition(const YvBevTreeAnyData& data) const {
    const auto& in = data.getRealDataType<BTNodeInputData>();
    const float dx = in.targetPosition.x - in.position.x;
    // The limit is exclusive: a gap of 449 passes, 450 does not. The position tests are needed
    // because the actor's own position has a gap of 0 and a nearby leader's is small too.
    return std::fabs(dx) < 450.0f && in.targetPosition != in.position &&
           in.targetPosition != in.leaderPosition;
}
