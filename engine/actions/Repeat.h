#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Runs a timed action a given number of times; its duration is that many times the inner one's. Each
// round starts, finishes (update(1)) and stops the inner action; one long frame may cover several rounds,
// and a zero-length inner action runs every round in the frame the repeat starts.
class Repeat : public TimedAction {
  public:
    // Retains `inner`. Null (with a log line) for a null inner action or fewer than one round.
    static Repeat* create(TimedAction* inner, int times);
    ~Repeat() override;

    void start(Node* target) override;
    void stop() override;
    void update(float fraction) override;
    [[nodiscard]] Repeat* clone() const override;
    [[nodiscard]] Repeat* reversed() const override;

    [[nodiscard]] int times() const { return times_; }
    [[nodiscard]] int roundsDone() const { return done_; }

  private:
    Repeat(TimedAction* inner, int times);
    TimedAction* inner_;
    int times_;
    int done_ = 0;
    bool innerStarted_ = false;
};

}  // namespace engine
