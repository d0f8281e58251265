/*
 * Builds a centre-anchored picture widget and draws its picture over the rectangle from the origin
 * to the content size, with the displayed colour and opacity.
 */
#include "engine/ui/ImageView.h"

#include "engine/base/Factory.h"

#include <new>

namespace engine {

ImageView* ImageView::create(const std::string& picture) {
    return finishCreate(new (std::nothrow) ImageView(), [&](ImageView* view) {
        view->setAnchorPoint({0.5f, 0.5f});
        view->loadPicture(picture);
        return true;
    });
}

void ImageView::loadPicture(const std::string& picture) {
    picture_.set(picture, name().empty() ? std::string("image") : name());
    // The base setter is called directly because the override would set sizeSet_ and so pin the
    // first picture's size.
    if (!sizeSet_)
        Node::setContentSize(picture_.naturalSize());
}

void ImageView::setContentSize(Size size) {
    sizeSet_ = true;
    Node::setContentSize(size);
}

void ImageView::draw(Renderer& renderer, const Transform2D& world) {
    const Size size = contentSize();
    picture_.draw(renderer, world, Rect{0.0f, 0.0f, size.width, size.height}, displayedColor(),
                  displayedOpacity());
}

}  // namespace engine
