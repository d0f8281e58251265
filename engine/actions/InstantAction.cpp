/*
 * A flag cleared by start() and set by the first update() with a target limits perform() to one
 * call.
 */
#include "engine/actions/InstantAction.h"

namespace engine {

void InstantAction::start(Node* target) {
    TimedAction::start(target);
    performed_ = false;
}

void InstantAction::update(float) {
    if (performed_ || !target())
        return;
    // Set before the call, so an update() made from inside perform() does nothing.
    performed_ = true;
    perform();
}

}  // namespace engine
