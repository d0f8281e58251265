#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// Changes the target's colour (red, green, blue; opacity is left alone): to a colour, or by signed
// amounts per channel added to the start colour. Channels are clamped to 0..255.
class Tint : public TimedAction {
  public:
    // Null (with a log line) for a negative or non-finite duration.
    static Tint* createTo(float seconds, Color color);
    static Tint* createBy(float seconds, int deltaRed, int deltaGreen, int deltaBlue);

    void start(Node* target) override;
    void update(float fraction) override;
    [[nodiscard]] Tint* clone() const override;
    // Only a tint-by reverses.
    [[nodiscard]] Tint* reversed() const override;

  private:
    Tint(float seconds, int r, int g, int b, bool relative)
        : TimedAction(seconds), r_(r), g_(g), b_(b), relative_(relative) {}
    static Tint* make(const char* who, float seconds, int r, int g, int b, bool relative);
    int r_, g_, b_;  // goal colour or deltas
    bool relative_;
    float from_[3] = {255, 255, 255};
    float to_[3] = {255, 255, 255};
};

}  // namespace engine
