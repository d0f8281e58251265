#pragma once

#include "engine/actions/Action.h"

// Runs an inner timed action (a move, a Bézier flight) on the same node and turns the node so that it
// points along the path it travelled in each update: rotation = atan(−dy / dx) in degrees, clockwise
// positive. An update in which the node did not move keeps the previous rotation.
//
// Lifetime: retains the inner action until destroyed. Finished when the inner action is (same duration).
class YvRotateWithAction : public engine::TimedAction {
  public:
    // Null (with a log line) when `inner` is null.
    static YvRotateWithAction* create(engine::TimedAction* inner);
    ~YvRotateWithAction() override;

    void start(engine::Node* target) override;
    void stop() override;
    void step(float dtSeconds) override;
    void update(float fraction) override;
    [[nodiscard]] YvRotateWithAction* clone() const override { return nullptr; }
    [[nodiscard]] YvRotateWithAction* reversed() const override { return nullptr; }

    [[nodiscard]] engine::TimedAction* inner() const { return inner_; }

  private:
    explicit YvRotateWithAction(engine::TimedAction* inner);

    engine::TimedAction* inner_;
};
