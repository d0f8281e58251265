#pragma once

namespace engine {

class PlainScrollView;

// Told by a scroll view whenever its content moves. The delegate must outlive its use by the view (or be
// removed from it first).
class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    // Called after every change of the content offset (dragging, bouncing back, setContentOffset).
    virtual void scrollViewDidScroll(PlainScrollView* view) = 0;
};

}  // namespace engine
