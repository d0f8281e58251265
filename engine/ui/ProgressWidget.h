#pragma once

#include "engine/actions/ProgressTarget.h"
#include "engine/ui/LayoutData.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {

// A picture revealed by a percentage (0..100): radially (a dial filling clockwise from 12 o'clock, or
// counter-clockwise when reversed), horizontally (from the left, or the right when reversed) or vertically
// (from the bottom, or the top). Progress actions drive it; cool-down overlays are made of it.
class ProgressWidget : public Widget, public ProgressTarget {
  public:
    static ProgressWidget* create(const std::string& picture, ProgressType type = ProgressType::Radial);
    [[nodiscard]] const char* kind() const override { return "progress"; }

    void loadPicture(const std::string& picture);
    void setPicture(const std::string& picture) override { loadPicture(picture); }
    void setType(ProgressType type) { type_ = type; }
    [[nodiscard]] ProgressType type() const { return type_; }
    void setReverse(bool reverse) { reverse_ = reverse; }
    [[nodiscard]] bool isReverse() const { return reverse_; }
    // Clamped to 0..100.
    void setPercentage(float percent) override;
    [[nodiscard]] float percentage() const override { return percent_; }

    void setContentSize(Size size) override;
    void draw(Renderer& renderer, const Transform2D& world) override;

  protected:
    ProgressWidget() = default;

  private:
    void drawRadial(Renderer& renderer, const Transform2D& world);

    WidgetPicture picture_;
    ProgressType type_ = ProgressType::Radial;
    float percent_ = 0.0f;
    bool reverse_ = false;
    bool sizeSet_ = false;
};

}  // namespace engine
