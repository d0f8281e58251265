#pragma once

#include <cstdint>

#include "engine/base/RefCounted.h"

namespace engine {

class Node;

// Something that changes a node over time. The action runner starts it on a target, steps it with the
// scaled frame time and removes it when it is done.
//
// Lifetime: the runner retains the action and its target while it runs. An action object runs on one
// target at a time; run a clone() to use it on another. Factories, clone() and reversed() return new
// objects with a deferred release (see RefCounted::releaseLater), or null with a log line on bad arguments.
class Action : public RefCounted {
  public:
    static constexpr int kNoTag = -1;

    // Binds the action to its target and resets its progress. Subclasses call the base.
    virtual void start(Node* target);
    // Advances by dtSeconds of scaled time.
    virtual void step(float dtSeconds) = 0;
    // Called once when the action ends or is stopped; unbinds the target. Subclasses call the base.
    // It may be called from inside the action's own step (a call-back that stops its node's actions):
    // composite actions check target() after every child call and return when it is null.
    virtual void stop();
    [[nodiscard]] virtual bool isDone() const = 0;
    // A fresh, unstarted copy; null when the action cannot be copied.
    [[nodiscard]] virtual Action* clone() const = 0;
    // The reverse action where one exists; null otherwise.
    [[nodiscard]] virtual Action* reversed() const { return nullptr; }

    [[nodiscard]] Node* target() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] int tag() const { return tag_; }

  protected:
    Action() = default;
    // Counts start() calls; composites compare it across child calls to notice a stop and restart.
    [[nodiscard]] unsigned runCount() const { return runCount_; }

  private:
    friend class ActionRunner;
    Node* target_ = nullptr;
    int tag_ = kNoTag;
    unsigned runCount_ = 0;
    std::int32_t runnerSlot_ = -1;  // the runner's slot while it runs as a top-level action
};

// An action with a duration in seconds; subclasses implement update() with the elapsed fraction 0..1.
// A zero-length action completes (update(1)) in the step in which it starts. The last step of an action
// always calls update(1) exactly, whatever rounding the summed frame times carry.
//
// Composite actions (sequence, parallel, repeat, ease) drive their children through update() alone, so a
// child's step() is not called when it runs inside one.
class TimedAction : public Action {
  public:
    // Elapsed times within this many seconds of the duration count as finished (float rounding of summed
    // frame times must not cost an extra frame).
    static constexpr float kTimeEpsilon = 1e-5f;

    void start(Node* target) override;
    void step(float dtSeconds) override;
    [[nodiscard]] bool isDone() const override { return elapsed_ >= duration_ - kTimeEpsilon; }
    // Called with the elapsed fraction in 0..1 (eased actions may pass values outside it).
    virtual void update(float fraction) = 0;
    [[nodiscard]] TimedAction* clone() const override = 0;
    [[nodiscard]] TimedAction* reversed() const override { return nullptr; }

    [[nodiscard]] float duration() const { return duration_; }
    [[nodiscard]] float elapsed() const { return elapsed_; }
    // Time of the last step beyond the end of the action (0 while running); repeats hand it on.
    [[nodiscard]] float overshoot() const { return elapsed_ > duration_ ? elapsed_ - duration_ : 0.0f; }

  protected:
    explicit TimedAction(float durationSeconds);
    void setDuration(float seconds) { duration_ = seconds < 0.0f ? 0.0f : seconds; }
    // False, with a log line naming `who`, for a negative or non-finite duration.
    static bool checkDuration(const char* who, float seconds);

  private:
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
    bool started_ = false;
};

}  // namespace engine
