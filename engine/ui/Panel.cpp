/*
 * Draws a rectangle's colour and picture and can clip everything drawn inside it. visit() puts the
 * scissor rectangle around the whole base visit, so the panel's background and its children share
 * one clip. draw() hands its own state to the static drawBackground(), which keeps none and so can
 * serve other widgets.
 */
#include "engine/ui/Panel.h"

#include <new>

#include "engine/base/Factory.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ScissorClip.h"

namespace engine {

Panel* Panel::create(Size size) {
    return finishCreate(new (std::nothrow) Panel(), [&](Panel* panel) {
        panel->setContentSize(size);
        return true;
    });
}

void Panel::setBackgroundPicture(const std::string& picture) {
    picture_.set(picture, name().empty() ? std::string("panel") : name());
}

void Panel::visit(Renderer& renderer, const Transform2D& parentWorld, Color parentColor,
                  unsigned char parentOpacity) {
    // A hidden panel goes straight to the base and pushes no clip.
    if (!clipping_ || !isVisible()) {
        Node::visit(renderer, parentWorld, parentColor, parentOpacity);
        return;
    }
    const Size size = contentSize();
    // Each push needs its pop, so nothing may return between them. The transform is included
    // because the rectangle is in the panel's own space.
    ScissorClip::push(renderer, parentWorld * localTransform(), Rect{0.0f, 0.0f, size.width, size.height});
    Node::visit(renderer, parentWorld, parentColor, parentOpacity);
    ScissorClip::pop(renderer);
}

void Panel::draw(Renderer& renderer, const Transform2D& world) {
    drawBackground(renderer, world, contentSize(), background_, picture_, displayedColor(),
                   displayedOpacity());
}

void Panel::drawBackground(Renderer& renderer, const Transform2D& world, Size size,
                           const std::optional<Color>& color, WidgetPicture& picture, Color tint,
                           unsigned char opacity) {
    // An empty size draws neither colour nor picture.
    if (size.width <= 0.0f || size.height <= 0.0f)
        return;
    if (color && color->a > 0 && opacity > 0) {
        DrawState state;
        state.program = ProgramCache::instance().colored();
        // Without a quad the colour is skipped, and the picture below is still drawn.
        if (Quad* quad = renderer.addQuads(state, 1)) {
            // Colours are premultiplied by this combined alpha. Alpha 128 at opacity 128 gives 64;
            // a channel of 200 with a white tint then becomes (200 * 64 + 127) / 255 = 50.
            const unsigned a = static_cast<unsigned>(color->a) * opacity / 255;
            auto channel = [&](unsigned char c, unsigned char t) {
                return static_cast<std::uint8_t>((static_cast<unsigned>(c) * t / 255 * a + 127) / 255);
            };
            Vertex v;
            v.r = channel(color->r, tint.r);
            v.g = channel(color->g, tint.g);
            v.b = channel(color->b, tint.b);
            v.a = static_cast<std::uint8_t>(a);
            auto place = [&](Vertex& out, float x, float y) {
                // Copies the colour first, then overwrites the position with the transformed
                // corner.
                out = v;
                const Point p = world.apply({x, y});
                out.x = p.x;
                out.y = p.y;
            };
            place(quad->bottomLeft, 0, 0);
            place(quad->bottomRight, size.width, 0);
            place(quad->topLeft, 0, size.height);
            place(quad->topRight, size.width, size.height);
        }
    }
    picture.draw(renderer, world, Rect{0.0f, 0.0f, size.width, size.height}, tint, opacity);
}

}  // namespace engine
