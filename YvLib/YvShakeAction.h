#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

// Shakes a node around the position it had at start: every update moves it to a fresh random offset of
// at most strength × (1 − t) points on each axis, so the shake dies down over the duration. Stopping the
// action (at its end or earlier) puts the node back exactly where it started.
class YvShakeAction : public engine::TimedAction {
  public:
    // Same strength, in points, on both axes.
    static YvShakeAction* create(float durationSeconds, float strength);
    // Null (with a log line) for a negative or non-finite duration.
    static YvShakeAction* createWithStrength(float durationSeconds, float strengthX, float strengthY);

    void start(engine::Node* target) override;
    void stop() override;
    void update(float fraction) override;
    // A shake is tied to the start position of its node: neither copied nor reversed.
    [[nodiscard]] YvShakeAction* clone() const override { return nullptr; }
    [[nodiscard]] YvShakeAction* reversed() const override { return nullptr; }

    // Uniform random number in [a, b) from the engine's seeded source.
    [[nodiscard]] static float fgRangeRand(float a, float b);

  private:
    YvShakeAction(float durationSeconds, float strengthX, float strengthY)
        : TimedAction(durationSeconds), strengthX_(strengthX), strengthY_(strengthY) {}

    engine::Point startPosition_;
    float strengthX_;
    float strengthY_;
};
