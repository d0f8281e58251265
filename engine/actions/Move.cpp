/*
 * Moves a node in a straight line, with value_ read as a destination or an offset depending on
 * relative_. start() records the position from which update() measures.
 */
#include "engine/actions/Move.h"

#include <new>

#include "engine/base/Factory.h"
#include "engine/scene/Node.h"

namespace engine {

Move* Move::make(const char* who, float seconds, Point value, bool relative) {
    if (!checkDuration(who, seconds))
        return nullptr;
    return finishCreate(new (std::nothrow) Move(seconds, value, relative));
}

Move* Move::createTo(float seconds, Point destination) {
    return make("Move::createTo", seconds, destination, false);
}

Move* Move::createBy(float seconds, Point offset) {
    return make("Move::createBy", seconds, offset, true);
}

void Move::start(Node* target) {
    TimedAction::start(target);
    from_ = target ? target->position() : Point{};
    last_ = from_;
}

void Move::update(float fraction) {
    Node* node = target();
    if (!node)
        return;
    if (relative_) {
        // Carry over what others moved since our last update.
        from_ += node->position() - last_;
        // With offset 10 from 0, fraction 0.2 writes 2. If something else then adds 3, the node is
        // at 5, from_ becomes 3 and fraction 0.3 writes 6.
        last_ = from_ + value_ * fraction;
        node->setPosition(last_);
    } else {
        node->setPosition(from_ + (value_ - from_) * fraction);
    }
}

Move* Move::clone() const {
    return make("Move::clone", duration(), value_, relative_);
}

Move* Move::reversed() const {
    // A move-to does not know its start until it runs, so it has nothing to go back to.
    return relative_ ? createBy(duration(), -value_) : nullptr;
}

}  // namespace engine
