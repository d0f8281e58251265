#pragma once

#include <optional>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {

// A rectangle of `contentSize` with an optional background colour and picture (stretched), and optional
// clipping of its children (drawing and touches) to its rectangle.
class Panel : public Widget {
  public:
    static Panel* create(Size size = {});
    [[nodiscard]] const char* kind() const override { return "panel"; }

    // Colour with alpha; nullopt for none. The panel's own colour and opacity multiply in.
    void setBackgroundColor(std::optional<Color> color) { background_ = color; }
    [[nodiscard]] std::optional<Color> backgroundColor() const { return background_; }
    void setBackgroundPicture(const std::string& picture);
    [[nodiscard]] const std::string& backgroundPicture() const { return picture_.name(); }
    void setClippingEnabled(bool clip) { clipping_ = clip; }
    [[nodiscard]] bool clipsChildren() const override { return clipping_; }

    void visit(Renderer& renderer, const Transform2D& parentWorld, Color parentColor,
               unsigned char parentOpacity) override;
    void draw(Renderer& renderer, const Transform2D& world) override;

    // Draws a background (colour, then picture) over `size`; shared with the scroll view.
    static void drawBackground(Renderer& renderer, const Transform2D& world, Size size,
                               const std::optional<Color>& color, WidgetPicture& picture, Color tint,
                               unsigned char opacity);

  protected:
    Panel() = default;

  private:
    std::optional<Color> background_;
    WidgetPicture picture_;
    bool clipping_ = false;
};

}  // namespace engine
