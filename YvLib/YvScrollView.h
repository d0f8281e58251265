#pragma once

#include "engine/ui/PlainScrollView.h"

// A scroll view that, once its content is dragged past an end, lets the finger bring it back but not pull
// it farther out. Which way is "back" is judged against where the touch began, not against the last move.
//
// Space: the recorded locations are in the view's own space (origin at its lower-left corner).
class YvScrollView : public engine::PlainScrollView {
  public:
    // A view of `viewSize` onto `container` (null: an empty node), handed to the release pool; null when
    // initialisation fails.
    static YvScrollView* create(engine::Size viewSize, engine::Node* container);

    bool touchBegan(engine::Point world) override;
    void touchMoved(engine::Point world) override;
    void touchEnded(engine::Point world) override;

    [[nodiscard]] engine::Point touchStartLocation() const { return start_; }
    [[nodiscard]] engine::Point touchCurrentLocation() const { return current_; }

  protected:
    YvScrollView() = default;

  private:
    engine::Point start_;
    engine::Point current_;
};
