/*
 * Creates cubic curve moves and steps them from the fraction passed to update(). The factories,
 * clone() and reversed() all end in make(), which checks the duration before it allocates. start()
 * has to run first, because update() measures from the position recorded there.
 */
#include "engine/actions/BezierMove.h"

#include <new>

#include "engine/base/Factory.h"
#include "engine/scene/Node.h"

namespace engine {

BezierMove* BezierMove::make(const char* who, float seconds, Point c1, Point c2, Point end, bool relative) {
    if (!checkDuration(who, seconds))
        return nullptr;
    return finishCreate(new (std::nothrow) BezierMove(seconds, c1, c2, end, relative));
}

BezierMove* BezierMove::createTo(float seconds, Point control1, Point control2, Point end) {
    return make("BezierMove::createTo", seconds, control1, control2, end, false);
}

BezierMove* BezierMove::createBy(float seconds, Point control1, Point control2, Point end) {
    return make("BezierMove::createBy", seconds, control1, control2, end, true);
}

// The four weights sum to 1, so t = 0 gives p0 and t = 1 gives p3. At t = 0.5 they are 1/8, 3/8,
// 3/8 and 1/8.
Point BezierMove::pointAt(Point p0, Point p1, Point p2, Point p3, float t) {
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

void BezierMove::start(Node* target) {
    TimedAction::start(target);
    from_ = target ? target->position() : Point{};
    last_ = from_;
}

void BezierMove::update(float fraction) {
    Node* node = target();
    if (!node)
        return;
    if (relative_) {
        // Movement by others since the last update shifts the curve's origin. last_ has to hold
        // exactly what is written to the node, or this action's own step would count as outside
        // movement next time.
        from_ += node->position() - last_;
        last_ = from_ + pointAt({}, c1_, c2_, end_, fraction);
        node->setPosition(last_);
    } else {
        node->setPosition(pointAt(from_, c1_, c2_, end_, fraction));
    }
}

BezierMove* BezierMove::clone() const {
    return make("BezierMove::clone", duration(), c1_, c2_, end_, relative_);
}

BezierMove* BezierMove::reversed() const {
    // On one axis, controls 1 and 3 with end 4 become controls -1 and -3 with end -4.
    if (!relative_)
        return nullptr;
    // Seen from the end point, the start is at -end and the controls swap places.
    return createBy(duration(), c2_ - end_, c1_ - end_, -end_);
}

}  // namespace engine
