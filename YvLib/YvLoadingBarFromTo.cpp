/*
 * Slides a percentage linearly between two ends fixed at creation, so what the bar showed earlier
 * plays no part. start looks the node up once as a ProgressTarget and keeps it in bar_; update
 * writes through that pointer and does nothing until start has found one.
 */
#include "YvLib/YvLoadingBarFromTo.h"

#include <cmath>
#include <new>

#include "engine/actions/ProgressTarget.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

YvLoadingBarFromTo* YvLoadingBarFromTo::create(float durationSeconds, float fromPercent, float toPercent) {
    if (!checkDuration("YvLoadingBarFromTo::create", durationSeconds))
        return nullptr;
    if (!std::isfinite(fromPercent) || !std::isfinite(toPercent)) {
        ENGINE_LOG_ERROR("actions", "YvLoadingBarFromTo::create: percentage is not finite");
        return nullptr;
    }
    return engine::finishCreate(new (std::nothrow)
                                    YvLoadingBarFromTo(durationSeconds, fromPercent, toPercent));
}

void YvLoadingBarFromTo::start(engine::Node* target) {
    TimedAction::start(target);
    // Assigned on every start, so a rerun on a node that is no bar clears the old pointer.
    bar_ = dynamic_cast<engine::ProgressTarget*>(target);
    if (!bar_) {
        ENGINE_LOG_WARN("actions", "YvLoadingBarFromTo: node '%s' shows no percentage",
                        target ? target->name().c_str() : "");
        return;
    }
    bar_->setPercentage(from_);
}

void YvLoadingBarFromTo::update(float fraction) {
    // From 20 to 80 at fraction 0.25 the bar shows 20 + 60 × 0.25 = 35.
    if (bar_ && target())
        bar_->setPercentage(from_ + (to_ - from_) * fraction);
}

YvLoadingBarFromTo* YvLoadingBarFromTo::clone() const {
    return create(duration(), from_, to_);
}

YvLoadingBarFromTo* YvLoadingBarFromTo::reversed() const {
    engine::logAssert("reverse() not supported in YvLoadingBarFromTo");
    return nullptr;
}
