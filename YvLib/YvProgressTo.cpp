/*
 * Moves a percentage from whatever the bar shows at start to a fixed goal, and writes the seconds
 * left on a separate label. The two halves work independently: on a node without a percentage the
 * label still counts down, and a null label only leaves out the text.
 */
#include "YvLib/YvProgressTo.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "YvLib/YvDynamicLabel.h"
#include "engine/actions/ProgressTarget.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

YvProgressTo::YvProgressTo(float durationSeconds, float toPercent, engine::Node* label)
    : TimedAction(durationSeconds), label_(label), to_(toPercent) {
    // Paired with the release in the destructor; it keeps the label valid for update even if its
    // other owners let go.
    if (label_)
        label_->retain();
}

YvProgressTo::~YvProgressTo() {
    if (label_)
        label_->release();
}

YvProgressTo* YvProgressTo::create(float durationSeconds, float toPercent, engine::Node* label) {
    if (!checkDuration("YvProgressTo::create", durationSeconds))
        return nullptr;
    if (!std::isfinite(toPercent)) {
        ENGINE_LOG_ERROR("actions", "YvProgressTo::create: percentage is not finite");
        return nullptr;
    }
    return engine::finishCreate(new (std::nothrow) YvProgressTo(durationSeconds, toPercent, label));
}

void YvProgressTo::start(engine::Node* target) {
    TimedAction::start(target);
    bar_ = dynamic_cast<engine::ProgressTarget*>(target);
    if (bar_)
        from_ = bar_->percentage();
    else
        ENGINE_LOG_WARN("actions", "YvProgressTo: node '%s' shows no percentage",
                        target ? target->name().c_str() : "");
}

void YvProgressTo::update(float fraction) {
    if (!target())
        return;
    if (bar_)
        bar_->setPercentage(from_ + (to_ - from_) * fraction);
    if (label_) {
        char text[32];
        // With a duration of 4 seconds, fraction 0.25 prints 4 × 0.75 as "3.0".
        std::snprintf(text, sizeof text, "%0.1f", static_cast<double>(duration() * (1.0f - fraction)));
        YvDynamicLabel::setNodeText(label_, text);
    }
}

YvProgressTo* YvProgressTo::clone() const {
    // from_ is not passed on, because the copy reads its own at start. The copy also retains the
    // label for itself.
    return create(duration(), to_, label_);
}

YvProgressTo* YvProgressTo::reversed() const {
    engine::logAssert("reverse() not supported in YvProgressTo");
    return nullptr;
}
