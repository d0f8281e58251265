/*
 * Toggles a node's visibility from the elapsed fraction alone, so skipped frames cannot upset the
 * rhythm. start() saves the visibility that both stop() and the final update put back.
 */
#include "engine/actions/Blink.h"

#include <cmath>
#include <new>

#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

Blink* Blink::create(float seconds, int times) {
    if (!checkDuration("Blink::create", seconds))
        return nullptr;
    if (times < 1) {
        ENGINE_LOG_ERROR("actions", "Blink::create: %d blinks (must be at least 1)", times);
        return nullptr;
    }
    return finishCreate(new (std::nothrow) Blink(seconds, times));
}

void Blink::start(Node* target) {
    TimedAction::start(target);
    wasVisible_ = target ? target->isVisible() : true;
}

void Blink::stop() {
    if (Node* node = target())
        node->setVisible(wasVisible_);
    TimedAction::stop();
}

void Blink::update(float fraction) {
    Node* node = target();
    if (!node)
        return;
    // At exactly 1 the remainder below can come out as 0, which would hide the node on the last
    // update.
    if (fraction >= 1.0f) {
        node->setVisible(wasVisible_);
        return;
    }
    const float slice = 1.0f / static_cast<float>(times_);
    // With 2 blinks a slice is 0.5: fraction 0.6 leaves 0.1, under 0.25, so hidden; 0.8 leaves
    // 0.3, so shown.
    const float within = std::fmod(fraction, slice);
    node->setVisible(within >= slice * 0.5f);
}

}  // namespace engine
