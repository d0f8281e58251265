#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

Scheduler& Scheduler::instance() {
    static Scheduler scheduler;
    return scheduler;
}

void Scheduler::setTimeScale(float scale) {
    timeScale_ = scale < 0.0f ? 0.0f : scale;
}

void Scheduler::reset() {
    // System updates are the engine's own wiring, added once per process (the action runner adds its
    // step when first used): dropping them would leave every later action frozen.
    std::vector<Update> kept;
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (Update& u : *list) {
            if (u.systemId != 0 && !u.dead)
                kept.push_back(std::move(u));
        }
    }
    updates_ = std::move(kept);
    pendingUpdates_.clear();
    updatesDirty_ = true;
    timers_.clear();
    pendingTimers_.clear();
    timeScale_ = 1.0f;
    scaledTime_ = 0.0;
}

void Scheduler::scheduleUpdate(Node* owner, int priority, std::function<void(float)> update) {
    unscheduleUpdate(owner);
    Update entry{owner, 0, priority, nextOrder_++, std::move(update), false};
    if (ticking_) {
        pendingUpdates_.push_back(std::move(entry));
    } else {
        updates_.push_back(std::move(entry));
        updatesDirty_ = true;
    }
}

void Scheduler::unscheduleUpdate(Node* owner) {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (Update& u : *list) {
            if (u.owner == owner && u.systemId == 0)
                u.dead = true;
        }
    }
}

int Scheduler::addSystemUpdate(int priority, std::function<void(float)> update) {
    int id = nextSystemId_++;
    Update entry{nullptr, id, priority, nextOrder_++, std::move(update), false};
    if (ticking_) {
        pendingUpdates_.push_back(std::move(entry));
    } else {
        updates_.push_back(std::move(entry));
        updatesDirty_ = true;
    }
    return id;
}

void Scheduler::removeSystemUpdate(int id) {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (Update& u : *list) {
            if (u.systemId == id)
                u.dead = true;
        }
    }
}

void Scheduler::schedule(Node* owner, const std::string& key, std::function<void(float)> callback,
                         float intervalSeconds, int repeat, float delaySeconds) {
    unschedule(owner, key);
    Timer t{owner,
            key,
            std::move(callback),
            std::max(0.0f, intervalSeconds),
            repeat < 0 ? -1 : repeat + 1,
            std::max(0.0f, delaySeconds),
            0.0f,
            delaySeconds <= 0.0f,
            false};
    if (ticking_) {
        pendingTimers_.push_back(std::move(t));
    } else {
        timers_.push_back(std::move(t));
    }
}

void Scheduler::unschedule(Node* owner, const std::string& key) {
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (Timer& t : *list) {
            if (t.owner == owner && t.key == key)
                t.dead = true;
        }
    }
}

bool Scheduler::isScheduled(const Node* owner, const std::string& key) const {
    for (const auto* list : {&timers_, &pendingTimers_}) {
        for (const Timer& t : *list) {
            if (t.owner == owner && t.key == key && !t.dead)
                return true;
        }
    }
    return false;
}

void Scheduler::unscheduleAll(Node* owner) {
    unscheduleUpdate(owner);
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (Timer& t : *list) {
            if (t.owner == owner)
                t.dead = true;
        }
    }
}

void Scheduler::compact() {
    std::erase_if(updates_, [](const Update& u) { return u.dead; });
    std::erase_if(timers_, [](const Timer& t) { return t.dead; });
    for (Update& u : pendingUpdates_) {
        if (!u.dead)
            updates_.push_back(std::move(u));
        updatesDirty_ = true;
    }
    pendingUpdates_.clear();
    for (Timer& t : pendingTimers_) {
        if (!t.dead)
            timers_.push_back(std::move(t));
    }
    pendingTimers_.clear();
    if (updatesDirty_) {
        std::stable_sort(updates_.begin(), updates_.end(), [](const Update& a, const Update& b) {
            return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
        });
        updatesDirty_ = false;
    }
}

void Scheduler::tick(float dtSeconds) {
    compact();
    const float dt = dtSeconds * timeScale_;
    scaledTime_ += dt;
    ticking_ = true;

    // Index loops: entries are only appended to the pending lists while ticking, never to these.
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        if (updates_[i].dead)
            continue;
        Node* owner = updates_[i].owner;
        if (owner && !owner->isActive())
            continue;
        // Copy: the callback may unschedule (and thereby overwrite) its own entry's function.
        auto fn = updates_[i].fn;
        fn(dt);
    }

    for (std::size_t i = 0; i < timers_.size(); ++i) {
        Timer* t = &timers_[i];
        if (t->dead)
            continue;
        if (t->owner && !t->owner->isActive())
            continue;
        t->elapsed += dt;
        if (!t->delayDone) {
            if (t->elapsed < t->delay)
                continue;
            t->elapsed -= t->delay;
            t->delayDone = true;
            auto fn = t->fn;
            fn(t->elapsed);
            t = &timers_[i];
            if (t->repeatsLeft > 0 && --t->repeatsLeft == 0)
                t->dead = true;
            continue;
        }
        if (t->interval <= 0.0f) {
            float elapsed = t->elapsed;
            t->elapsed = 0.0f;
            auto fn = t->fn;
            fn(elapsed);
            t = &timers_[i];
            if (t->repeatsLeft > 0 && --t->repeatsLeft == 0)
                t->dead = true;
            continue;
        }
        // A long frame may cover several intervals: fire once per interval passed, in order.
        while (!t->dead && t->elapsed >= t->interval) {
            t->elapsed -= t->interval;
            auto fn = t->fn;
            fn(t->interval);
            t = &timers_[i];
            if (t->repeatsLeft > 0 && --t->repeatsLeft == 0)
                t->dead = true;
        }
    }
    ticking_ = false;
    compact();
}

}  // namespace engine
