#pragma once

#include <optional>

#include "engine/ui/PlainScrollView.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {

// The scroll view of layout files: a plain scroll view whose container is its inner container of a given
// size, with an optional background. Content goes into innerContainer() so that it scrolls.
//
// A new inner size puts the content at its start: the inner container's top edge on the view's top edge
// for vertical and two-way views, its left edge on the view's left edge for horizontal ones.
class ScrollView : public PlainScrollView {
  public:
    static ScrollView* create(Size viewSize);
    [[nodiscard]] const char* kind() const override { return "scrollView"; }

    [[nodiscard]] Node* innerContainer() const { return container(); }
    // Never smaller than the view.
    void setInnerContainerSize(Size size);
    [[nodiscard]] Size innerContainerSize() const;

    void setBackgroundColor(std::optional<Color> color) { background_ = color; }
    void setBackgroundPicture(const std::string& picture);

    void draw(Renderer& renderer, const Transform2D& world) override;

  protected:
    ScrollView() = default;

  private:
    std::optional<Color> background_;
    WidgetPicture picture_;
};

}  // namespace engine
