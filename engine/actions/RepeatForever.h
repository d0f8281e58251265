#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Runs a timed action again and again until stopped (by tag, or with the node's actions). The time a
// round runs past its end starts the next round; a zero-length inner action runs once per frame.
class RepeatForever : public Action {
  public:
    // Retains `inner`. Null (with a log line) for a null inner action.
    static RepeatForever* create(TimedAction* inner);
    ~RepeatForever() override;

    void start(Node* target) override;
    void step(float dtSeconds) override;
    void stop() override;
    [[nodiscard]] bool isDone() const override { return false; }
    [[nodiscard]] RepeatForever* clone() const override;
    [[nodiscard]] RepeatForever* reversed() const override;

    [[nodiscard]] long roundsDone() const { return rounds_; }

  private:
    explicit RepeatForever(TimedAction* inner);
    TimedAction* inner_;
    long rounds_ = 0;
    bool innerStarted_ = false;
};

}  // namespace engine
