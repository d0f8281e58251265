#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

// The bouncing scatter of a dropped item: it jumps out sideways, bounces along its base line with hops
// that shrink as the height decays, and spins. Movement applied to the node by others during the scatter
// (a scrolling parent, another action) carries over. Duration and hop count follow from the height and a
// random decay speed drawn at creation.
class YvScatterAction : public engine::TimedAction {
  public:
    // height: of the first hop, points (> 0). minSpread, maxSpread: range of the horizontal distance drawn
    // below the height, points. spin: degrees per update added to the distance / 25 turn; 0 never turns.
    // Null (with a log line) for a height that is not a positive finite number.
    static YvScatterAction* create(float height, float minSpread, float maxSpread, float spin);

    void start(engine::Node* target) override;
    void update(float fraction) override;
    [[nodiscard]] YvScatterAction* clone() const override { return nullptr; }

    [[nodiscard]] int bounceCount() const { return bounceCount_; }
    [[nodiscard]] float horizontalDistance() const { return distance_; }
    [[nodiscard]] float decaySpeed() const { return decaySpeed_; }
    [[nodiscard]] float spinStep() const { return spinStep_; }
    [[nodiscard]] float height() const { return height_; }

    static constexpr float kDecayFactor = 0.9798f;

  private:
    explicit YvScatterAction(float height, float minSpread, float maxSpread, float spin);

    engine::Point basePosition_;
    engine::Point lastPosition_;
    int bounceCount_ = 0;
    float rotation_ = 0.0f;  // degrees
    float spinStep_ = 0.0f;  // degrees per update
    float seconds_ = 0.0f;
    float distance_ = 0.0f;  // horizontal travel over the whole scatter, points (negative: leftwards)
    float height_ = 0.0f;    // current hop height, points
    float decayFactor_ = kDecayFactor;
    float decaySpeed_ = 0.0f;
};
