/*
 * Packs a body state and a movement name into one ChangeState event and queues it on the output
 * record. The actor itself is not touched here, so a leaf sees the effect only on a later tick.
 */
#include "Classes/AI/BevTreeStateRequest.h"

#include "Classes/GameObject/BTNodeOutputData.h"
#include "Classes/GameObject/BaseActionEvent.h"
#include "Classes/GameObject/MovementName.h"
#include "engine/base/Log.h"

bool BevTreeStateRequest::request(BTNodeOutputData& output, GameEnum::BodyState state,
                                  const std::string& movement) {
    if (!isMovement(movement)) {
        // Debug level: an actor without movements would repeat this every frame.
        ENGINE_LOG_DEBUG("ai", "body state %d not requested: '%s' is no movement", static_cast<int>(state),
                         movement.c_str());
        return false;
    }
    BaseActionEvent* event = BaseActionEvent::create();
    MovementName* name = MovementName::create(movement);
    // Both objects are checked before the output is touched, so a failed creation appends nothing.
    if (!event || !name)
        return false;
    event->setBaseActionEvent(GameEnum::ChangeState);
    event->setEventBodyState(state);
    event->setEventArg(name);
    output.events.emplace_back(event);
    return true;
}
