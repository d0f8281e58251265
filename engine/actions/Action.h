#pragma once

#include "engine/base/RefCounted.h"

namespace engine {

class Node;

// Something that changes a node over time. The action runner starts it on a target, steps it with the
// scaled frame time and removes it when it is done.
//
// Lifetime: the runner retains the action and its target while it runs. An action object runs on one
// target at a time; run a clone() to use it on another.
class Action : public RefCounted {
  public:
    static constexpr int kNoTag = -1;

    // Binds the action to its target and resets its progress. Subclasses call the base.
    virtual void start(Node* target);
    // Advances by dtSeconds of scaled time.
    virtual void step(float dtSeconds) = 0;
    // Called once when the action ends or is stopped; unbinds the target. Subclasses call the base.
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

  private:
    Node* target_ = nullptr;
    int tag_ = kNoTag;
};

// An action with a duration in seconds; subclasses implement update() with the elapsed fraction 0..1.
// A zero-length action completes (update(1)) in the step in which it starts.
class TimedAction : public Action {
  public:
    void start(Node* target) override;
    void step(float dtSeconds) override;
    [[nodiscard]] bool isDone() const override { return elapsed_ >= duration_; }
    // Called with the elapsed fraction in 0..1 (eased actions may pass values outside it).
    virtual void update(float fraction) = 0;

    [[nodiscard]] float duration() const { return duration_; }
    [[nodiscard]] float elapsed() const { return elapsed_; }
    // Time of the last step beyond the end of the action (0 while running); sequences hand it on.
    [[nodiscard]] float overshoot() const { return elapsed_ > duration_ ? elapsed_ - duration_ : 0.0f; }

  protected:
    explicit TimedAction(float durationSeconds);
    void setDuration(float seconds) { duration_ = seconds < 0.0f ? 0.0f : seconds; }

  private:
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
    bool started_ = false;
};

}  // namespace engine
