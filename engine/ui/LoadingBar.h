#pragma once

#include "engine/actions/ProgressTarget.h"
#include "engine/ui/LayoutData.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {

// A bar picture shown from one side up to `percent` of its width (0..100). Progress actions drive it.
class LoadingBar : public Widget, public ProgressTarget {
  public:
    static LoadingBar* create(const std::string& picture = "", float percent = 100.0f);
    [[nodiscard]] const char* kind() const override { return "loadingBar"; }

    void loadPicture(const std::string& picture);
    void setPicture(const std::string& picture) override { loadPicture(picture); }
    // Clamped to 0..100.
    void setPercent(float percent);
    [[nodiscard]] float percent() const { return percent_; }
    void setPercentage(float percent) override { setPercent(percent); }
    [[nodiscard]] float percentage() const override { return percent_; }
    // The side the bar grows from.
    void setDirection(BarDirection direction) { direction_ = direction; }
    [[nodiscard]] BarDirection direction() const { return direction_; }

    void setContentSize(Size size) override;
    void draw(Renderer& renderer, const Transform2D& world) override;

  protected:
    LoadingBar() = default;

  private:
    WidgetPicture picture_;
    float percent_ = 100.0f;
    BarDirection direction_ = BarDirection::LeftToRight;
    bool sizeSet_ = false;
};

}  // namespace engine
