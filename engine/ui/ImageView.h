#pragma once

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {

// A picture widget. Its content size is the picture's size until a size is set explicitly; the picture is
// stretched over the content size.
class ImageView : public Widget {
  public:
    // `picture` may be "" (nothing shown); one that cannot be found logs and shows nothing.
    static ImageView* create(const std::string& picture = "");
    [[nodiscard]] const char* kind() const override { return "image"; }

    // Keeps an explicitly set size; otherwise takes the new picture's size.
    void loadPicture(const std::string& picture);
    void setPicture(const std::string& picture) override { loadPicture(picture); }
    [[nodiscard]] const std::string& picture() const { return picture_.name(); }
    void setContentSize(Size size) override;

    void draw(Renderer& renderer, const Transform2D& world) override;

  protected:
    ImageView() = default;

  private:
    WidgetPicture picture_;
    bool sizeSet_ = false;
};

}  // namespace engine
