#pragma once

#include <string>

#include "engine/scene/LabelText.h"
#include "engine/ui/LayoutData.h"
#include "engine/ui/Widget.h"

namespace engine {

// A text widget: UTF-8 text in a TTF font ("" = the default font) at a size in points, coloured by the
// node's colour, aligned inside its content size. It holds what it shows; the pixels come from the
// engine's text label, kept as a child, when the label exists in the build.
class TextWidget : public Widget, public LabelText {
  public:
    static TextWidget* create(const std::string& text = "", const std::string& font = "",
                              float fontSize = 20.0f);
    [[nodiscard]] const char* kind() const override { return "text"; }

    void setText(const std::string& text);
    [[nodiscard]] const std::string& text() const override { return text_; }
    void setFont(const std::string& ttfFile);
    [[nodiscard]] const std::string& font() const { return font_; }
    // Points; values below 1 become 1.
    void setFontSize(float points);
    [[nodiscard]] float fontSize() const { return fontSize_; }
    void setAlign(TextAlign align) { align_ = align; }
    [[nodiscard]] TextAlign align() const { return align_; }

  protected:
    TextWidget() = default;
    // Called after any change of text, font or size.
    virtual void textChanged() {}

  private:
    std::string text_;
    std::string font_;
    float fontSize_ = 20.0f;
    TextAlign align_ = TextAlign::Left;
};

}  // namespace engine
