/*
 * Draws a rectangle of one colour over the layer's content size, as a single untextured quad. The
 * colour given at creation is split: its red, green and blue become the node's colour and its
 * alpha the opacity. draw() joins them again from the displayed values, so later colour changes
 * and fades show without other work.
 */
#include "engine/scene/SolidLayer.h"

#include <new>

#include "engine/base/Factory.h"
#include "engine/core/SceneRunner.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"

namespace engine {

SolidLayer* SolidLayer::create(Color color) {
    return create(color, SceneRunner::instance().designSize());
}

SolidLayer* SolidLayer::create(Color color, Size size) {
    return finishCreate(new (std::nothrow) SolidLayer(),
                        [&](SolidLayer* layer) { return layer->init(color, size); });
}

bool SolidLayer::init(Color color, Size size) {
    if (!Layer::init())
        return false;
    setContentSize(size);
    // The fill colour is not a tint for the children; opacity still cascades, so fading fades them too.
    setCascadeColor(false);
    setColor(Color(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void SolidLayer::draw(Renderer& renderer, const Transform2D& world) {
    const Size size = contentSize();
    const unsigned a = displayedOpacity();
    if (size.width <= 0 || size.height <= 0 || a == 0)
        return;
    DrawState state;
    state.program = ProgramCache::instance().colored();
    state.blend = blend_;
    Quad* quad = renderer.addQuads(state, 1);
    if (!quad)
        return;
    const Color c = displayedColor();
    Vertex v;
    // Premultiplies with rounding to nearest: 200 at alpha 128 is 25727 / 255, which gives 100.
    // Both factors are at most 255, so the product fits easily.
    v.r = static_cast<std::uint8_t>((c.r * a + 127) / 255);
    v.g = static_cast<std::uint8_t>((c.g * a + 127) / 255);
    v.b = static_cast<std::uint8_t>((c.b * a + 127) / 255);
    v.a = static_cast<std::uint8_t>(a);
    auto place = [&](Vertex& out, float x, float y) {
        // Copies the shared colour first; the position must be written afterwards, or this
        // assignment would overwrite it.
        out = v;
        Point p = world.apply({x, y});
        out.x = p.x;
        out.y = p.y;
    };
    place(quad->bottomLeft, 0, 0);
    place(quad->bottomRight, size.width, 0);
    place(quad->topLeft, 0, size.height);
    place(quad->topRight, size.width, size.height);
}

}  // namespace engine
