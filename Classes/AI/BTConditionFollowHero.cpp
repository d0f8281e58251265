/*
 * Compares only the x coordinates of actor and leader, so a difference in height has no effect.
 */
#include "Classes/AI/BTConditionFollowHero.h"

#include <cmath>
#include <new>

#include "Classes/AI/BTConditionAttach.h"
#include "Classes/AI/YvBevTreeAnyData.h"
#include "Classes/GameBLL/IUIControl.h"
#include "Classes/GameObject/BTNodeInputData.h"
#include "Classes/GameObject/BaseActionObject.h"

BTConditionFollowHero* BTConditionFollowHero::create(YvBevTreeNode* node) {
    return attachBevCondition(new (std::nothrow) BTConditionFollowHero(), node);
}

bool BTConditionFollowHero::externalCondition(const YvBevTreeAnyData& data) const {
    const auto& in = data.getRealDataType<BTNodeInputData>();
    // Exactly 300 is still near enough: a gap of 301 gives true. BevTreeNodeFollow finishes below
    // 200, which leaves a band between the two limits.
    return std::fabs(in.position.x - in.leaderPosition.x) > 300.0f;
}
