/*
 * Runs several timed actions side by side on one target, lasting as long as the longest. Each
 * child goes from NotStarted through Running to Finished, and update() drives these changes by
 * turning the shared fraction into seconds and then into each child's own fraction. Children are
 * retained on creation and released in the destructor. Calls into a child can stop or restart the
 * whole group, so update() checks for that after them.
 */
#include "engine/actions/Parallel.h"

#include <algorithm>
#include <new>

#include "engine/base/Factory.h"
#include "engine/base/Log.h"

namespace engine {

Parallel* Parallel::create(std::initializer_list<TimedAction*> actions) {
    return create(std::vector<TimedAction*>(actions));
}

Parallel* Parallel::create(const std::vector<TimedAction*>& actions) {
    if (actions.empty()) {
        ENGINE_LOG_ERROR("actions", "Parallel::create: no actions");
        return nullptr;
    }
    // Checked in full before anything is allocated or retained, so a null entry leaves nothing to
    // undo.
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i]) {
            ENGINE_LOG_ERROR("actions", "Parallel::create: action %zu is null", i);
            return nullptr;
        }
    }
    return finishCreate(new (std::nothrow) Parallel(), [&](Parallel* p) {
        float longest = 0.0f;
        for (TimedAction* a : actions) {
            a->retain();
            p->actions_.push_back(a);
            longest = std::max(longest, a->duration());
        }
        p->states_.assign(actions.size(), State::NotStarted);
        p->setDuration(longest);
        return true;
    });
}

Parallel::~Parallel() {
    for (TimedAction* a : actions_)
        a->release();
}

void Parallel::start(Node* target) {
    TimedAction::start(target);
    std::fill(states_.begin(), states_.end(), State::NotStarted);
}

void Parallel::stop() {
    // Only children that have started and not ended need a stop. Each is marked before its stop()
    // call, so a nested stop() does not reach it twice.
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (states_[i] == State::Running) {
            states_[i] = State::Finished;
            actions_[i]->stop();
        }
    }
    TimedAction::stop();
}

void Parallel::update(float fraction) {
    const unsigned run = runCount();
    // A new run count or a missing target means states_ now belongs to another run or to none, so
    // this update must not touch it again.
    auto interrupted = [&] { return runCount() != run || !target(); };
    const float now = fraction * duration();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (states_[i] == State::Finished)
            continue;
        TimedAction* a = actions_[i];
        // Children start lazily on the first update, not in start(), so they read the node's state
        // at that moment.
        if (states_[i] == State::NotStarted) {
            states_[i] = State::Running;
            a->start(target());
            if (interrupted())
                return;
        }
        const float length = a->duration();
        // With lengths 1 and 2, fraction 0.6 is 1.2 seconds: the first child ends and the second
        // gets 0.6. A zero-length child ends on an update at fraction 0. Testing the fraction as
        // well makes sure the longest child ends even if rounding leaves now just short of its
        // length.
        if (fraction >= 1.0f || now >= length) {
            a->update(1.0f);
            if (interrupted())
                return;
            // Marked first, so that if the child's stop() leads to stop() on the group, this child
            // is not stopped again.
            states_[i] = State::Finished;
            a->stop();
        } else {
            a->update(now / length);
        }
        if (interrupted())
            return;
    }
}

Parallel* Parallel::clone() const {
    std::vector<TimedAction*> copies;
    for (const TimedAction* a : actions_) {
        TimedAction* c = a->clone();
        if (!c)
            return nullptr;
        copies.push_back(c);
    }
    return create(copies);
}

Parallel* Parallel::reversed() const {
    std::vector<TimedAction*> copies;
    for (const TimedAction* a : actions_) {
        TimedAction* r = a->reversed();
        // One child without a reverse, such as a move-to, leaves the whole group without one.
        if (!r)
            return nullptr;
        copies.push_back(r);
    }
    return create(copies);
}

}  // namespace engine
