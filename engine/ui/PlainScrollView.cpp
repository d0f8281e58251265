/*
 * Scrolls one container node by moving it inside the view: the content offset is the container's
 * position, from 0 down to a negative minimum. Touches feed touchMoved(), which may go past the
 * ends when bouncing is on; releasing or cancelling then starts a bounce that update() eases back
 * into range. Drags, bounces and revealChild() all move the container through setContentOffset(),
 * which also tells the delegate.
 */
#include "engine/ui/PlainScrollView.h"

#include <algorithm>
#include <new>

#include "engine/armature/Tween.h"
#include "engine/base/Factory.h"
#include "engine/ui/ScissorClip.h"
#include "engine/ui/ScrollViewDelegate.h"

namespace engine {

PlainScrollView* PlainScrollView::create(Size viewSize, Node* container) {
    return finishCreate(new (std::nothrow) PlainScrollView(),
                        [&](PlainScrollView* view) { return view->init(viewSize, container); });
}

PlainScrollView::~PlainScrollView() = default;

bool PlainScrollView::init(Size viewSize, Node* container) {
    // The size comes first, because setContainer() clamps the offset against it.
    setContentSize(viewSize);
    setTouchEnabled(true);
    setContainer(container);
    return container_ != nullptr;
}

// Null asks for a fresh empty container; `container_` stays null only if that cannot be created.
void PlainScrollView::setContainer(Node* container) {
    if (container_)
        removeChild(container_);
    container_ = container ? container : Node::create();
    if (!container_)
        return;
    // Taken off its previous parent before this view adopts it.
    if (container_->parent())
        container_->removeFromParent(false);
    container_->setAnchorPoint({0.0f, 0.0f});
    addChild(container_, 0);
    // A running bounce was aimed at the old container's range, so it ends here.
    bouncing_ = false;
    setContentOffset({0.0f, 0.0f});
}

void PlainScrollView::setViewSize(Size size) {
    setContentSize(size);
    // The allowed range depends on the view size, so the current offset is clamped again.
    setContentOffset(contentOffset());
}

// A 300 wide view over 1000 wide content gives -700. Content of 200 gives 0 and not 100, which
// pins small content and keeps the lower bound at or below the upper bound of 0 that clampOffset()
// uses.
Point PlainScrollView::minContainerOffset() const {
    if (!container_)
        return {};
    const Size view = viewSize();
    const Size content = container_->contentSize();
    // The container's bounding box also counts its scale.
    const Rect box = container_->boundingBox();
    // The larger size wins: content of 1000 scaled to a half still counts as 1000, while scaled to
    // double it counts as 2000.
    const float w = std::max(content.width, box.size.width);
    const float h = std::max(content.height, box.size.height);
    return {std::min(0.0f, view.width - w), std::min(0.0f, view.height - h)};
}

Point PlainScrollView::clampOffset(Point offset) const {
    const Point lo = minContainerOffset();
    return {std::clamp(offset.x, lo.x, 0.0f), std::clamp(offset.y, lo.y, 0.0f)};
}

Point PlainScrollView::contentOffset() const {
    return container_ ? container_->position() : Point{};
}

// `unclamped` lets drags and bounces leave the range. An offset equal to the current one does
// nothing, so the delegate hears only of real moves.
void PlainScrollView::setContentOffset(Point offset, bool unclamped) {
    if (!container_)
        return;
    const Point next = unclamped ? offset : clampOffset(offset);
    if (next == container_->position())
        return;
    container_->setPosition(next);
    if (delegate_)
        delegate_->scrollViewDidScroll(this);
}

void PlainScrollView::revealChild(Node* child) {
    if (!child || !container_)
        return;
    bool inside = false;
    // The search starts at the child's parent, so the container itself does not count as its own
    // child.
    for (const Node* n = child->parent(); n && !inside; n = n->parent())
        inside = n == container_;
    if (!inside)
        return;
    // A delegate that returns true has handled the request, and the view does not move.
    if (delegate_ && delegate_->scrollViewRevealChild(this, child))
        return;
    // The child's rectangle in the view's own space.
    const Size size = child->contentSize();
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool first = true;
    for (const Point corner :
         {Point{0, 0}, Point{size.width, 0}, Point{0, size.height}, Point{size.width, size.height}}) {
        // All four corners are needed, because under rotation any of them can be the outermost.
        const Point p = convertToNodeSpace(child->convertToWorldSpace(corner));
        x0 = first ? p.x : std::min(x0, p.x);
        y0 = first ? p.y : std::min(y0, p.y);
        x1 = first ? p.x : std::max(x1, p.x);
        y1 = first ? p.y : std::max(y1, p.y);
        first = false;
    }
    const Size view = viewSize();
    // Along one axis: the shift that puts [lo, hi] inside [0, extent], the low end first.
    auto shift = [](float lo, float hi, float extent) {
        // With an extent of 300, [-20, 80] shifts by 20 and [350, 450] by -150. [100, 500] is too
        // long to fit, so its low end is aligned by -100.
        if (lo < 0.0f || hi - lo > extent)
            return -lo;
        if (hi > extent)
            return extent - hi;
        return 0.0f;
    };
    Point delta{0.0f, 0.0f};
    if (direction_ != ScrollDirection::Vertical)
        delta.x = shift(x0, x1, view.width);
    if (direction_ != ScrollDirection::Horizontal)
        delta.y = shift(y0, y1, view.height);
    // The shift is in view space, the space of the container's position, so the two can be added.
    // The sum is clamped, so a child near an end may move less than asked.
    if (delta.x != 0.0f || delta.y != 0.0f)
        setContentOffset(contentOffset() + delta);
}

bool PlainScrollView::touchBegan(Point world) {
    if (!Widget::touchBegan(world))
        return false;
    dragging_ = true;
    // A new touch catches the content in mid-bounce; the next update() sees the flag and
    // unschedules itself.
    bouncing_ = false;
    takenOver_ = false;
    lastTouch_ = touchStart_ = world;
    return true;
}

// Decides when a touch that moves over a child becomes a drag of the view; true means the view has
// taken it. Once taken it stays taken, even if the finger returns to its start.
bool PlainScrollView::childTouchMoved(Point world) {
    if (!dragging_)
        return false;
    if (!takenOver_) {
        // Measured in the view's own space and only along the scrolling axes, so sideways wobble
        // does not start a vertical scroll.
        Point d = convertToNodeSpace(world) - convertToNodeSpace(touchStart_);
        if (direction_ == ScrollDirection::Vertical)
            d.x = 0.0f;
        if (direction_ == ScrollDirection::Horizontal)
            d.y = 0.0f;
        if (d.length() < kDragThreshold)
            return false;
        takenOver_ = true;
    }
    // Refused moves leave `lastTouch_` alone, so the first accepted one also covers the distance
    // gathered until then.
    touchMoved(world);
    return true;
}

void PlainScrollView::touchMoved(Point world) {
    if (!dragging_)
        return;
    // Move in the view's own space, so a scaled or rotated view drags with the finger.
    Point delta = convertToNodeSpace(world) - convertToNodeSpace(lastTouch_);
    lastTouch_ = world;
    if (direction_ == ScrollDirection::Vertical)
        delta.x = 0.0f;
    if (direction_ == ScrollDirection::Horizontal)
        delta.y = 0.0f;
    Point next = contentOffset() + delta;
    // Each axis is tested before and after the move. At offset 0 a drag of 20 would leave the
    // range, so it gives 10; a drag back of 5 from there gives 7.5.
    if (bounce_) {
        // Past an end the content follows the finger at half speed.
        const Point clamped = clampOffset(contentOffset());
        if (clamped.x != contentOffset().x || clampOffset(next).x != next.x)
            next.x = contentOffset().x + delta.x * 0.5f;
        if (clamped.y != contentOffset().y || clampOffset(next).y != next.y)
            next.y = contentOffset().y + delta.y * 0.5f;
        setContentOffset(next, true);
    } else {
        setContentOffset(next);
    }
    Widget::touchMoved(world);
}

void PlainScrollView::touchEnded(Point world) {
    // The flag is saved and cleared before the base call, so the drag is already over while that
    // runs. An end without a drag starts no bounce.
    const bool wasDragging = dragging_;
    dragging_ = false;
    Widget::touchEnded(world);
    if (wasDragging)
        startBounceBack();
}

// Bounces like a normal end, so a cancelled touch does not leave the content past its end.
void PlainScrollView::touchCancelled() {
    const bool wasDragging = dragging_;
    dragging_ = false;
    Widget::touchCancelled();
    if (wasDragging)
        startBounceBack();
}

// Content already in range needs no bounce. Otherwise both ends of the path are fixed now, and
// update() works from them instead of from the current position.
void PlainScrollView::startBounceBack() {
    const Point target = clampOffset(contentOffset());
    if (target == contentOffset())
        return;
    bouncing_ = true;
    bounceFrom_ = contentOffset();
    bounceTo_ = target;
    bounceElapsed_ = 0.0f;
    scheduleUpdate();
}

void PlainScrollView::update(float dtSeconds) {
    // Reached after a touch or a new container stopped the bounce.
    if (!bouncing_) {
        unscheduleUpdate();
        return;
    }
    bounceElapsed_ += dtSeconds;
    const float t = Tween::ease(TweenType::QuadOut, bounceElapsed_ / kBounceBackSeconds);
    // Unclamped, because the path begins outside the range and clamping would jump to the target
    // at once.
    setContentOffset(bounceFrom_ + (bounceTo_ - bounceFrom_) * t, true);
    if (bounceElapsed_ >= kBounceBackSeconds) {
        bouncing_ = false;
        unscheduleUpdate();
    }
}

void PlainScrollView::visit(Renderer& renderer, const Transform2D& parentWorld, Color parentColor,
                            unsigned char parentOpacity) {
    // Clipping is skipped for a hidden view; otherwise the push and pop enclose the container and
    // all it holds.
    if (!clipping_ || !isVisible()) {
        Node::visit(renderer, parentWorld, parentColor, parentOpacity);
        return;
    }
    const Size size = contentSize();
    ScissorClip::push(renderer, parentWorld * localTransform(), Rect{0.0f, 0.0f, size.width, size.height});
    Node::visit(renderer, parentWorld, parentColor, parentOpacity);
    ScissorClip::pop(renderer);
}

}  // namespace engine
