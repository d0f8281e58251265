/*
 * Limits drawing to a rectangle by recording commands that change the GL scissor state in order
 * with the drawing around them. push() works out the pixel rectangle at once, but the intersection
 * with the enclosing clip happens when the command runs, against one shared stack. Each push()
 * needs its pop(), or the clip stays on for later drawing.
 */
#include "engine/ui/ScissorClip.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/GLFunctions.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The clips in force while the recorded commands run (render time, main thread).
std::vector<PixelRect>& stack() {
    static std::vector<PixelRect> rects;
    return rects;
}

void apply() {
    if (stack().empty()) {
        gl::Disable(GL_SCISSOR_TEST);
        return;
    }
    const PixelRect& r = stack().back();
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(r.x, r.y, std::max(r.w, 0), std::max(r.h, 0));
}

}  // namespace

void ScissorClip::push(Renderer& renderer, const Transform2D& world, Rect box) {
    const Rect onScreen = world.applyToRect(box);
    const ShowAllViewport& v = renderer.viewport();
    const float s = v.scale();
    PixelRect r;
    // Low edges round down and high edges up, so partly covered pixels stay visible: 1.5 to 4.5
    // pixels gives x = 1 and w = 4.
    r.x = v.x + static_cast<int>(std::floor(onScreen.minX() * s));
    r.y = v.y + static_cast<int>(std::floor(onScreen.minY() * s));
    r.w = static_cast<int>(std::ceil(onScreen.maxX() * s)) + v.x - r.x;
    r.h = static_cast<int>(std::ceil(onScreen.maxY() * s)) + v.y - r.y;
    renderer.addCustomCommand([r] {
        PixelRect clip = r;
        if (!stack().empty()) {
            const PixelRect& outer = stack().back();
            const int x0 = std::max(clip.x, outer.x);
            const int y0 = std::max(clip.y, outer.y);
            const int x1 = std::min(clip.x + clip.w, outer.x + outer.w);
            const int y1 = std::min(clip.y + clip.h, outer.y + outer.h);
            // Clips that do not overlap give a negative size. It is kept here, so clips nested
            // deeper stay empty too, and apply() raises it to 0 because glScissor rejects negative
            // sizes.
            clip = {x0, y0, x1 - x0, y1 - y0};
        }
        stack().push_back(clip);
        apply();
    });
}

void ScissorClip::pop(Renderer& renderer) {
    renderer.addCustomCommand([] {
        if (!stack().empty())
            stack().pop_back();
        apply();
    });
}

}  // namespace engine
