/*
 * Tests the body state carried in the input data, not the actor object, against the state stored
 * in the condition.
 */
#include "Classes/AI/BTConditionCurrState.h"

#include <new>

#include "Classes/AI/BTConditionAttach.h"
#include "Classes/AI/YvBevTreeAnyData.h"
#include "Classes/GameObject/BTNodeInputData.h"

BTConditionCurrState* BTConditionCurrState::create(YvBevTreeNode* node, GameEnum::BodyState state) {
    auto* condition = new (std::nothrow) BTConditionCurrState();
    // The nothrow new can give null, so the state is set only on a real object; attachBevCondition
    // passes a null on.
    if (condition)
        condition->setState(state);
    return attachBevCondition(condition, node);
}

bool BTConditionCurrState::externalCondition(const YvBevTreeAnyData& data) const {
    return data.getRealDataType<BTNodeInputData>().bodyState == state_;
}
