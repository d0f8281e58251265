#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Action;
class Node;

// Steps every running action once per frame, as a system update of the scheduler (so actions see the
// scaled time and run before user updates). A target's actions run only while the target isActive().
// Actions step in the order they were run.
//
// Safe against changes from inside an action's step: stopping actions, running new ones (they start
// stepping next frame), removing or destroying nodes.
//
// Cost: each node keeps the slots of its own running actions, so stopping a node's actions, finding them
// by tag and counting them cost what that node holds, not what the whole game runs.
class ActionRunner {
  public:
    static ActionRunner& instance();

    // Retains action and target; starts the action at once.
    void add(Action* action, Node* target);
    void remove(Action* action);
    void removeAllFrom(Node* target);
    void removeByTag(Node* target, int tag, bool all);
    [[nodiscard]] Action* byTag(const Node* target, int tag) const;
    [[nodiscard]] std::size_t countFor(const Node* target) const;
    [[nodiscard]] std::size_t totalCount() const;

    void tick(float dtSeconds);
    // Stops and drops every action (tests).
    void reset();

  private:
    ActionRunner();
    struct Slot {
        Action* action = nullptr;
        Node* target = nullptr;
        bool live = false;
    };
    void finish(std::uint32_t slot);
    // Drops stopped slots from the run order and recycles them; outside a tick only.
    void compact();

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> order_;  // slots in run order
    std::vector<std::uint32_t> added_;  // run during a tick; they join order_ after it
    std::size_t stopped_ = 0;           // stopped slots still in order_ or added_
    bool ticking_ = false;
    // The slot whose step is running; finishing it defers its releases until the step returns.
    static constexpr std::uint32_t kNotStepping = 0xffffffffu;
    std::uint32_t stepping_ = kNotStepping;
    bool releaseAfterStep_ = false;
};

}  // namespace engine
