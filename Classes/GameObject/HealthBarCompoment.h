#pragma once

#include <string>

#include "engine/scene/Sprite.h"

namespace engine {
class ProgressNode;
}

// A two-layer health bar: the frame picture with a back and a front bar on it. The front bar drops at
// once to the new value; the back bar follows 0.1 s later over 0.2 s, so the part just lost stays visible
// for a moment. Reaching 0 hides the whole bar when the back bar has drained.
//
// Space: the bars sit at the frame's centre and shrink from the right towards the left edge.
// Lifetime: the bars are children of the frame.
class HealthBarCompoment : public engine::Sprite {
  public:
    // Null when the frame picture cannot be loaded. An empty front or back name builds no such layer.
    static HealthBarCompoment* create(const std::string& frameImage, const std::string& frontImage,
                                      const std::string& backImage);

    // Builds the back bar (z-order 1) and the front bar (z-order 2) from the pictures that are given.
    void setProgressTimer(const std::string& frontImage, const std::string& backImage);
    // 0..100.
    void setHpPercentage(float percent);
    void setHpVisible(bool visible) { setVisible(visible); }

    [[nodiscard]] engine::ProgressNode* frontBar() const { return front_; }
    [[nodiscard]] engine::ProgressNode* backBar() const { return back_; }

    static constexpr float kDrainDelaySeconds = 0.1f;
    static constexpr float kDrainSeconds = 0.2f;

  protected:
    HealthBarCompoment() = default;

  private:
    engine::ProgressNode* makeBar(const std::string& image, int zOrder);

    engine::ProgressNode* back_ = nullptr;   // child; null without a back picture
    engine::ProgressNode* front_ = nullptr;  // child; null without a front picture
};
