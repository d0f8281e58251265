#include "engine/actions/ActionRunner.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
// Stopped slots are recycled outside a tick once they are this many and more than the live ones, so
// removals between frames stay constant time on average.
constexpr std::size_t kCompactThreshold = 64;
}  // namespace

ActionRunner& ActionRunner::instance() {
    static ActionRunner runner;
    return runner;
}

ActionRunner::ActionRunner() {
    Scheduler::instance().addSystemUpdate(Scheduler::kSystemPriority, [this](float dt) { tick(dt); });
}

void ActionRunner::add(Action* action, Node* target) {
    if (!action || !target)
        return;
    action->retain();
    target->retain();
    action->start(target);
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[slot] = Slot{action, target, true};
    action->runnerSlot_ = static_cast<std::int32_t>(slot);
    target->actionSlots_.push_back(slot);
    (ticking_ ? added_ : order_).push_back(slot);
}

void ActionRunner::finish(std::uint32_t slot) {
    // Unlink first: stop() may run code that looks at or changes the runner.
    Slot& s = slots_[slot];
    s.live = false;
    Action* action = s.action;
    Node* target = s.target;
    s.action = nullptr;
    s.target = nullptr;
    ++stopped_;
    if (action->runnerSlot_ == static_cast<std::int32_t>(slot))
        action->runnerSlot_ = -1;
    auto& own = target->actionSlots_;
    if (auto it = std::find(own.begin(), own.end(), slot); it != own.end())
        own.erase(it);
    action->stop();
    if (slot == stepping_) {
        // Stopped from inside its own step: both stay alive until the step has returned.
        releaseAfterStep_ = true;
        return;
    }
    action->release();
    target->release();
    if (!ticking_ && stopped_ >= kCompactThreshold && stopped_ * 2 > order_.size() + added_.size())
        compact();
}

void ActionRunner::remove(Action* action) {
    if (!action)
        return;
    const std::int32_t slot = action->runnerSlot_;
    if (slot >= 0 && static_cast<std::size_t>(slot) < slots_.size() &&
        slots_[static_cast<std::uint32_t>(slot)].action == action) {
        finish(static_cast<std::uint32_t>(slot));
        return;
    }
    // The same action object run twice: the earlier slot is still on its target.
    if (Node* target = action->target()) {
        for (std::uint32_t s : target->actionSlots_) {
            if (slots_[s].action == action) {
                finish(s);
                return;
            }
        }
    }
}

void ActionRunner::removeAllFrom(Node* target) {
    if (!target)
        return;
    if (target->actionSlots_.empty())
        return;
    // The runner's references may be the target's last: keep it while its list is walked.
    target->retain();
    // In run order; a stop() that runs new actions on the target has them stopped too.
    while (!target->actionSlots_.empty())
        finish(target->actionSlots_.front());
    target->release();
}

void ActionRunner::removeByTag(Node* target, int tag, bool all) {
    if (!target)
        return;
    auto& own = target->actionSlots_;
    if (own.empty())
        return;
    target->retain();  // as in removeAllFrom
    for (std::size_t i = 0; i < own.size();) {
        const std::uint32_t slot = own[i];
        if (slots_[slot].action->tag() != tag) {
            ++i;
            continue;
        }
        finish(slot);
        if (!all)
            break;
        i = 0;  // stop() may have changed the target's actions
    }
    target->release();
}

Action* ActionRunner::byTag(const Node* target, int tag) const {
    if (!target)
        return nullptr;
    for (std::uint32_t slot : target->actionSlots_) {
        if (slots_[slot].action->tag() == tag)
            return slots_[slot].action;
    }
    return nullptr;
}

std::size_t ActionRunner::countFor(const Node* target) const {
    return target ? target->actionSlots_.size() : 0;
}

std::size_t ActionRunner::totalCount() const {
    return order_.size() + added_.size() - stopped_;
}

void ActionRunner::compact() {
    auto recycle = [this](std::uint32_t slot) {
        if (slots_[slot].live)
            return false;
        freeSlots_.push_back(slot);
        return true;
    };
    std::erase_if(order_, recycle);
    for (std::uint32_t slot : added_) {
        if (!recycle(slot))
            order_.push_back(slot);
    }
    added_.clear();
    stopped_ = 0;
}

void ActionRunner::tick(float dtSeconds) {
    ticking_ = true;
    // Slots are not recycled during the tick, so an index names the same action throughout; slots_ may
    // grow (and move) inside a step, hence no references across the calls.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const std::uint32_t slot = order_[i];
        if (!slots_[slot].live)
            continue;
        Node* target = slots_[slot].target;
        if (!target->isActive())
            continue;
        Action* action = slots_[slot].action;
        stepping_ = slot;
        action->step(dtSeconds);
        stepping_ = kNotStepping;
        if (releaseAfterStep_) {
            releaseAfterStep_ = false;
            action->release();
            target->release();
        } else if (slots_[slot].live && action->isDone()) {
            finish(slot);
        }
    }
    ticking_ = false;
    compact();
}

void ActionRunner::reset() {
    const bool wasTicking = ticking_;
    ticking_ = true;  // no recycling while the lists are walked
    for (auto* list : {&order_, &added_}) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (slots_[(*list)[i]].live)
                finish((*list)[i]);
        }
    }
    ticking_ = wasTicking;
    order_.clear();
    added_.clear();
    slots_.clear();
    freeSlots_.clear();
    stopped_ = 0;
}

}  // namespace engine
