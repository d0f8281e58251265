#include "engine/ui/TextWidget.h"

#include <algorithm>
#include <new>

namespace engine {

TextWidget* TextWidget::create(const std::string& text, const std::string& font, float fontSize) {
    auto* widget = new (std::nothrow) TextWidget();
    if (!widget)
        return nullptr;
    widget->setAnchorPoint({0.5f, 0.5f});
    widget->font_ = font;
    widget->setFontSize(fontSize);
    widget->setText(text);
    widget->releaseLater();
    return widget;
}

void TextWidget::setText(const std::string& text) {
    text_ = text;
    textChanged();
}

void TextWidget::setFont(const std::string& ttfFile) {
    font_ = ttfFile;
    textChanged();
}

void TextWidget::setFontSize(float points) {
    fontSize_ = std::max(1.0f, points);
    textChanged();
}

}  // namespace engine
