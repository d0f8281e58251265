#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

// Runs timed actions one after the other; its duration is the sum of theirs.
//
// A long frame never skips a step: the time a step runs past its end is handed on to the next one, so in
// one huge frame every step starts, finishes (update(1)) and stops, in order, and every call-back fires
// exactly once. A step is started when the sequence reaches it and stopped when it finishes or when the
// sequence is stopped. The sequence only moves forward: an eased fraction that falls back does not restart
// finished steps.
class Sequence : public TimedAction {
  public:
    // The sequence retains its steps. Null (with a log line) when the list is empty or holds a null.
    static Sequence* create(std::initializer_list<TimedAction*> steps);
    static Sequence* create(const std::vector<TimedAction*>& steps);
    ~Sequence() override;

    void start(Node* target) override;
    void stop() override;
    void update(float fraction) override;
    [[nodiscard]] Sequence* clone() const override;
    // The steps reversed, in reverse order; null when a step has no reverse.
    [[nodiscard]] Sequence* reversed() const override;

    [[nodiscard]] std::size_t stepCount() const { return steps_.size(); }

  private:
    Sequence() : TimedAction(0.0f) {}
    std::vector<TimedAction*> steps_;
    std::vector<float> begins_;  // start time of each step, seconds from the start of the sequence
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

}  // namespace engine
