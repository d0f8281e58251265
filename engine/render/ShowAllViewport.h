#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// Where the design screen lands in a window under the show-all policy: the whole design area is shown at
// the largest uniform scale that fits, centred, and the rest of the window is letterboxed (black bars on
// two opposite sides).
//
// Pixel spaces: "window pixels" have their origin at the window's top-left corner, y down (as SDL reports
// mouse and touch positions, after multiplying window coordinates by the pixel density); the GL viewport is
// in framebuffer pixels with the origin bottom-left. Design points have their origin bottom-left, y up.
struct ShowAllViewport {
    Size design{1280.0f, 720.0f};  // design resolution, points
    int framebufferWidth = 1280;   // drawable size, pixels
    int framebufferHeight = 720;
    // The GL viewport covering the design area, framebuffer pixels, origin bottom-left.
    int x = 0, y = 0, width = 1280, height = 720;

    // Centres the largest design-shaped rectangle of whole pixels in the framebuffer. A zero-sized
    // framebuffer (minimised window) gives a zero-sized viewport; converting points then gives the origin.
    [[nodiscard]] static ShowAllViewport compute(Size design, int framebufferWidth, int framebufferHeight);

    // Framebuffer pixels per design point (horizontally; vertical differs only by rounding).
    [[nodiscard]] float scale() const { return design.width > 0 ? width / design.width : 0.0f; }
    // Window pixel (top-left origin, y down) to design point; points outside the design area (on the
    // letterbox bars) come out below 0 or above the design size.
    [[nodiscard]] Point windowPixelToDesign(Point pixel) const;
    [[nodiscard]] Point designToWindowPixel(Point point) const;
};

}  // namespace engine
