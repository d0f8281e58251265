#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"

// One node of a level's wave tree: the root, a map segment, an enemy group or an enemy entry.
//
// Every node carries the map area whose entry releases its group (copied down from its segment); an entry
// also carries its parsed rectangle {{id, level}, {count, mode}} and the text it was parsed from.
// Lifetime: children are retained in script order; the parent pointer is not (null for the root).
class EnemyGroup : public engine::RefCounted {
  public:
    // A new node (deferred release). Null only when allocation fails.
    static EnemyGroup* create();

    // Appends `child` (retained) and makes this node its parent.
    void add(EnemyGroup* child);
    // Erases `child` from the children (it loses its parent); nothing when it is not a child.
    void remove(EnemyGroup* child);
    // When this node has no children left and has a parent, the parent removes it. The node may be freed by
    // this call unless the caller holds it.
    void removeForParent();

    engine::Rect area{};
    engine::Rect entry{};
    std::string name;
    std::string entryText;

    [[nodiscard]] const std::vector<engine::Retained<EnemyGroup>>& children() const { return children_; }
    // Moves the children out (they keep this node as parent pointer cleared).
    std::vector<engine::Retained<EnemyGroup>> takeChildren();
    [[nodiscard]] EnemyGroup* parent() const { return parent_; }

  protected:
    EnemyGroup() = default;

  private:
    std::vector<engine::Retained<EnemyGroup>> children_;
    EnemyGroup* parent_ = nullptr;
};
