/*
 * Draws the part of a picture that a percentage uncovers. setPercentage() only stores a value, and
 * draw() turns it into geometry each time. The two straight types cut the node's box and the
 * picture by the same fraction, so the picture is uncovered instead of squeezed. The radial type
 * fans triangles out from the centre of the box. The widget follows the natural size of its
 * picture until a size is set explicitly.
 */
#include "engine/ui/ProgressWidget.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/Factory.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

ProgressWidget* ProgressWidget::create(const std::string& picture, ProgressType type) {
    return finishCreate(new (std::nothrow) ProgressWidget(), [&](ProgressWidget* widget) {
        widget->setAnchorPoint({0.5f, 0.5f});
        widget->type_ = type;
        widget->loadPicture(picture);
        return true;
    });
}

void ProgressWidget::loadPicture(const std::string& picture) {
    picture_.set(picture, name().empty() ? std::string("progress") : name());
    // Calls Node's version on purpose: the override here would set sizeSet_, and a later picture
    // could then no longer change the size.
    if (!sizeSet_)
        Node::setContentSize(picture_.naturalSize());
}

void ProgressWidget::setPercentage(float percent) {
    // std::clamp lets NaN through because every comparison with it is false, so non-finite input
    // is caught first. Infinity therefore gives 0, not 100.
    percent_ = std::isfinite(percent) ? std::clamp(percent, 0.0f, 100.0f) : 0.0f;
}

void ProgressWidget::setContentSize(Size size) {
    sizeSet_ = true;
    Node::setContentSize(size);
}

void ProgressWidget::draw(Renderer& renderer, const Transform2D& world) {
    const float f = percent_ / 100.0f;
    if (f <= 0.0f || picture_.empty())
        return;
    const Size size = contentSize();
    switch (type_) {
        case ProgressType::Radial:
            drawRadial(renderer, world);
            return;
        case ProgressType::Horizontal: {
            const float w = size.width * f;
            const Rect box{reverse_ ? size.width - w : 0.0f, 0.0f, w, size.height};
            // The part is in fractions of the picture. At 25 percent of a box 200 wide, w is 50;
            // reversed, the box starts at 150 and the part at 0.75, so the picture's right quarter
            // appears where it would lie in the full picture.
            const Rect part{reverse_ ? 1.0f - f : 0.0f, 0.0f, f, 1.0f};
            picture_.draw(renderer, world, box, displayedColor(), displayedOpacity(), part);
            return;
        }
        case ProgressType::Vertical: {
            const float h = size.height * f;
            const Rect box{0.0f, reverse_ ? size.height - h : 0.0f, size.width, h};
            const Rect part{0.0f, reverse_ ? 1.0f - f : 0.0f, 1.0f, f};
            picture_.draw(renderer, world, box, displayedColor(), displayedOpacity(), part);
            return;
        }
    }
}

void ProgressWidget::drawRadial(Renderer& renderer, const Transform2D& world) {
    SpriteFrame* frame = picture_.frame();
    Texture* texture = frame ? frame->texture() : nullptr;
    const Size size = contentSize();
    if (!texture || texture->pixelWidth() <= 0 || texture->pixelHeight() <= 0 || size.width <= 0 ||
        size.height <= 0)
        return;
    const float hw = size.width * 0.5f;
    const float hh = size.height * 0.5f;
    const float sweep = 2.0f * kPi * percent_ / 100.0f;
    // Where the ray at `angle` (radians clockwise from 12 o'clock) leaves the rectangle, in node space.
    auto edgePoint = [&](float angle) {
        float dx = std::sin(angle);
        const float dy = std::cos(angle);
        if (reverse_)
            dx = -dx;
        // Distance along the ray to the left or right side, then to the top or bottom; the nearer
        // one is where the ray leaves the box. A ray almost parallel to a pair of sides gets a
        // huge distance, which avoids dividing by zero and lets the other pair win.
        const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
        const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
        const float t = std::min(tx, ty);
        return Point{hw + dx * t, hh + dy * t};
    };
    // Segment ends: the start, every corner the sweep passes, the end; consecutive ends share a side.
    const float corner = std::atan2(hw, hh);
    // Six is the most that can occur: the start, four corners and the end.
    float angles[6];
    int count = 0;
    angles[count++] = 0.0f;
    // The corners are in rising order, so the angles stay sorted. In a square box at 50 percent
    // the sweep is pi and the corners at pi/4 and 3pi/4 are passed, which makes four angles and
    // three triangles. Without the corners a triangle would cut straight across them.
    for (float c : {corner, kPi - corner, kPi + corner, 2.0f * kPi - corner}) {
        if (c < sweep)
            angles[count++] = c;
    }
    angles[count++] = sweep;

    const Rect r = frame->rect();
    const float tw = static_cast<float>(texture->pixelWidth());
    const float th = static_cast<float>(texture->pixelHeight());
    const Color c = displayedColor();
    const unsigned a = displayedOpacity();
    DrawState state;
    state.texture = texture->glName();
    state.program = ProgramCache::instance().textured();
    Quad* quads = renderer.addQuads(state, static_cast<std::size_t>(count - 1));
    if (!quads)
        return;
    auto vertex = [&](Vertex& v, Point p) {
        const Point w = world.apply(p);
        v.x = w.x;
        v.y = w.y;
        v.u = (r.minX() + p.x / size.width * r.size.width) / tw;
        // Flipped, because node y grows upwards: the top of the box (p.y equal to the height)
        // samples r.minY().
        v.v = (r.minY() + (1.0f - p.y / size.height) * r.size.height) / th;
        // Colour is premultiplied by opacity; adding 127 before the division rounds to the nearest
        // value.
        v.r = static_cast<std::uint8_t>((c.r * a + 127) / 255);
        v.g = static_cast<std::uint8_t>((c.g * a + 127) / 255);
        v.b = static_cast<std::uint8_t>((c.b * a + 127) / 255);
        v.a = static_cast<std::uint8_t>(a);
    };
    for (int i = 0; i + 1 < count; ++i) {
        Quad& q = quads[i];
        // Two triangles: (centre, p1, p2) and a degenerate one.
        vertex(q.bottomLeft, {hw, hh});
        vertex(q.bottomRight, edgePoint(angles[i]));
        vertex(q.topLeft, edgePoint(angles[i + 1]));
        q.topRight = q.topLeft;
    }
}

}  // namespace engine
