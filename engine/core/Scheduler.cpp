/*
 * Calls per-frame updates and keyed timers with scaled time. Entries live in pools and are named
 * by slot number, in the run lists and in the owning nodes. Unscheduling only marks an entry dead,
 * and entries added during a tick wait in the pending lists; compact() runs before and after the
 * callbacks to recycle dead slots, adopt the pending ones and sort the updates. A slot therefore
 * keeps its meaning for the whole of a tick.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

Scheduler& Scheduler::instance() {
    static Scheduler scheduler;
    return scheduler;
}

void Scheduler::setTimeScale(float scale) {
    // At scale 0 updates still run, with a dt of 0; a negative scale is clamped so that timers
    // never count backwards.
    timeScale_ = scale < 0.0f ? 0.0f : scale;
}

// Call this between ticks, since it empties the pools that tick() holds references into. Nodes
// lose their slot numbers first, because those would point at other entries once the pools refill.
// Kept system updates move to new slots but retain their id and order, so removeSystemUpdate()
// still finds them.
void Scheduler::reset() {
    // System updates are the engine's own wiring, added once per process (the action runner adds its
    // step when first used): dropping them would leave every later action frozen.
    std::vector<Update> kept;
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (std::uint32_t slot : *list) {
            Update& u = updatePool_[slot];
            if (u.dead)
                continue;
            if (u.systemId != 0)
                kept.push_back(std::move(u));
            else if (u.owner)
                u.owner->updateSlot_ = -1;
        }
    }
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (std::uint32_t slot : *list) {
            // A dead timer has already left its node's index, so its owner is not touched.
            if (Node* owner = timerPool_[slot].owner; owner && !timerPool_[slot].dead)
                owner->timerSlots_.clear();
        }
    }
    updatePool_.clear();
    timerPool_.clear();
    freeUpdates_.clear();
    freeTimers_.clear();
    updates_.clear();
    pendingUpdates_.clear();
    for (Update& u : kept) {
        updates_.push_back(static_cast<std::uint32_t>(updatePool_.size()));
        updatePool_.push_back(std::move(u));
    }
    updatesDirty_ = true;
    timers_.clear();
    pendingTimers_.clear();
    timeScale_ = 1.0f;
    scaledTime_ = 0.0;
}

// Free slots come from compact() alone, so an entry killed during a tick is not overwritten while
// its callback may still be running.
std::uint32_t Scheduler::newUpdate(Update entry) {
    std::uint32_t slot;
    if (!freeUpdates_.empty()) {
        slot = freeUpdates_.back();
        freeUpdates_.pop_back();
        updatePool_[slot] = std::move(entry);
    } else {
        slot = static_cast<std::uint32_t>(updatePool_.size());
        updatePool_.push_back(std::move(entry));
    }
    if (ticking_) {
        pendingUpdates_.push_back(slot);
    } else {
        updates_.push_back(slot);
        updatesDirty_ = true;
    }
    return slot;
}

void Scheduler::scheduleUpdate(Node* owner, int priority, std::function<void(float)> update) {
    if (!owner)
        return;
    // A node has one update at most. Scheduling again replaces it and takes a new order number,
    // which puts it behind others of equal priority.
    unscheduleUpdate(owner);
    owner->updateSlot_ = static_cast<std::int32_t>(
        newUpdate(Update{owner, 0, priority, nextOrder_++, std::move(update), false}));
}

void Scheduler::unscheduleUpdate(Node* owner) {
    if (!owner || owner->updateSlot_ < 0)
        return;
    // The function is left in place, as this may be called from inside it; compact() destroys it.
    updatePool_[static_cast<std::uint32_t>(owner->updateSlot_)].dead = true;
    owner->updateSlot_ = -1;
}

int Scheduler::addSystemUpdate(int priority, std::function<void(float)> update) {
    int id = nextSystemId_++;
    // With no owner, tick() runs it without the isActive() test.
    newUpdate(Update{nullptr, id, priority, nextOrder_++, std::move(update), false});
    return id;
}

void Scheduler::removeSystemUpdate(int id) {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (std::uint32_t slot : *list) {
            if (updatePool_[slot].systemId == id)
                updatePool_[slot].dead = true;
        }
    }
}

// Replaces the owner's timer of the same key. The stored count is calls, not repeats: repeat 2
// gives 3 calls, 0 gives 1, and a negative value stays -1, which tick() never counts down. Without
// a delay the first call comes after one interval; with one it comes when the delay ends, and uses
// up one of the calls.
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
    std::uint32_t slot;
    if (!freeTimers_.empty()) {
        slot = freeTimers_.back();
        freeTimers_.pop_back();
        timerPool_[slot] = std::move(t);
    } else {
        slot = static_cast<std::uint32_t>(timerPool_.size());
        timerPool_.push_back(std::move(t));
    }
    if (owner)
        owner->timerSlots_.push_back(slot);
    (ticking_ ? pendingTimers_ : timers_).push_back(slot);
}

void Scheduler::killTimer(std::uint32_t slot) {
    Timer& t = timerPool_[slot];
    // A callback may unschedule its own timer just before tick() ends it for its last repeat, so a
    // second kill does nothing.
    if (t.dead)
        return;
    t.dead = true;
    if (t.owner) {
        auto& own = t.owner->timerSlots_;
        if (auto it = std::find(own.begin(), own.end(), slot); it != own.end())
            own.erase(it);
    }
}

void Scheduler::unschedule(Node* owner, const std::string& key) {
    if (!owner) {
        // Timers without an owner are not indexed.
        for (auto* list : {&timers_, &pendingTimers_}) {
            for (std::uint32_t slot : *list) {
                if (!timerPool_[slot].owner && timerPool_[slot].key == key)
                    timerPool_[slot].dead = true;
            }
        }
        return;
    }
    auto& own = owner->timerSlots_;
    for (std::size_t i = 0; i < own.size(); ++i) {
        if (timerPool_[own[i]].key == key) {
            killTimer(own[i]);
            // killTimer() has just erased from the vector being walked, so the loop must not go
            // on.
            return;  // one timer per key
        }
    }
}

bool Scheduler::isScheduled(const Node* owner, const std::string& key) const {
    if (!owner) {
        for (const auto* list : {&timers_, &pendingTimers_}) {
            for (std::uint32_t slot : *list) {
                const Timer& t = timerPool_[slot];
                if (!t.owner && !t.dead && t.key == key)
                    return true;
            }
        }
        return false;
    }
    // Killed timers leave this index at once, so no dead test is needed, unlike in the ownerless
    // search above.
    for (std::uint32_t slot : owner->timerSlots_) {
        if (timerPool_[slot].key == key)
            return true;
    }
    return false;
}

void Scheduler::unscheduleAll(Node* owner) {
    if (!owner)
        return;
    unscheduleUpdate(owner);
    // Marked directly, as killTimer() would erase from the list under iteration.
    for (std::uint32_t slot : owner->timerSlots_)
        timerPool_[slot].dead = true;
    owner->timerSlots_.clear();
}

// Must not run while callbacks do: it clears functions and frees slots. The two drop helpers act
// as they test, so each listed slot is passed to them once; a second pass would put it on the free
// list twice.
void Scheduler::compact() {
    auto dropUpdate = [this](std::uint32_t slot) {
        Update& u = updatePool_[slot];
        if (!u.dead)
            return false;
        u.fn = nullptr;  // what the callback holds goes now
        freeUpdates_.push_back(slot);
        return true;
    };
    auto dropTimer = [this](std::uint32_t slot) {
        Timer& t = timerPool_[slot];
        if (!t.dead)
            return false;
        t.fn = nullptr;
        freeTimers_.push_back(slot);
        return true;
    };
    std::erase_if(updates_, dropUpdate);
    std::erase_if(timers_, dropTimer);
    for (std::uint32_t slot : pendingUpdates_) {
        if (!dropUpdate(slot))
            updates_.push_back(slot);
        updatesDirty_ = true;
    }
    pendingUpdates_.clear();
    for (std::uint32_t slot : pendingTimers_) {
        if (!dropTimer(slot))
            timers_.push_back(slot);
    }
    pendingTimers_.clear();
    if (updatesDirty_) {
        // Lower priority numbers run first, then the earlier added. Slot numbers cannot decide
        // ties, because they are reused.
        std::stable_sort(updates_.begin(), updates_.end(), [this](std::uint32_t a, std::uint32_t b) {
            const Update& ua = updatePool_[a];
            const Update& ub = updatePool_[b];
            return ua.priority != ub.priority ? ua.priority < ub.priority : ua.order < ub.order;
        });
        updatesDirty_ = false;
    }
}

void Scheduler::tick(float dtSeconds) {
    compact();
    const float dt = dtSeconds * timeScale_;
    scaledTime_ += dt;
    ticking_ = true;

    // Index loops: entries are only appended to the pending lists while ticking, never to these. Pool
    // entries stay where they are and keep their function until compact(), so callbacks run in place
    // even when they unschedule themselves or schedule more.
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        Update& u = updatePool_[updates_[i]];
        if (u.dead)
            continue;
        if (u.owner && !u.owner->isActive())
            continue;
        u.fn(dt);
    }

    for (std::size_t i = 0; i < timers_.size(); ++i) {
        const std::uint32_t slot = timers_[i];
        Timer& t = timerPool_[slot];
        if (t.dead)
            continue;
        // An inactive owner's timer gains no time, so it resumes where it stopped.
        if (t.owner && !t.owner->isActive())
            continue;
        t.elapsed += dt;
        if (!t.delayDone) {
            if (t.elapsed < t.delay)
                continue;
            // Time past the delay is handed to the callback and also kept towards the first
            // interval, which is tested from the next tick on.
            t.elapsed -= t.delay;
            t.delayDone = true;
            t.fn(t.elapsed);
            if (t.repeatsLeft > 0 && --t.repeatsLeft == 0)
                killTimer(slot);
            continue;
        }
        // A zero interval means one call per tick, given the time since the last. The loop below
        // would never end for such a timer if it repeats forever, as it would subtract 0 each
        // time.
        if (t.interval <= 0.0f) {
            float elapsed = t.elapsed;
            t.elapsed = 0.0f;
            t.fn(elapsed);
            if (t.repeatsLeft > 0 && --t.repeatsLeft == 0)
                killTimer(slot);
            continue;
        }
        // A long frame may cover several intervals: fire once per interval passed, in order.
        while (!t.dead && t.elapsed >= t.interval) {
            // With an interval of 0.5 and 1.25 elapsed, this calls twice and leaves 0.25 for the
            // next tick. The dead test before each round stops the catch-up once a callback
            // unschedules the timer or its calls run out.
            t.elapsed -= t.interval;
            t.fn(t.interval);
            if (t.repeatsLeft > 0 && --t.repeatsLeft == 0)
                killTimer(slot);
        }
    }
    ticking_ = false;
    // Frees what finished callbacks hold now rather than at the next tick, and adopts entries the
    // callbacks added, which first run in the next tick.
    compact();
}

}  // namespace engine
