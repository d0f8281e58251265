#pragma once

#include "engine/ui/LayoutData.h"
#include "engine/ui/Widget.h"

namespace engine {

class ScrollViewDelegate;

// A window of `viewSize` onto a larger content container that a touch drags.
//
// Space: the view's content size is its view size; the container is a child of the view whose position is
// the content offset: (0, 0) puts the container's lower-left corner on the view's lower-left corner. The
// offset stays between minContainerOffset() = view size − container size (on each axis, at most 0) and
// maxContainerOffset() = (0, 0), except while a bouncing view is dragged past an end; on release it eases
// back inside. Only the axes of the direction move.
//
// The touch hooks are virtual so that a subclass can filter moves (the game's bounded scroll view does).
// The view clips drawing and touches to its window when clipping is on (the default).
class PlainScrollView : public Widget {
  public:
    // `container` may be null (an empty node is made). Null only when allocation fails.
    static PlainScrollView* create(Size viewSize, Node* container);
    ~PlainScrollView() override;
    [[nodiscard]] const char* kind() const override { return "scrollView"; }

    [[nodiscard]] Node* container() const { return container_; }
    // Replaces the container (the old one is removed); the offset goes back to the start.
    void setContainer(Node* container);
    void setViewSize(Size size);
    [[nodiscard]] Size viewSize() const { return contentSize(); }

    void setDirection(ScrollDirection direction) { direction_ = direction; }
    [[nodiscard]] ScrollDirection direction() const { return direction_; }
    void setBounceable(bool bounce) { bounce_ = bounce; }
    [[nodiscard]] bool isBounceable() const { return bounce_; }
    void setClippingEnabled(bool clip) { clipping_ = clip; }
    [[nodiscard]] bool clipsChildren() const override { return clipping_; }

    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    [[nodiscard]] ScrollViewDelegate* delegate() const { return delegate_; }

    // The container's position in the view (see above). Setting clamps to the limits unless `unclamped`.
    void setContentOffset(Point offset, bool unclamped = false);
    [[nodiscard]] Point contentOffset() const;
    [[nodiscard]] Point minContainerOffset() const;
    [[nodiscard]] Point maxContainerOffset() const { return {0.0f, 0.0f}; }
    // Brings `child` (a node inside the container) into the window: the delegate's
    // scrollViewRevealChild first; when it declines, the content moves the least distance that shows the
    // child's whole rectangle (its lower-left corner when it is larger than the window), along the axes of
    // the direction and within the limits. Nothing for a node outside the container.
    void revealChild(Node* child);
    // True while a touch drags the content.
    [[nodiscard]] bool isDragging() const { return dragging_; }

    bool touchBegan(Point world) override;
    void touchMoved(Point world) override;
    void touchEnded(Point world) override;
    void touchCancelled() override;

    // A widget inside the view passes on the moves of a touch it took (and that touchBegan() shared with the
    // view). Returns true once the finger has moved kDragThreshold points along a scrolling axis: from then
    // on the view scrolls with it and the widget gives its touch up.
    bool childTouchMoved(Point world);
    static constexpr float kDragThreshold = 10.0f;  // points

    void update(float dtSeconds) override;
    void visit(Renderer& renderer, const Transform2D& parentWorld, Color parentColor,
               unsigned char parentOpacity) override;

    // Seconds a released, overdragged view takes to ease back inside.
    static constexpr float kBounceBackSeconds = 0.2f;

  protected:
    PlainScrollView() = default;
    bool init(Size viewSize, Node* container);
    [[nodiscard]] Point clampOffset(Point offset) const;

  private:
    void startBounceBack();

    Node* container_ = nullptr;  // a child of this node
    ScrollViewDelegate* delegate_ = nullptr;
    ScrollDirection direction_ = ScrollDirection::Both;
    bool bounce_ = true;
    bool clipping_ = true;
    bool dragging_ = false;
    Point lastTouch_;   // world
    Point touchStart_;  // world
    bool takenOver_ = false;
    // Easing back after an overdrag.
    bool bouncing_ = false;
    Point bounceFrom_;
    Point bounceTo_;
    float bounceElapsed_ = 0.0f;
};

}  // namespace engine
