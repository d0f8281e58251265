#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Changes the target's scale on both axes: to given factors, or by multiplying the start scale.
class Scale : public TimedAction {
  public:
    // Null (with a log line) for a negative or non-finite duration.
    static Scale* createTo(float seconds, float scale) { return createTo(seconds, scale, scale); }
    static Scale* createTo(float seconds, float scaleX, float scaleY);
    static Scale* createBy(float seconds, float factor) { return createBy(seconds, factor, factor); }
    static Scale* createBy(float seconds, float factorX, float factorY);

    void start(Node* target) override;
    void update(float fraction) override;
    [[nodiscard]] Scale* clone() const override;
    // Only a scale-by with non-zero factors reverses.
    [[nodiscard]] Scale* reversed() const override;

  private:
    Scale(float seconds, float x, float y, bool relative)
        : TimedAction(seconds), x_(x), y_(y), relative_(relative) {}
    static Scale* make(const char* who, float seconds, float x, float y, bool relative);
    float x_, y_;
    bool relative_;
    float fromX_ = 1.0f, fromY_ = 1.0f, toX_ = 1.0f, toY_ = 1.0f;
};

}  // namespace engine
