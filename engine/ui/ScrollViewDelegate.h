#pragma once

namespace engine {

class Node;
class PlainScrollView;

// Told by a scroll view whenever its content moves. The delegate must outlive its use by the view (or be
// removed from it first).
class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    // Called after every change of the content offset (dragging, bouncing back, setContentOffset).
    virtual void scrollViewDidScroll(PlainScrollView* view) = 0;
    // Asked by PlainScrollView::revealChild before it scrolls by itself: a delegate that shows `child` its
    // own way (turning a page, say) does so and returns true.
    virtual bool scrollViewRevealChild(PlainScrollView* view, Node* child) {
        (void)view;
        (void)child;
        return false;
    }
};

}  // namespace engine
