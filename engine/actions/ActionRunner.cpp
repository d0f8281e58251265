#include "engine/actions/ActionRunner.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"

namespace engine {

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
    Entry e{action, target, false};
    if (ticking_) {
        added_.push_back(e);
    } else {
        entries_.push_back(e);
    }
}

void ActionRunner::finish(Entry& e) {
    // Mark first: stop() may run code that looks at or changes the runner.
    e.removed = true;
    Action* action = e.action;
    Node* target = e.target;
    action->stop();
    action->release();
    target->release();
}

void ActionRunner::remove(Action* action) {
    for (auto* list : {&entries_, &added_}) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            if ((*list)[i].action == action && !(*list)[i].removed) {
                finish((*list)[i]);
                return;
            }
        }
    }
}

void ActionRunner::removeAllFrom(Node* target) {
    for (auto* list : {&entries_, &added_}) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            if ((*list)[i].target == target && !(*list)[i].removed)
                finish((*list)[i]);
        }
    }
}

void ActionRunner::removeByTag(Node* target, int tag, bool all) {
    for (auto* list : {&entries_, &added_}) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            Entry& e = (*list)[i];
            if (!e.removed && e.target == target && e.action->tag() == tag) {
                finish(e);
                if (!all)
                    return;
            }
        }
    }
}

Action* ActionRunner::byTag(const Node* target, int tag) const {
    for (const auto* list : {&entries_, &added_}) {
        for (const Entry& e : *list) {
            if (!e.removed && e.target == target && e.action->tag() == tag)
                return e.action;
        }
    }
    return nullptr;
}

std::size_t ActionRunner::countFor(const Node* target) const {
    std::size_t n = 0;
    for (const auto* list : {&entries_, &added_}) {
        for (const Entry& e : *list) {
            if (!e.removed && e.target == target)
                ++n;
        }
    }
    return n;
}

std::size_t ActionRunner::totalCount() const {
    std::size_t n = 0;
    for (const auto* list : {&entries_, &added_}) {
        for (const Entry& e : *list) {
            if (!e.removed)
                ++n;
        }
    }
    return n;
}

void ActionRunner::tick(float dtSeconds) {
    ticking_ = true;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].removed)
            continue;
        Node* target = entries_[i].target;
        if (!target->isActive())
            continue;
        Action* action = entries_[i].action;
        // Keep both alive across the step even if the step stops this very action.
        action->retain();
        target->retain();
        action->step(dtSeconds);
        if (!entries_[i].removed && action->isDone())
            finish(entries_[i]);
        action->release();
        target->release();
    }
    ticking_ = false;
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    for (const Entry& e : added_) {
        if (!e.removed)
            entries_.push_back(e);
    }
    added_.clear();
}

void ActionRunner::reset() {
    for (auto* list : {&entries_, &added_}) {
        for (Entry& e : *list) {
            if (!e.removed)
                finish(e);
        }
    }
    entries_.clear();
    added_.clear();
}

}  // namespace engine
