/*
 * Shows a share of a sprite's picture by cutting it into triangles. The setters change the
 * parameters and call rebuild(), which works in fractions of the unit square with y up;
 * addTriangle() scales these to points and keeps both forms. draw() then maps the points through
 * the world transform and the fractions into the sprite's frame rectangle. The sprite supplies the
 * frame, program, blend, uniforms and a second tint, read afresh at each draw, so changes to it
 * need no call here.
 */
#include "engine/scene/ProgressNode.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/Factory.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

namespace {

Point clampUnit(Point p) {
    // std::clamp would let NaN through, so anything that is not finite becomes 0 first.
    auto c = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    return {c(p.x), c(p.y)};
}

// Clockwise angle from 12 o'clock in 0..2π (counter-clockwise when reversed).
float sweepAngle(Point from, Point to, bool reverse) {
    float dx = to.x - from.x, dy = to.y - from.y;
    // atan2 gets x before y, which measures from +y towards +x, that is clockwise from the top.
    // From the centre, a point straight right gives π/2, while the top-left corner gives -π/4 and
    // is lifted to 7π/4.
    float a = std::atan2(reverse ? -dx : dx, dy);
    return a < 0.0f ? a + 2.0f * kPi : a;
}

// Where the ray from `centre` (inside the unit square) at sweep angle `angle` leaves the square.
Point edgeHit(Point centre, float angle, bool reverse) {
    // The inverse of sweepAngle(): the same zero direction and the same mirroring for reverse. The
    // two must change together, or the corners and the ends of the sweep would disagree.
    Point d{std::sin(angle) * (reverse ? -1.0f : 1.0f), std::cos(angle)};
    float t = 1e9f;
    // The nearest side the ray heads for decides t; an axis with almost no movement is skipped to
    // avoid a huge quotient. From (0.5, 0.5) at π/2, only the right side counts: t = 0.5 and the
    // hit is (1, 0.5).
    if (d.x > 1e-6f)
        t = std::min(t, (1.0f - centre.x) / d.x);
    else if (d.x < -1e-6f)
        t = std::min(t, -centre.x / d.x);
    if (d.y > 1e-6f)
        t = std::min(t, (1.0f - centre.y) / d.y);
    else if (d.y < -1e-6f)
        t = std::min(t, -centre.y / d.y);
    Point p = centre + d * t;
    return clampUnit(p);
}

}  // namespace

ProgressNode* ProgressNode::create(Sprite* sprite, Type type) {
    if (!sprite)
        return nullptr;
    return finishCreate(new (std::nothrow) ProgressNode(),
                        [&](ProgressNode* node) { return node->init(sprite, type); });
}

ProgressNode::~ProgressNode() {
    if (sprite_)
        sprite_->release();
}

bool ProgressNode::init(Sprite* sprite, Type type) {
    // The reference is held until the destructor, since the sprite is not a child and the tree
    // does not keep it alive.
    sprite->retain();
    sprite_ = sprite;
    type_ = type;
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(sprite->contentSize());
    // A new bar grows from left to right. A new dial keeps the member defaults, whose midpoint is
    // the centre.
    if (type == Type::Bar) {
        midpoint_ = {0.0f, 0.0f};
        rate_ = {1.0f, 0.0f};
    }
    rebuild();
    return true;
}

void ProgressNode::setPercentage(float percent) {
    float p = std::isfinite(percent) ? std::clamp(percent, 0.0f, 100.0f) : 0.0f;
    // Actions may set the same value repeatedly, so an unchanged percentage skips the rebuild.
    // Setting 0 on a new node also returns here, with the geometry already empty.
    if (p == percent_)
        return;
    percent_ = p;
    rebuild();
}

// Midpoint and rate stay as they are: a dial created with the defaults and switched to Bar grows
// from the middle on both axes.
void ProgressNode::setType(Type type) {
    type_ = type;
    rebuild();
}

void ProgressNode::setMidpoint(Point midpoint) {
    midpoint_ = clampUnit(midpoint);
    rebuild();
}

void ProgressNode::setBarChangeRate(Point rate) {
    rate_ = clampUnit(rate);
    rebuild();
}

void ProgressNode::setReverseDirection(bool reverse) {
    reverse_ = reverse;
    rebuild();
}

void ProgressNode::addTriangle(Point a, Point b, Point c) {
    const Size s = contentSize();
    for (Point f : {a, b, c})
        triangles_.push_back({{f.x * s.width, f.y * s.height}, f});
}

void ProgressNode::rebuild() {
    triangles_.clear();
    const float alpha = percent_ / 100.0f;
    if (alpha <= 0.0f)
        return;
    if (type_ == Type::Bar) {
        // The visible share of each axis: rate 1 follows the percentage, rate 0 stays full, and
        // rate 0.5 at 25% shows 0.625.
        const float sx = 1.0f - rate_.x * (1.0f - alpha);
        const float sy = 1.0f - rate_.y * (1.0f - alpha);
        // Splits the hidden part around the midpoint. At 25% with rate 1, x0 is 0 for midpoint 0,
        // 0.375 for 0.5 and 0.75 for 1.
        const float x0 = midpoint_.x * (1.0f - sx), y0 = midpoint_.y * (1.0f - sy);
        if (sx <= 0.0f || sy <= 0.0f)
            return;
        const Point bl{x0, y0}, br{x0 + sx, y0}, tl{x0, y0 + sy}, tr{x0 + sx, y0 + sy};
        addTriangle(bl, br, tl);
        addTriangle(tl, br, tr);
        return;
    }

    // Radial: a fan around the midpoint from 12 o'clock through the corners passed to the end of the sweep.
    const Point centre = midpoint_;
    const float sweep = alpha * 2.0f * kPi;
    struct Stop {
        float angle;
        Point at;
    };
    std::vector<Stop> stops;
    stops.push_back({0.0f, edgeHit(centre, 0.0f, reverse_)});
    for (Point corner : {Point{0, 0}, Point{1, 0}, Point{0, 1}, Point{1, 1}}) {
        // A midpoint on a corner has no direction to that corner, so it cannot be a stop.
        if (corner == centre)
            continue;
        float a = sweepAngle(centre, corner, reverse_);
        // Corners at angle 0 are left out because the first stop already covers that direction.
        if (a > 0.0f && a < sweep)
            stops.push_back({a, corner});
    }
    // The stop at 12 o'clock stays first; only the corners are sorted. At 50% around the centre
    // the stops are (0.5, 1), (1, 1), (1, 0) and (0.5, 0), which make three triangles.
    std::sort(stops.begin() + 1, stops.end(), [](const Stop& l, const Stop& r) { return l.angle < r.angle; });
    // A full sweep ends on the very point it began with, so rounding in the sine of 2π cannot
    // leave a sliver open.
    stops.push_back({sweep, alpha >= 1.0f ? stops.front().at : edgeHit(centre, sweep, reverse_)});
    for (std::size_t i = 0; i + 1 < stops.size(); ++i)
        addTriangle(centre, stops[i].at, stops[i + 1].at);
}

void ProgressNode::draw(Renderer& renderer, const Transform2D& world) {
    SpriteFrame* frame = sprite_->spriteFrame();
    if (triangles_.empty() || !frame || !frame->texture())
        return;
    // The picture may have changed size since the geometry was made.
    if (!(contentSize() == sprite_->contentSize())) {
        setContentSize(sprite_->contentSize());
        rebuild();
    }
    Texture* texture = frame->texture();
    const Rect rect = frame->rect();
    const float tw = static_cast<float>(texture->pixelWidth()),
                th = static_cast<float>(texture->pixelHeight());
    if (tw <= 0.0f || th <= 0.0f)
        return;

    const Color nc = displayedColor(), sc = sprite_->color();
    const unsigned a = displayedOpacity() * sprite_->opacity() / 255;
    // Multiplies the two tints, then by alpha with rounding, giving premultiplied colour. For 200,
    // 128 and alpha 128: 100, then 50.
    auto channel = [a](unsigned x, unsigned y) {
        return static_cast<std::uint8_t>((x * y / 255 * a + 127) / 255);
    };
    const std::uint8_t r = channel(nc.r, sc.r), g = channel(nc.g, sc.g), b = channel(nc.b, sc.b);

    DrawState state;
    state.texture = texture->glName();
    state.program = sprite_->program();
    state.blend = sprite_->blendFunc();
    state.uniforms = sprite_->uniforms().empty() ? nullptr : &sprite_->uniforms();
    const std::size_t count = triangles_.size() / 3;
    Quad* quads = renderer.addQuads(state, count);
    if (!quads)
        return;
    auto vertex = [&](Vertex& v, const Corner& c) {
        v.x = world.a * c.position.x + world.c * c.position.y + world.tx;
        v.y = world.b * c.position.x + world.d * c.position.y + world.ty;
        // Maps the fraction into the frame's rectangle, then to the whole texture: halfway across
        // a frame at x 64, 32 wide, in a 256 wide texture is 80 / 256 = 0.3125. The vertical
        // fraction is flipped because y runs up and v down.
        v.u = (rect.minX() + c.fraction.x * rect.size.width) / tw;
        v.v = (rect.minY() + (1.0f - c.fraction.y) * rect.size.height) / th;
        v.r = r;
        v.g = g;
        v.b = b;
        v.a = static_cast<std::uint8_t>(a);
    };
    for (std::size_t i = 0; i < count; ++i) {
        // A triangle as a quad whose second triangle is empty (top-right = top-left).
        vertex(quads[i].bottomLeft, triangles_[i * 3]);
        vertex(quads[i].bottomRight, triangles_[i * 3 + 1]);
        vertex(quads[i].topLeft, triangles_[i * 3 + 2]);
        quads[i].topRight = quads[i].topLeft;
    }
}

}  // namespace engine
