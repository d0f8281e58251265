/*
 * Draws a background with a cross over it and flips the selection when a highlighted touch is
 * released inside. Such a release passes through touchEnded(), which changes the state first, then
 * lets Widget report the touch, then calls the select callback, so both reports see the new state.
 */
#include "engine/ui/CheckBox.h"

#include "engine/base/Factory.h"

#include <new>

namespace engine {

CheckBox* CheckBox::create(const std::string& background, const std::string& cross,
                           const std::string& backgroundSelected) {
    return finishCreate(new (std::nothrow) CheckBox(),
                        [&](CheckBox* box) { return box->init(background, cross, backgroundSelected); });
}

bool CheckBox::init(const std::string& background, const std::string& cross,
                    const std::string& backgroundSelected) {
    setAnchorPoint({0.5f, 0.5f});
    setTouchEnabled(true);
    const std::string owner = "check box";
    background_.set(background, owner);
    backgroundSelected_.set(backgroundSelected, owner);
    cross_.set(cross, owner);
    Node::setContentSize(background_.naturalSize());
    return true;
}

void CheckBox::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled)
        touchCancelled();
}

bool CheckBox::touchBegan(Point world) {
    return enabled_ && Widget::touchBegan(world);
}

void CheckBox::touchEnded(Point world) {
    // Worked out before Widget::touchEnded(), which ends the touch this depends on.
    const bool toggles = isHighlighted() && hitTest(world);
    if (toggles)
        selected_ = !selected_;
    Widget::touchEnded(world);  // reports phase 2 (or 3)
    if (toggles && selectCallback_) {
        // Holds the box through the callback, which may take it out of the scene.
        retain();
        releaseLater();
        // A copy, so the callback may replace selectCallback_ while it runs.
        SelectCallback callback = selectCallback_;
        callback(this, selected_ ? kSelected : kUnselected);
    }
}

void CheckBox::draw(Renderer& renderer, const Transform2D& world) {
    const Size size = contentSize();
    const Rect box{0.0f, 0.0f, size.width, size.height};
    WidgetPicture& back = selected_ && !backgroundSelected_.empty() ? backgroundSelected_ : background_;
    back.draw(renderer, world, box, displayedColor(), displayedOpacity());
    if (selected_) {
        // The cross keeps its own size, centred.
        const Size c = cross_.naturalSize();
        // A 30 by 20 cross in a 40 by 40 box starts at (5, 10).
        cross_.draw(renderer, world,
                    Rect{(size.width - c.width) * 0.5f, (size.height - c.height) * 0.5f, c.width, c.height},
                    displayedColor(), displayedOpacity());
    }
}

}  // namespace engine
