#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Action;
class Node;

// Steps every running action once per frame, as a system update of the scheduler (so actions see the
// scaled time and run before user updates). A target's actions run only while the target isActive().
//
// Safe against changes from inside an action's step: stopping actions, running new ones (they start
// stepping next frame), removing or destroying nodes.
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
    struct Entry {
        Action* action;
        Node* target;
        bool removed;
    };
    void finish(Entry& e);
    std::vector<Entry> entries_;
    std::vector<Entry> added_;
    bool ticking_ = false;
};

}  // namespace engine
