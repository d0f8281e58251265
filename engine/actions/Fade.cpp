/*
 * Interpolates a node's opacity from the value read in start() to a fixed goal. The factories
 * share make() and differ in goal and kind; the kind is kept because reversed() decides by it, not
 * by the goal.
 */
#include "engine/actions/Fade.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/Factory.h"
#include "engine/scene/Node.h"

namespace engine {

Fade* Fade::make(const char* who, float seconds, unsigned char opacity, Kind kind) {
    if (!checkDuration(who, seconds))
        return nullptr;
    return finishCreate(new (std::nothrow) Fade(seconds, opacity, kind));
}

Fade* Fade::create(float seconds, unsigned char opacity) {
    return make("Fade::create", seconds, opacity, Kind::To);
}

Fade* Fade::createIn(float seconds) {
    // Not the same as create(seconds, 255): the opacity matches, but only this one has a reverse.
    return make("Fade::createIn", seconds, 255, Kind::In);
}

Fade* Fade::createOut(float seconds) {
    return make("Fade::createOut", seconds, 0, Kind::Out);
}

void Fade::start(Node* target) {
    TimedAction::start(target);
    from_ = target ? target->opacity() : 255;
}

void Fade::update(float fraction) {
    Node* node = target();
    if (!node)
        return;
    // Worked out in float, so that fading down gives a negative difference and small steps are not
    // lost before rounding.
    const float value =
        static_cast<float>(from_) + (static_cast<float>(to_) - static_cast<float>(from_)) * fraction;
    // An eased fraction can overshoot: from 0 to 255 at 1.1 gives 280.5, which would not fit an
    // unsigned char without the clamp.
    node->setOpacity(static_cast<unsigned char>(std::clamp(std::lround(value), 0L, 255L)));
}

Fade* Fade::clone() const {
    return make("Fade::clone", duration(), to_, kind_);
}

Fade* Fade::reversed() const {
    switch (kind_) {
        case Kind::In:
            return createOut(duration());
        case Kind::Out:
            return createIn(duration());
        case Kind::To:
            break;
    }
    return nullptr;
}

}  // namespace engine
