/*
 * Decides from the body state in the input data alone, so it needs no actor pointer.
 */
#include "Classes/AI/BTConditionIsBeAttack.h"

#include <cmath>
#include <new>

#include "Classes/AI/BTConditionAttach.h"
#include "Classes/AI/YvBevTreeAnyData.h"
#include "Classes/GameBLL/IUIControl.h"
#include "Classes/GameObject/BTNodeInputData.h"
#include "Classes/GameObject/BaseActionObject.h"

BTConditionIsBeAttack* BTConditionIsBeAttack::create(YvBevTreeNode* node) {
    return attachBevCondition(new (std::nothrow) BTConditionIsBeAttack(), node);
}

bool BTConditionIsBeAttack::externalCondition(const YvBevTreeAnyData& data) const {
    const auto& in = data.getRealDataType<BTNodeInputData>();
    // A change from Hurt straight to KnockedDown keeps the result true, so the condition does not
    // drop between the two.
    return in.bodyState == GameEnum::Hurt || in.bodyState == GameEnum::KnockedDown;
}
