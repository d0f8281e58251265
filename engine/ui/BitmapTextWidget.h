#pragma once

#include <memory>
#include <string>

#include "engine/scene/LabelText.h"
#include "engine/ui/Widget.h"

namespace engine {

class BitmapFont;

// Text drawn with a bitmap font (a .fnt resource, see docs/fonts.md), coloured by the node's colour. Its
// content size is the size of the text's line in the font (until set explicitly). A font that cannot be
// read logs and draws nothing.
class BitmapTextWidget : public Widget, public LabelText {
  public:
    static BitmapTextWidget* create(const std::string& text, const std::string& fontFile);
    [[nodiscard]] const char* kind() const override { return "bitmapText"; }

    void setText(const std::string& text);
    [[nodiscard]] const std::string& text() const override { return text_; }
    void setFontFile(const std::string& fontFile);
    [[nodiscard]] const std::string& fontFile() const { return fontFile_; }

    void setContentSize(Size size) override;
    void draw(Renderer& renderer, const Transform2D& world) override;

  protected:
    BitmapTextWidget() = default;

  private:
    void measure();

    std::string text_;
    std::string fontFile_;
    std::shared_ptr<const BitmapFont> font_;
    bool sizeSet_ = false;
};

}  // namespace engine
