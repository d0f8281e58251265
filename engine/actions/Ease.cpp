/*
 * Wraps a timed action and feeds it a reshaped fraction. The wrapper takes the inner action's
 * duration, and start(), stop() and update() are passed on to it, so the inner action needs no
 * stepping of its own. The reference taken in the constructor is given back in the destructor.
 */
#include "engine/actions/Ease.h"

#include <cmath>
#include <new>

#include "engine/base/Factory.h"
#include "engine/base/Log.h"

namespace engine {

Ease::Ease(TimedAction* inner, EaseCurve curve, EaseMode mode, float parameter)
    : TimedAction(inner->duration()), inner_(inner), curve_(curve), mode_(mode), parameter_(parameter) {
    inner_->retain();
}

Ease* Ease::create(TimedAction* inner, EaseCurve curve, EaseMode mode) {
    return create(inner, curve, mode, defaultEaseParameter(curve));
}

Ease* Ease::create(TimedAction* inner, EaseCurve curve, EaseMode mode, float parameter) {
    if (!inner) {
        ENGINE_LOG_ERROR("actions", "Ease::create: null action");
        return nullptr;
    }
    // Power needs a rate above 0 to start from 0, and Elastic divides by its period. The other
    // curves accept any finite value.
    const bool needsPositive = curve == EaseCurve::Power || curve == EaseCurve::Elastic;
    if (!std::isfinite(parameter) || (needsPositive && parameter <= 0.0f)) {
        ENGINE_LOG_ERROR("actions", "Ease::create: bad parameter %g", static_cast<double>(parameter));
        return nullptr;
    }
    return finishCreate(new (std::nothrow) Ease(inner, curve, mode, parameter));
}

Ease::~Ease() {
    inner_->release();
}

void Ease::start(Node* target) {
    TimedAction::start(target);
    inner_->start(target);
}

void Ease::stop() {
    // The inner action was started with this target, so without one there is nothing to stop.
    if (target())
        inner_->stop();
    TimedAction::stop();
}

void Ease::update(float fraction) {
    // Back and Elastic can pass the inner action fractions below 0 or above 1.
    inner_->update(easeValue(curve_, mode_, fraction, parameter_));
}

Ease* Ease::clone() const {
    TimedAction* c = inner_->clone();
    return c ? create(c, curve_, mode_, parameter_) : nullptr;
}

Ease* Ease::reversed() const {
    TimedAction* r = inner_->reversed();
    if (!r)
        return nullptr;
    // Swapping In and Out retraces the same positions backwards. With Power at rate 2, In at 0.75
    // gives 0.5625; Out at 0.25 gives 0.4375 of the way back, which is the same place. InOut is
    // symmetric and stays as it is.
    EaseMode mode = mode_ == EaseMode::In ? EaseMode::Out : (mode_ == EaseMode::Out ? EaseMode::In : mode_);
    return create(r, curve_, mode, parameter_);
}

}  // namespace engine
