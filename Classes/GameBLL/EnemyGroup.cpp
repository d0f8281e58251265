/*
 * Links and unlinks the nodes of a level's wave tree, keeping a parent's retained child list and
 * each child's plain parent pointer in step.
 */
#include "Classes/GameBLL/EnemyGroup.h"

#include <algorithm>
#include <new>

#include "engine/base/Factory.h"

EnemyGroup* EnemyGroup::create() {
    return engine::finishCreate(new (std::nothrow) EnemyGroup());
}

void EnemyGroup::add(EnemyGroup* child) {
    if (!child || child == this)
        return;
    children_.emplace_back(child);
    child->parent_ = this;
}

void EnemyGroup::remove(EnemyGroup* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const engine::Retained<EnemyGroup>& c) { return c.get() == child; });
    if (it == children_.end())
        return;
    // Cleared first, because the erase drops the list's reference and may free the child.
    child->parent_ = nullptr;
    children_.erase(it);
}

void EnemyGroup::removeForParent() {
    if (children_.empty() && parent_)
        parent_->remove(this);
}

std::vector<engine::Retained<EnemyGroup>> EnemyGroup::takeChildren() {
    std::vector<engine::Retained<EnemyGroup>> taken;
    // The swap leaves this node childless at once; the references move with the list.
    taken.swap(children_);
    for (auto& child : taken)
        child->parent_ = nullptr;
    return taken;
}
