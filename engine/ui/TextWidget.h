#pragma once

#include <string>

#include "engine/scene/LabelText.h"
#include "engine/ui/LayoutData.h"
#include "engine/ui/Widget.h"

namespace engine {

// A text widget: UTF-8 text in a TTF font ("" = the default font) at a size in points, coloured by the
// node's colour. The pixels come from an engine text label kept as its child. Without an explicit size the
// widget takes the text's size; with one, the text is wrapped to its width and aligned inside it.
class Label;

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
    void setAlign(TextAlign align);
    [[nodiscard]] TextAlign align() const { return align_; }

    void setContentSize(Size size) override;
    // The label that draws the text; null when its font cannot be opened.
    [[nodiscard]] Label* label() const { return label_; }

  protected:
    TextWidget() = default;

  private:
    // Rebuilds or updates the label after a change of text, font, size or alignment.
    void textChanged(bool fontChanged);

    Label* label_ = nullptr;  // a child of this node
    bool sizeSet_ = false;
    std::string text_;
    std::string font_;
    float fontSize_ = 20.0f;
    TextAlign align_ = TextAlign::Left;
};

}  // namespace engine
