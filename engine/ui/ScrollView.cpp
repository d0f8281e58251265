/*
 * Adapts the plain scroll view to layout defaults: vertical, without bouncing, and with an inner
 * container that starts as large as the view. Its background is painted by Panel's shared routine.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <new>

#include "engine/base/Factory.h"
#include "engine/ui/Panel.h"

namespace engine {

ScrollView* ScrollView::create(Size viewSize) {
    return finishCreate(new (std::nothrow) ScrollView(), [&](ScrollView* view) {
        if (!view->init(viewSize, nullptr))
            return false;
        view->setDirection(ScrollDirection::Vertical);
        view->setBounceable(false);
        // Comes after init() and setDirection(), since it needs the container and picks the start
        // by direction.
        view->setInnerContainerSize(viewSize);
        return true;
    });
}

void ScrollView::setInnerContainerSize(Size size) {
    const Size view = viewSize();
    container()->setContentSize({std::max(size.width, view.width), std::max(size.height, view.height)});
    // With a view 100 high and content 300 high, the minimum y is -200, which lines up the top
    // edges.
    const Point start =
        direction() == ScrollDirection::Horizontal ? Point{0.0f, 0.0f} : Point{0.0f, minContainerOffset().y};
    setContentOffset(start);
}

Size ScrollView::innerContainerSize() const {
    return container()->contentSize();
}

void ScrollView::setBackgroundPicture(const std::string& picture) {
    picture_.set(picture, name().empty() ? std::string("scroll view") : name());
}

void ScrollView::draw(Renderer& renderer, const Transform2D& world) {
    Panel::drawBackground(renderer, world, contentSize(), background_, picture_, displayedColor(),
                          displayedOpacity());
}

}  // namespace engine
