/*
 * Blends the three colour channels from the values the node has at the start. start turns a goal
 * colour or signed deltas into float goals, and update interpolates, rounds and clamps before
 * writing the colour back. Clamping happens only on output, so the goals themselves may lie
 * outside the channel range.
 */
#include "engine/actions/Tint.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/Factory.h"
#include "engine/scene/Node.h"

namespace engine {

Tint* Tint::make(const char* who, float seconds, int r, int g, int b, bool relative) {
    if (!checkDuration(who, seconds))
        return nullptr;
    return finishCreate(new (std::nothrow) Tint(seconds, r, g, b, relative));
}

Tint* Tint::createTo(float seconds, Color color) {
    return make("Tint::createTo", seconds, color.r, color.g, color.b, false);
}

Tint* Tint::createBy(float seconds, int deltaRed, int deltaGreen, int deltaBlue) {
    return make("Tint::createBy", seconds, deltaRed, deltaGreen, deltaBlue, true);
}

void Tint::start(Node* target) {
    TimedAction::start(target);
    if (!target)
        return;
    const Color c = target->color();
    from_[0] = c.r;
    from_[1] = c.g;
    from_[2] = c.b;
    const int goal[3] = {r_, g_, b_};
    // Adding 100 to a channel at 200 aims for 300: fraction 0.5 shows 250, and from about 0.55 on
    // it stays at 255.
    for (int i = 0; i < 3; ++i)
        to_[i] = relative_ ? from_[i] + static_cast<float>(goal[i]) : static_cast<float>(goal[i]);
}

void Tint::update(float fraction) {
    Node* node = target();
    if (!node)
        return;
    unsigned char out[3];
    for (int i = 0; i < 3; ++i) {
        const float v = from_[i] + (to_[i] - from_[i]) * fraction;
        // Without the clamp, 300 would wrap to 44 in the cast.
        out[i] = static_cast<unsigned char>(std::clamp(std::lround(v), 0L, 255L));
    }
    // Alpha is read afresh on each update, so a change of opacity made meanwhile is kept.
    node->setColor(Color{out[0], out[1], out[2], node->color().a});
}

Tint* Tint::clone() const {
    return make("Tint::clone", duration(), r_, g_, b_, relative_);
}

Tint* Tint::reversed() const {
    return relative_ ? createBy(duration(), -r_, -g_, -b_) : nullptr;
}

}  // namespace engine
