#include "YvLib/YvRotateWithAction.h"

#include <cmath>
#include <new>

#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

YvRotateWithAction::YvRotateWithAction(engine::TimedAction* inner)
    : TimedAction(inner->duration()), inner_(inner) {
    inner_->retain();
}

YvRotateWithAction::~YvRotateWithAction() {
    inner_->release();
}

YvRotateWithAction* YvRotateWithAction::create(engine::TimedAction* inner) {
    if (!inner) {
        ENGINE_LOG_ERROR("actions", "YvRotateWithAction::create: no inner action");
        return nullptr;
    }
    return engine::finishCreate(new (std::nothrow) YvRotateWithAction(inner));
}

void YvRotateWithAction::start(engine::Node* target) {
    TimedAction::start(target);
    inner_->start(target);
}

void YvRotateWithAction::stop() {
    if (inner_->target())
        inner_->stop();
    TimedAction::stop();
}

// The engine steps the wrapper with the frame time; the inner action is driven by the elapsed fraction
// (the way composites drive their children), so the wrapper also works inside a sequence.
void YvRotateWithAction::step(float dtSeconds) {
    TimedAction::step(dtSeconds);
}

void YvRotateWithAction::update(float fraction) {
    engine::Node* node = target();
    if (!node)
        return;
    const engine::Point p0 = node->position();
    inner_->update(fraction);
    if (!target())
        return;  // the inner action stopped us (a call-back removing the node)
    const engine::Point p1 = node->position();
    const float dx = p1.x - p0.x;
    const float dy = p1.y - p0.y;
    if (dx == 0.0f && dy == 0.0f)
        return;  // no direction this step: keep the previous rotation
    // A vertical step gives ±90 degrees (atan of ±infinity).
    const float radians = dx == 0.0f ? (dy > 0.0f ? -1.5707963f : 1.5707963f) : std::atan(-dy / dx);
    node->setRotation(radians / 3.14159f * 180.0f);
}
