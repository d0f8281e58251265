/*
 * Shows one of three pictures for the touch and enabled state and keeps an optional text child
 * centred on it. shownPicture() names the state and draw() turns it into a picture, so the
 * fallback to the normal picture lives in draw() alone. Each change of the content size made here
 * has to be followed by centreTitle(), since the title's position is a fixed point.
 */
#include "engine/ui/Button.h"

#include <new>

#include "engine/base/Factory.h"
#include "engine/ui/TextWidget.h"

namespace engine {

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    return finishCreate(new (std::nothrow) Button(),
                        [&](Button* button) { return button->init(normal, pressed, disabled); });
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    setAnchorPoint({0.5f, 0.5f});
    setTouchEnabled(true);
    loadPictures(normal, pressed, disabled);
    return true;
}

void Button::loadPictures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    loadNormalPicture(normal);
    loadPressedPicture(pressed);
    loadDisabledPicture(disabled);
}

void Button::loadNormalPicture(const std::string& picture) {
    normal_.set(picture, name().empty() ? std::string("button") : name());
    // Node::setContentSize() is called directly because the override would set sizeSet_ and stop
    // later pictures from sizing the button.
    if (!sizeSet_) {
        Node::setContentSize(normal_.naturalSize());
        centreTitle();
    }
}

void Button::loadPressedPicture(const std::string& picture) {
    pressed_.set(picture, name().empty() ? std::string("button") : name());
}

void Button::loadDisabledPicture(const std::string& picture) {
    disabled_.set(picture, name().empty() ? std::string("button") : name());
}

int Button::shownPicture() const {
    // Checked first, so the disabled look wins over a held touch.
    if (!enabled_ || !bright_)
        return 2;
    return isHighlighted() ? 1 : 0;
}

void Button::setEnabled(bool enabled) {
    enabled_ = enabled;
    // touchBegan() only refuses new touches; one already held has to be cancelled here.
    if (!enabled)
        touchCancelled();
}

bool Button::touchBegan(Point world) {
    return enabled_ && Widget::touchBegan(world);
}

TextWidget* Button::title() {
    // Made on the first setter call; if creation fails the setters do nothing.
    if (!title_) {
        title_ = TextWidget::create("", "", 24.0f);
        if (!title_)
            return nullptr;
        addChild(title_, 1);
        centreTitle();
    }
    return title_;
}

void Button::centreTitle() {
    if (!title_)
        return;
    const Size size = contentSize();
    title_->setAnchorPoint({0.5f, 0.5f});
    // A 200 by 60 button puts it at (100, 30).
    title_->setPosition(size.width * 0.5f, size.height * 0.5f);
}

void Button::setTitleText(const std::string& text) {
    if (TextWidget* t = title())
        t->setText(text);
}

std::string Button::titleText() const {
    // Reads title_ itself, as title() would create the child just to answer.
    return title_ ? title_->text() : std::string();
}

void Button::setTitleFont(const std::string& ttfFile) {
    if (TextWidget* t = title())
        t->setFont(ttfFile);
}

void Button::setTitleFontSize(float points) {
    if (TextWidget* t = title())
        t->setFontSize(points);
}

void Button::setTitleColor(Color color) {
    if (TextWidget* t = title())
        t->setColor(color);
}

void Button::setContentSize(Size size) {
    sizeSet_ = true;
    Node::setContentSize(size);
    centreTitle();
}

void Button::draw(Renderer& renderer, const Transform2D& world) {
    WidgetPicture* shown = &normal_;
    const int which = shownPicture();
    // An empty picture leaves `shown` at normal_.
    if (which == 1 && !pressed_.empty())
        shown = &pressed_;
    if (which == 2 && !disabled_.empty())
        shown = &disabled_;
    const Size size = contentSize();
    shown->draw(renderer, world, Rect{0.0f, 0.0f, size.width, size.height}, displayedColor(),
                displayedOpacity());
}

}  // namespace engine
