#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/RefCounted.h"

namespace engine {

class Node;

// What the event dispatcher keeps for each receiver of input. A listener is either bound to a node or
// has a fixed priority (see EventDispatcher::addListener).
//
// A node-bound listener hears events only while its node is in the running scene, not paused and
// visible with all its ancestors. It does not keep its node alive: when the node is destroyed the
// dispatcher drops the listener.
class EventListener : public RefCounted {
  public:
    enum class Kind { Touch, Key, Controller, Action };
    [[nodiscard]] virtual Kind kind() const = 0;

    // A disabled listener is skipped (it keeps its registration).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    [[nodiscard]] bool isRegistered() const { return registered_; }
    // The node it is bound to, or null (fixed priority, or the node is gone).
    [[nodiscard]] Node* node() const { return node_; }
    [[nodiscard]] int fixedPriority() const { return fixedPriority_; }
    [[nodiscard]] bool isBoundToNode() const { return boundToNode_; }

  protected:
    EventListener() = default;

  private:
    friend class EventDispatcher;
    Node* node_ = nullptr;
    bool boundToNode_ = false;
    int fixedPriority_ = 0;
    bool registered_ = false;
    bool enabled_ = true;
    std::uint64_t order_ = 0;  // registration order, to keep ties stable
    std::size_t index_ = 0;    // place in the dispatcher's list while listed_
    bool listed_ = false;      // in the dispatcher's list (registered, or removed and not yet dropped)
};

}  // namespace engine
