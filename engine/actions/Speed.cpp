/*
 * Wraps an action and scales the time that reaches it. create and setRate share one check, so
 * rate_ stays finite and not negative. start and stop are passed on to the inner action, with
 * innerStarted_ keeping step and stop from touching it outside a run.
 */
#include "engine/actions/Speed.h"

#include <cmath>
#include <new>

#include "engine/base/Factory.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
bool validRate(const char* who, float rate) {
    // NaN compares false with everything, so the sign test alone would let it through.
    if (!std::isfinite(rate) || rate < 0.0f) {
        ENGINE_LOG_ERROR("actions", "%s: bad rate %g (must be finite and >= 0)", who,
                         static_cast<double>(rate));
        return false;
    }
    return true;
}
}  // namespace

Speed::Speed(Action* inner, float rate) : inner_(inner), rate_(rate) {
    inner_->retain();
}

Speed* Speed::create(Action* inner, float rate) {
    if (!inner) {
        ENGINE_LOG_ERROR("actions", "Speed::create: null action");
        return nullptr;
    }
    if (!validRate("Speed::create", rate))
        return nullptr;
    return finishCreate(new (std::nothrow) Speed(inner, rate));
}

Speed::~Speed() {
    inner_->release();
}

void Speed::setRate(float rate) {
    // A refused rate leaves the previous one in force.
    if (validRate("Speed::setRate", rate))
        rate_ = rate;
}

void Speed::start(Node* target) {
    Action::start(target);
    innerStarted_ = true;
    inner_->start(target);
}

void Speed::step(float dtSeconds) {
    // At rate 0.5 a frame of 0.2 s arrives as 0.1 s; at rate 0 the inner action is still stepped,
    // with no time.
    if (innerStarted_)
        inner_->step(dtSeconds * rate_);
}

void Speed::stop() {
    if (innerStarted_) {
        innerStarted_ = false;
        inner_->stop();
    }
    Action::stop();
}

Speed* Speed::clone() const {
    Action* c = inner_->clone();
    return c ? create(c, rate_) : nullptr;
}

Speed* Speed::reversed() const {
    Action* r = inner_->reversed();
    return r ? create(r, rate_) : nullptr;
}

}  // namespace engine
