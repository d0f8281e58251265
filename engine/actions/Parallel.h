#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

// Runs timed actions at the same time on one target; its duration is the longest of theirs. Each action
// is stopped as soon as it finishes (a shorter one does not wait for the longest).
class Parallel : public TimedAction {
  public:
    // Retains its actions. Null (with a log line) when the list is empty or holds a null.
    static Parallel* create(std::initializer_list<TimedAction*> actions);
    static Parallel* create(const std::vector<TimedAction*>& actions);
    ~Parallel() override;

    void start(Node* target) override;
    void stop() override;
    void update(float fraction) override;
    [[nodiscard]] Parallel* clone() const override;
    [[nodiscard]] Parallel* reversed() const override;

  private:
    Parallel() : TimedAction(0.0f) {}
    enum class State { NotStarted, Running, Finished };
    std::vector<TimedAction*> actions_;
    std::vector<State> states_;
};

}  // namespace engine
