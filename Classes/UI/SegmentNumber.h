#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

// An integer drawn as seven-segment digits made of solid rectangles, for screens that show figures
// before text labels are available. The node's lower-left corner is the lower-left corner of the first
// digit; its content size covers all digits.
class SegmentNumber : public engine::Node {
  public:
    // `digitHeight` in points; digits are half as wide, strokes a tenth of the height thick.
    static SegmentNumber* create(int value, float digitHeight, engine::Color color);

    void setValue(int value);
    [[nodiscard]] int value() const { return value_; }
    [[nodiscard]] const char* kind() const override { return "segment-number"; }

  protected:
    SegmentNumber() = default;
    bool init(int value, float digitHeight, engine::Color color);

  private:
    void rebuild();
    void addDigit(int digit, float left);

    int value_ = 0;
    float digitHeight_ = 0.0f;
    engine::Color color_;
};
