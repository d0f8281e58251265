/*
 * Keeps a child label in step with the stored text, font, size and alignment. Changes go through
 * textChanged(), which rebuilds the label for a new font or when there is none, and otherwise
 * updates it in place. Size flows from the label to the widget until one is set explicitly, and
 * from the widget to the label afterwards.
 */
#include "engine/ui/TextWidget.h"

#include <algorithm>
#include <new>

#include "engine/base/Factory.h"
#include "engine/scene/Label.h"

namespace engine {

TextWidget* TextWidget::create(const std::string& text, const std::string& font, float fontSize) {
    return finishCreate(new (std::nothrow) TextWidget(), [&](TextWidget* widget) {
        widget->setAnchorPoint({0.5f, 0.5f});
        widget->text_ = text;
        widget->font_ = font;
        widget->fontSize_ = std::max(1.0f, fontSize);
        widget->textChanged(true);
        return true;
    });
}

void TextWidget::setText(const std::string& text) {
    // Unchanged text is skipped only while a label exists, so setting it again after a failed
    // creation tries once more.
    if (text == text_ && label_)
        return;
    text_ = text;
    textChanged(false);
}

void TextWidget::setFont(const std::string& ttfFile) {
    if (ttfFile == font_ && label_)
        return;
    font_ = ttfFile;
    textChanged(true);
}

void TextWidget::setFontSize(float points) {
    fontSize_ = std::max(1.0f, points);
    textChanged(false);
}

void TextWidget::setAlign(TextAlign align) {
    align_ = align;
    textChanged(false);
}

void TextWidget::setContentSize(Size size) {
    sizeSet_ = true;
    Node::setContentSize(size);
    textChanged(false);
}

void TextWidget::textChanged(bool fontChanged) {
    if (fontChanged || !label_) {
        if (label_) {
            removeChild(label_);
            // Cleared so that a failed creation below leaves null, not a pointer to the removed
            // label.
            label_ = nullptr;
        }
        label_ = font_.empty() ? Label::create(text_, fontSize_) : Label::create(text_, font_, fontSize_);
        if (!label_)
            return;  // the label logged the font
        label_->setAnchorPoint({0.0f, 0.0f});
        label_->setPosition(0.0f, 0.0f);
        addChild(label_, 0);
    } else {
        label_->setText(text_);
        label_->setFontSize(fontSize_);
    }
    label_->setAlignment(align_ == TextAlign::Center  ? TextAlignment::Center
                         : align_ == TextAlign::Right ? TextAlignment::Right
                                                      : TextAlignment::Left);
    if (sizeSet_) {
        label_->setVerticalAlignment(VerticalAlignment::Center);
        label_->setDimensions(contentSize());
    } else {
        // The override would set sizeSet_ and enter textChanged() again, fixing the widget at this
        // text's size.
        Node::setContentSize(label_->contentSize());
    }
}

}  // namespace engine
