/*
 * Fits the design area into a framebuffer and converts points between the two. compute() fills in
 * the viewport; the two converters then read its offsets and size and are inverses of each other
 * apart from float rounding. Both flip the y axis, because window pixels count down from the top
 * while design points count up.
 */
#include "engine/render/ShowAllViewport.h"

#include <algorithm>
#include <cmath>

namespace engine {

ShowAllViewport ShowAllViewport::compute(Size design, int framebufferWidth, int framebufferHeight) {
    ShowAllViewport v;
    v.design = design;
    v.framebufferWidth = std::max(0, framebufferWidth);
    v.framebufferHeight = std::max(0, framebufferHeight);
    if (design.width <= 0 || design.height <= 0 || v.framebufferWidth == 0 || v.framebufferHeight == 0) {
        v.x = v.y = v.width = v.height = 0;
        return v;
    }
    // The tighter axis decides: 1280x720 in 1920x1200 gives min(1.5, 1.667) = 1.5, so the viewport
    // is 1920x1080 at x 0, y 60.
    float scale = std::min(v.framebufferWidth / design.width, v.framebufferHeight / design.height);
    // The early return above guarantees an upper bound of at least 1, as std::clamp requires. The
    // lower bound keeps later divisions by width nonzero.
    v.width = std::clamp(static_cast<int>(std::lround(design.width * scale)), 1, v.framebufferWidth);
    v.height = std::clamp(static_cast<int>(std::lround(design.height * scale)), 1, v.framebufferHeight);
    v.x = (v.framebufferWidth - v.width) / 2;
    v.y = (v.framebufferHeight - v.height) / 2;
    return v;
}

Point ShowAllViewport::windowPixelToDesign(Point pixel) const {
    if (width <= 0 || height <= 0)
        return {};
    // The viewport's top edge in top-left-origin pixels.
    float top = static_cast<float>(framebufferHeight - (y + height));
    float px = (pixel.x - static_cast<float>(x)) * design.width / static_cast<float>(width);
    float py = (pixel.y - top) * design.height / static_cast<float>(height);
    // With that same viewport, pixel (0, 60) has py 0 and becomes design point (0, 720), the
    // top-left corner.
    return {px, design.height - py};
}

Point ShowAllViewport::designToWindowPixel(Point point) const {
    if (design.width <= 0 || design.height <= 0)
        return {};
    float top = static_cast<float>(framebufferHeight - (y + height));
    return {static_cast<float>(x) + point.x * static_cast<float>(width) / design.width,
            top + (design.height - point.y) * static_cast<float>(height) / design.height};
}

}  // namespace engine
