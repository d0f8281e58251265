/*
 * Combines the skill buttons in the input with the body state read from the actor itself.
 */
#include "Classes/AI/BTConditionPlayerControlSkill.h"

#include <cmath>
#include <new>

#include "Classes/AI/BTConditionAttach.h"
#include "Classes/AI/YvBevTreeAnyData.h"
#include "Classes/GameBLL/IUIControl.h"
#include "Classes/GameObject/BTNodeInputData.h"
#include "Classes/GameObject/BaseActionObject.h"

BTConditionPlayerControlSkill* BTConditionPlayerControlSkill::create(YvBevTreeNode* node) {
    return attachBevCondition(new (std::nothrow) BTConditionPlayerControlSkill(), node);
}

bool BTConditionPlayerControlSkill::externalCondition(const YvBevTreeAnyData& data) const {
    const auto& in = data.getRealDataType<BTNodeInputData>();
    if (!in.control)
        return false;
    // The second half keeps the result true after the button is released, until the actor leaves
    // Skill; without it the condition would drop in mid-cast. With a null actor the button alone
    // decides.
    return in.control->isSkillButtonPress() || (in.actor && in.actor->getBodyState() == GameEnum::Skill);
}
