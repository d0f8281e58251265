/*
 * Asks the control set about the attack button at each evaluation and remembers nothing between
 * calls.
 */
#include "Classes/AI/BTConditionPlayerControlAtt.h"

#include <cmath>
#include <new>

#include "Classes/AI/BTConditionAttach.h"
#include "Classes/AI/YvBevTreeAnyData.h"
#include "Classes/GameBLL/IUIControl.h"
#include "Classes/GameObject/BTNodeInputData.h"
#include "Classes/GameObject/BaseActionObject.h"

BTConditionPlayerControlAtt* BTConditionPlayerControlAtt::create(YvBevTreeNode* node) {
    return attachBevCondition(new (std::nothrow) BTConditionPlayerControlAtt(), node);
}

bool BTConditionPlayerControlAtt::externalCondition(const YvBevTreeAnyData& data) const {
    const auto& in = data.getRealDataType<BTNodeInputData>();
    // The pointer test has to come first: it skips the button call for an actor whose input has no
    // control set.
    return in.control && in.control->isAttackButtonPress();
}
