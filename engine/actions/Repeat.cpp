/*
 * Spreads one fraction over several rounds of an inner action. start only resets the counters;
 * update opens a round when it needs one, feeds it its share of the time, and closes it at its
 * end, going on to later rounds in the same call. innerStarted_ tells whether a round is open, so
 * stop reaches the inner action only then.
 */
#include "engine/actions/Repeat.h"

#include <new>

#include "engine/base/Factory.h"
#include "engine/base/Log.h"

namespace engine {

Repeat::Repeat(TimedAction* inner, int times)
    : TimedAction(inner->duration() * static_cast<float>(times)), inner_(inner), times_(times) {
    inner_->retain();
}

Repeat* Repeat::create(TimedAction* inner, int times) {
    if (!inner) {
        ENGINE_LOG_ERROR("actions", "Repeat::create: null action");
        return nullptr;
    }
    if (times < 1) {
        ENGINE_LOG_ERROR("actions", "Repeat::create: %d rounds (must be at least 1)", times);
        return nullptr;
    }
    return finishCreate(new (std::nothrow) Repeat(inner, times));
}

Repeat::~Repeat() {
    inner_->release();
}

void Repeat::start(Node* target) {
    TimedAction::start(target);
    done_ = 0;
    innerStarted_ = false;
}

void Repeat::stop() {
    if (innerStarted_) {
        innerStarted_ = false;
        inner_->stop();
    }
    TimedAction::stop();
}

void Repeat::update(float fraction) {
    const unsigned run = runCount();
    // Calls into the inner action may stop or restart this one; a changed run count or a lost
    // target makes update leave the new state alone.
    auto interrupted = [&] { return runCount() != run || !target(); };
    const float length = inner_->duration();
    const float now = fraction * duration();
    while (done_ < times_) {
        if (!innerStarted_) {
            innerStarted_ = true;
            inner_->start(target());
            if (interrupted())
                return;
        }
        // Fraction 1 closes all remaining rounds whatever float rounding did to now, and a zero
        // length never reaches the division below. With 3 rounds of 2 s, fraction 0.5 gives now =
        // 3: round 0 ends at 2, and round 1 gets (3 - 2) / 2 = 0.5.
        const bool roundOver =
            fraction >= 1.0f || length <= 0.0f || now >= static_cast<float>(done_ + 1) * length;
        if (!roundOver) {
            inner_->update((now - static_cast<float>(done_) * length) / length);
            return;
        }
        inner_->update(1.0f);
        if (interrupted())
            return;
        // Cleared before the call, so a stop() arriving from inside it does not stop the inner
        // action again.
        innerStarted_ = false;
        inner_->stop();
        if (interrupted())
            return;
        ++done_;
    }
}

Repeat* Repeat::clone() const {
    TimedAction* c = inner_->clone();
    return c ? create(c, times_) : nullptr;
}

Repeat* Repeat::reversed() const {
    TimedAction* r = inner_->reversed();
    return r ? create(r, times_) : nullptr;
}

}  // namespace engine
