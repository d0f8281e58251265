#include "engine/ui/Widget.h"

#include <new>

namespace engine {

Widget* Widget::create() {
    Widget* widget = new (std::nothrow) Widget();
    if (widget)
        widget->releaseLater();
    return widget;
}

Widget::~Widget() = default;

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_)
        return;
    touchEnabled_ = enabled;
    if (!enabled && tracking_)
        touchCancelled();
    updateListener();
}

bool Widget::hitTest(Point world) const {
    if (!isVisibleInTree())
        return false;
    const Size size = contentSize();
    const Point local = convertToNodeSpace(world);
    if (!Rect{0.0f, 0.0f, size.width, size.height}.contains(local))
        return false;
    for (const Node* n = parent(); n; n = n->parent()) {
        const auto* clip = dynamic_cast<const Widget*>(n);
        if (!clip || !clip->clipsChildren())
            continue;
        const Size clipSize = clip->contentSize();
        if (!Rect{0.0f, 0.0f, clipSize.width, clipSize.height}.contains(clip->convertToNodeSpace(world)))
            return false;
    }
    return true;
}

bool Widget::touchBegan(Point world) {
    if (!touchEnabled_ || tracking_ || !hitTest(world))
        return false;
    tracking_ = true;
    setHighlighted(true);
    report(kBegan);
    return true;
}

void Widget::touchMoved(Point world) {
    if (!tracking_)
        return;
    setHighlighted(hitTest(world));
    report(kMoved);
}

void Widget::touchEnded(Point world) {
    if (!tracking_)
        return;
    tracking_ = false;
    const bool inside = hitTest(world);
    setHighlighted(false);
    report(inside ? kEnded : kCancelled);
}

void Widget::touchCancelled() {
    if (!tracking_)
        return;
    tracking_ = false;
    setHighlighted(false);
    report(kCancelled);
}

void Widget::setHighlighted(bool on) {
    if (on == highlighted_)
        return;
    highlighted_ = on;
    highlightChanged(on);
}

void Widget::report(int phase) {
    if (!touchCallback_)
        return;
    // The callback may remove this widget (or the screen holding it) from the scene.
    retain();
    releaseLater();
    TouchCallback callback = touchCallback_;
    callback(this, phase);
}

void Widget::onEnter() {
    Node::onEnter();
    updateListener();
}

void Widget::onExit() {
    if (tracking_)
        touchCancelled();
    Node::onExit();
    updateListener();
}

void Widget::updateListener() {
    // Registration with the input dispatcher comes with the input layer.
}

}  // namespace engine
