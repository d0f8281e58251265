/*
 * Shows a share of a picture, cutting the target box and the picture part by the same factor so
 * that the image is uncovered and not squeezed.
 */
#include "engine/ui/LoadingBar.h"

#include "engine/base/Factory.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace engine {

LoadingBar* LoadingBar::create(const std::string& picture, float percent) {
    return finishCreate(new (std::nothrow) LoadingBar(), [&](LoadingBar* bar) {
        bar->setAnchorPoint({0.5f, 0.5f});
        bar->loadPicture(picture);
        bar->setPercent(percent);
        return true;
    });
}

void LoadingBar::loadPicture(const std::string& picture) {
    picture_.set(picture, name().empty() ? std::string("loading bar") : name());
    // Calls the base directly, so `sizeSet_` stays false and the next picture can resize the bar
    // too.
    if (!sizeSet_)
        Node::setContentSize(picture_.naturalSize());
}

void LoadingBar::setPercent(float percent) {
    // NaN and infinities become 0, since a clamp would let NaN through.
    percent_ = std::isfinite(percent) ? std::clamp(percent, 0.0f, 100.0f) : 0.0f;
}

void LoadingBar::setContentSize(Size size) {
    sizeSet_ = true;
    Node::setContentSize(size);
}

void LoadingBar::draw(Renderer& renderer, const Transform2D& world) {
    const float f = percent_ / 100.0f;
    if (f <= 0.0f)
        return;
    const Size size = contentSize();
    const float w = size.width * f;
    const bool fromLeft = direction_ == BarDirection::LeftToRight;
    // Right to left at 25% of a width of 200: the box starts at 150 and is 50 wide, the part
    // starts at 0.75.
    const Rect box{fromLeft ? 0.0f : size.width - w, 0.0f, w, size.height};
    const Rect part{fromLeft ? 0.0f : 1.0f - f, 0.0f, f, 1.0f};
    picture_.draw(renderer, world, box, displayedColor(), displayedOpacity(), part);
}

}  // namespace engine
