/*
 * Recognises the player's hero by the control pointer in the input, without reading a button.
 */
#include "Classes/AI/BTConditionPlayerControl.h"

#include <cmath>
#include <new>

#include "Classes/AI/BTConditionAttach.h"
#include "Classes/AI/YvBevTreeAnyData.h"
#include "Classes/GameBLL/IUIControl.h"
#include "Classes/GameObject/BTNodeInputData.h"
#include "Classes/GameObject/BaseActionObject.h"

BTConditionPlayerControl* BTConditionPlayerControl::create(YvBevTreeNode* node) {
    return attachBevCondition(new (std::nothrow) BTConditionPlayerControl(), node);
}

bool BTConditionPlayerControl::externalCondition(const YvBevTreeAnyData& data) const {
    const auto& in = data.getRealDataType<BTNodeInputData>();
    // The result stays true while all buttons are up; conditions about single buttons test this
    // same pointer before they use it.
    return in.control != nullptr;
}
