/*
 * Loops an inner timed action and never finishes by itself. start opens the first round; step
 * passes time on and, once the inner action is done, stops it, counts the round, starts it again
 * and hands over the leftover time. innerStarted_ marks an open round, and without one step and
 * stop leave the inner action alone.
 */
#include "engine/actions/RepeatForever.h"

#include <new>

#include "engine/base/Factory.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
// Bound on the rounds of one frame, so a tiny inner duration and a huge frame cannot hang the game.
constexpr int kMaxRoundsPerStep = 100000;
}  // namespace

RepeatForever::RepeatForever(TimedAction* inner) : inner_(inner) {
    inner_->retain();
}

RepeatForever* RepeatForever::create(TimedAction* inner) {
    if (!inner) {
        ENGINE_LOG_ERROR("actions", "RepeatForever::create: null action");
        return nullptr;
    }
    return finishCreate(new (std::nothrow) RepeatForever(inner));
}

RepeatForever::~RepeatForever() {
    inner_->release();
}

void RepeatForever::start(Node* target) {
    Action::start(target);
    rounds_ = 0;
    // Set before the inner start, so a stop() from inside that call still reaches the inner
    // action.
    innerStarted_ = true;
    inner_->start(target);
}

void RepeatForever::stop() {
    if (innerStarted_) {
        innerStarted_ = false;
        inner_->stop();
    }
    Action::stop();
}

void RepeatForever::step(float dtSeconds) {
    const unsigned run = runCount();
    auto interrupted = [&] { return runCount() != run || !target(); };
    if (!innerStarted_)
        return;
    inner_->step(dtSeconds);
    for (int round = 0; !interrupted() && inner_->isDone() && round < kMaxRoundsPerStep; ++round) {
        // Read while the inner action still describes the finished round. With rounds of 1 s and a
        // step of 2.5 s the carry is 1.5, then 0.5, so two rounds are counted and the third is
        // left half done.
        const float carry = inner_->overshoot();
        innerStarted_ = false;
        inner_->stop();
        ++rounds_;
        if (interrupted())
            return;
        innerStarted_ = true;
        inner_->start(target());
        // A zero-length round would use up none of the carry, so the next one waits for the next
        // step.
        if (interrupted() || inner_->duration() <= 0.0f)
            return;
        if (carry <= 0.0f)
            return;
        inner_->step(carry);
    }
}

RepeatForever* RepeatForever::clone() const {
    TimedAction* c = inner_->clone();
    return c ? create(c) : nullptr;
}

RepeatForever* RepeatForever::reversed() const {
    TimedAction* r = inner_->reversed();
    return r ? create(r) : nullptr;
}

}  // namespace engine
