/*
 * Plays steps in order by mapping the fraction of the whole onto the step that is current. create
 * records where each step begins; update starts the current step, closes it when its time is over
 * and moves on within the same call until it meets a step still in progress or the last one.
 * current_ and currentStarted_ hold the position between calls, and stop uses them to end just the
 * open step.
 */
#include "engine/actions/Sequence.h"

#include <new>

#include "engine/base/Factory.h"
#include "engine/base/Log.h"

namespace engine {

Sequence* Sequence::create(std::initializer_list<TimedAction*> steps) {
    return create(std::vector<TimedAction*>(steps));
}

Sequence* Sequence::create(const std::vector<TimedAction*>& steps) {
    // Refusing an empty list lets update index steps_ without a check.
    if (steps.empty()) {
        ENGINE_LOG_ERROR("actions", "Sequence::create: no steps");
        return nullptr;
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (!steps[i]) {
            ENGINE_LOG_ERROR("actions", "Sequence::create: step %zu is null", i);
            return nullptr;
        }
    }
    return finishCreate(new (std::nothrow) Sequence(), [&](Sequence* s) {
        float total = 0.0f;
        for (TimedAction* step : steps) {
            step->retain();
            s->steps_.push_back(step);
            // Stores the sum before adding this step: lengths 1, 2 and 3 give begins 0, 1 and 3
            // and a total of 6.
            s->begins_.push_back(total);
            total += step->duration();
        }
        s->setDuration(total);
        return true;
    });
}

Sequence::~Sequence() {
    for (TimedAction* step : steps_)
        step->release();
}

void Sequence::start(Node* target) {
    TimedAction::start(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (currentStarted_) {
        currentStarted_ = false;
        steps_[current_]->stop();
    }
    TimedAction::stop();
}

void Sequence::update(float fraction) {
    const unsigned run = runCount();
    // A step may stop or restart the sequence from inside a call. Going on after that would work
    // on indexes that belong to another run.
    auto interrupted = [&] { return runCount() != run || !target(); };
    const float now = fraction * duration();
    while (true) {
        TimedAction* step = steps_[current_];
        if (!currentStarted_) {
            currentStarted_ = true;
            step->start(target());
            if (interrupted())
                return;
        }
        // The last step is never closed here: it stays started until stop(), so current_ stays in
        // range and the step still follows a fraction that falls back or passes 1.
        const bool last = current_ + 1 == steps_.size();
        const float begin = begins_[current_];
        const float length = step->duration();
        // Fraction 1 closes the earlier steps even if rounding leaves now just short of their end.
        if (!last && (fraction >= 1.0f || now >= begin + length)) {
            step->update(1.0f);
            if (interrupted())
                return;
            currentStarted_ = false;
            step->stop();
            if (interrupted())
                return;
            ++current_;
            continue;
        }
        // Steps of 1 s and 3 s at fraction 0.5 give now = 2: the first is closed and the second
        // gets (2 - 1) / 3, about 0.33. A zero length must not be divided by, so such a step goes
        // straight to its end.
        if (length > 0.0f)
            step->update((now - begin) / length);
        else if (fraction >= 1.0f || now >= begin)
            step->update(1.0f);
        return;
    }
}

Sequence* Sequence::clone() const {
    std::vector<TimedAction*> copies;
    for (const TimedAction* step : steps_) {
        TimedAction* c = step->clone();
        if (!c)
            return nullptr;
        copies.push_back(c);
    }
    return create(copies);
}

Sequence* Sequence::reversed() const {
    std::vector<TimedAction*> backwards;
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
        TimedAction* r = (*it)->reversed();
        if (!r)
            return nullptr;
        backwards.push_back(r);
    }
    return create(backwards);
}

}  // namespace engine
