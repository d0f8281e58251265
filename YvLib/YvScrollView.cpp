#include "YvLib/YvScrollView.h"

#include "engine/base/Factory.h"

#include <new>

YvScrollView* YvScrollView::create(engine::Size viewSize, engine::Node* container) {
    return engine::finishCreate(new (std::nothrow) YvScrollView(),
                                [&](YvScrollView* view) { return view->init(viewSize, container); });
}

bool YvScrollView::touchBegan(engine::Point world) {
    start_ = current_ = convertToNodeSpace(world);
    return PlainScrollView::touchBegan(world);
}

void YvScrollView::touchMoved(engine::Point world) {
    current_ = convertToNodeSpace(world);
    const float offsetX = contentOffset().x;
    if (offsetX > 0.0f) {
        // Pulled right past the start: only a finger now left of where it began moves the content.
        if (start_.x > current_.x)
            PlainScrollView::touchMoved(world);
    } else if (offsetX < minContainerOffset().x) {
        // Pulled left past the end: only a finger now right of where it began.
        if (start_.x < current_.x)
            PlainScrollView::touchMoved(world);
    } else {
        PlainScrollView::touchMoved(world);
    }
}

void YvScrollView::touchEnded(engine::Point world) {
    current_ = convertToNodeSpace(world);
    PlainScrollView::touchEnded(world);
}
