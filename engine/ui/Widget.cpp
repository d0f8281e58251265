/*
 * Turns dispatcher touches into highlight changes and callback phases, and shares each touch with
 * an enclosing scroll view. The listener's lambdas feed touchBegan() and its sibling methods.
 * There, tracking_ marks a touch this widget still reports, and scrollOwner_ marks the view that
 * also receives it. The two end separately: once the view takes a drag over, tracking_ drops but
 * moves and the release still reach the view.
 */
#include "engine/ui/Widget.h"

#include <new>

#include "engine/base/Factory.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/PlainScrollView.h"

namespace engine {

Widget* Widget::create() {
    return finishCreate(new (std::nothrow) Widget());
}

// The listener's lambdas hold a bare `this`, so the listener leaves the dispatcher before the
// widget's memory goes. The release() pairs with the retain() in updateListener().
Widget::~Widget() {
    FocusNavigator::instance().widgetDestroyed(this);
    if (listener_) {
        EventDispatcher::instance().removeListener(listener_);
        listener_->release();
    }
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (listener_)
        listener_->setSwallowTouches(swallow);
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_)
        return;
    touchEnabled_ = enabled;
    // A touch held while touches are switched off still gets its closing phase, so the callback is
    // not left waiting after kBegan.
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
    // The widget's own rectangle is already tested, so the walk starts at the parent. With a
    // button half scrolled out, a point on its hidden half passes the first test and fails here.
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
    // A second finger is refused while one is tracked, as there is a single tracking_ flag for
    // both.
    if (!touchEnabled_ || tracking_ || !hitTest(world))
        return false;
    tracking_ = true;
    scrollOwner_.reset();
    if (PlainScrollView* view = enclosingScrollView()) {
        if (view->isTouchEnabled() && view->touchBegan(world))
            scrollOwner_.reset(view);
    }
    setHighlighted(true);
    report(kBegan);
    return true;
}

void Widget::touchMoved(Point world) {
    if (scrollOwner_) {
        // The local reference keeps the view alive through the call, even if handling the move
        // clears scrollOwner_.
        Retained<Widget> view = scrollOwner_;
        if (static_cast<PlainScrollView*>(view.get())->childTouchMoved(world) && tracking_) {
            // The scroll view took the drag over.
            tracking_ = false;
            setHighlighted(false);
            report(kCancelled);
        }
    }
    if (!tracking_)
        return;
    setHighlighted(hitTest(world));
    report(kMoved);
}

void Widget::touchEnded(Point world) {
    // Runs before the tracking_ check because a view that took the drag over still needs the
    // release, though this widget has already reported kCancelled.
    if (scrollOwner_) {
        Retained<Widget> view = std::move(scrollOwner_);
        view->touchEnded(world);
    }
    if (!tracking_)
        return;
    // Cleared before the callback runs, so a callback that disables touches or removes the widget
    // does not cause a second closing phase.
    tracking_ = false;
    const bool inside = hitTest(world);
    setHighlighted(false);
    report(inside ? kEnded : kCancelled);
}

void Widget::touchCancelled() {
    if (scrollOwner_) {
        Retained<Widget> view = std::move(scrollOwner_);
        view->touchCancelled();
    }
    if (!tracking_)
        return;
    tracking_ = false;
    setHighlighted(false);
    report(kCancelled);
}

PlainScrollView* Widget::enclosingScrollView() const {
    if (dynamic_cast<const PlainScrollView*>(this))
        return nullptr;  // scroll views do not nest their drags
    for (Node* n = parent(); n; n = n->parent()) {
        if (auto* view = dynamic_cast<PlainScrollView*>(n))
            return view;
    }
    return nullptr;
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
    // Calls a copy, since the callback may replace touchCallback_ while it is running.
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
    // Any held touch is cancelled before the node leaves, and updateListener() comes after the
    // base call because it reads isRunning().
    Node::onExit();
    updateListener();
}

void Widget::updateListener() {
    if (!listener_ && touchEnabled_ && isRunning()) {
        // Registered once, on the first entrance with touches on; the dispatcher drops it with the node and
        // only delivers while the node is running and visible.
        listener_ = TouchListener::create();
        if (!listener_)
            return;
        listener_->retain();
        listener_->setSwallowTouches(swallowTouches_);
        listener_->onBegan = [this](const Touch& touch) { return touchBegan(touch.location()); };
        listener_->onMoved = [this](const Touch& touch) { touchMoved(touch.location()); };
        listener_->onEnded = [this](const Touch& touch) { touchEnded(touch.location()); };
        listener_->onCancelled = [this](const Touch&) { touchCancelled(); };
        EventDispatcher::instance().addListener(listener_, this);
    }
    if (listener_)
        listener_->setEnabled(touchEnabled_);
}

}  // namespace engine
