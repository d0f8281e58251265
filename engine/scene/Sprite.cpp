/*
 * Builds sprites from picture files, textures, frames or cached frame names and turns the shown
 * frame into one tinted quad per draw. Creation from any picture source ends in createWithFrame
 * and setSpriteFrame, which stores the frame and takes the content size from it. A change of
 * frame, size or flip only clears cornersValid_, and the next draw that needs the geometry works
 * it out again. The vertex colour is cached too, keyed by the displayed colour and opacity.
 */
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <new>

#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

Sprite::Sprite() = default;

Sprite::~Sprite() {
    if (frame_)
        frame_->release();
    if (program_)
        program_->release();
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

Sprite* Sprite::create() {
    return finishCreate(new (std::nothrow) Sprite(), [](Sprite* sprite) { return sprite->init(); });
}

// A null frame gives a null sprite, so the result of SpriteFrame::create can be passed straight
// in: a refused rectangle needs no check of its own.
Sprite* Sprite::createWithFrame(SpriteFrame* frame) {
    if (!frame)
        return nullptr;
    Sprite* sprite = create();
    if (sprite)
        sprite->setSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    if (!texture)
        return nullptr;
    return createWithFrame(SpriteFrame::create(texture));
}

Sprite* Sprite::create(const std::string& file) {
    Texture* texture = TextureCache::instance().load(file);
    if (!texture) {
        ENGINE_LOG_ERROR("sprite", "no sprite for missing picture '%s'", file.c_str());
        return nullptr;
    }
    return createWithTexture(texture);
}

Sprite* Sprite::create(const std::string& file, Rect rect) {
    Texture* texture = TextureCache::instance().load(file);
    if (!texture) {
        ENGINE_LOG_ERROR("sprite", "no sprite for missing picture '%s'", file.c_str());
        return nullptr;
    }
    return createWithFrame(SpriteFrame::create(texture, rect, {}, rect.size));
}

Sprite* Sprite::createWithFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::instance().find(frameName);
    if (!frame) {
        ENGINE_LOG_ERROR("sprite", "no sprite frame named '%s'", frameName.c_str());
        return nullptr;
    }
    return createWithFrame(frame);
}

// Overwrites a content size set earlier, so a custom size has to be set after the frame. Without a
// frame the size becomes zero.
void Sprite::setSpriteFrame(SpriteFrame* frame) {
    assignRetained(frame_, frame);
    cornersValid_ = false;
    setContentSize(frame_ ? frame_->originalSize() : Size{});
}

// The size does not scale the picture: computeCorners keeps the rectangle at its own size and only
// centres it anew.
void Sprite::setContentSize(Size size) {
    cornersValid_ = false;
    Node::setContentSize(size);
}

void Sprite::setTexture(Texture* texture) {
    setSpriteFrame(texture ? SpriteFrame::create(texture) : nullptr);
}

Texture* Sprite::texture() const {
    return frame_ ? frame_->texture() : nullptr;
}

void Sprite::setTextureRect(Rect rect) {
    if (!frame_)
        return;
    // Frames may be shared between sprites, so a new one is made instead of changing the current
    // one. If the rectangle is refused, the sprite keeps the frame it has.
    if (SpriteFrame* frame = SpriteFrame::create(frame_->texture(), rect, {}, rect.size))
        setSpriteFrame(frame);
}

Rect Sprite::textureRect() const {
    return frame_ ? frame_->rect() : Rect{};
}

void Sprite::setProgram(GLProgram* program) {
    assignRetained(program_, program);
}

GLProgram* Sprite::program() const {
    return program_ ? program_ : ProgramCache::instance().textured();
}

bool Sprite::setShaderFile(const std::string& fragmentShaderFile) {
    GLProgram* program = ProgramCache::instance().fromFragmentFile(fragmentShaderFile);
    if (!program) {
        ENGINE_LOG_WARN("sprite", "keeping the standard program: shader '%s' is unusable",
                        fragmentShaderFile.c_str());
        return false;
    }
    setProgram(program);
    return true;
}

// Needs a frame whose texture has positive pixel sizes, since it divides by them; draw checks both
// before calling.
void Sprite::computeCorners() {
    const Texture* texture = frame_->texture();
    // The trimmed rectangle inside the untrimmed content: centred, moved by the offset.
    const Rect rect = frame_->rect();
    const Size content = contentSize();
    Corners& k = corners_;
    // With content 100 wide, a rectangle 60 wide and an offset of 5, x0 is 20 + 5 = 25 and x1 is
    // 85.
    k.x0 = (content.width - rect.size.width) * 0.5f + frame_->offset().x;
    k.y0 = (content.height - rect.size.height) * 0.5f + frame_->offset().y;
    k.x1 = k.x0 + rect.size.width;
    k.y1 = k.y0 + rect.size.height;
    // Mirrors around the content's centre, so a trimmed picture's offset flips as well: 25..85 in
    // a width of 100 becomes 15..75. The old right edge gives the new left one, which keeps x0
    // below x1.
    if (flippedX_) {
        float m0 = content.width - k.x1, m1 = content.width - k.x0;
        k.x0 = m0;
        k.x1 = m1;
    }
    if (flippedY_) {
        float m0 = content.height - k.y1, m1 = content.height - k.y0;
        k.y0 = m0;
        k.y1 = m1;
    }
    const float tw = static_cast<float>(texture->pixelWidth());
    const float th = static_cast<float>(texture->pixelHeight());
    k.uLeft = rect.minX() / tw;
    k.uRight = rect.maxX() / tw;
    k.vTop = rect.minY() / th;  // texture rows run top to bottom
    k.vBottom = rect.maxY() / th;
    // Moving the rectangle does not mirror the pixels in it; swapping the texture edges does.
    if (flippedX_)
        std::swap(k.uLeft, k.uRight);
    if (flippedY_)
        std::swap(k.vTop, k.vBottom);
    cornersValid_ = true;
}

void Sprite::draw(Renderer& renderer, const Transform2D& world) {
    if (!frame_)
        return;
    Texture* texture = frame_->texture();
    GLProgram* drawProgram = program();
    if (!drawProgram || texture->pixelWidth() <= 0 || texture->pixelHeight() <= 0)
        return;
    if (!cornersValid_)
        computeCorners();
    const Corners& k = corners_;

    const Color c = displayedColor();
    const unsigned char a = displayedOpacity();
    // Premultiplies again only when the colour or opacity changed. The starting key, white at 255,
    // already matches the initial tint_.
    if (!(c == tintFor_) || a != tintOpacityFor_) {
        tint_ = premultipliedColor(c, a);
        tintFor_ = c;
        tintOpacityFor_ = a;
    }
    const Color tint = tint_;

    // World corners (world.apply inlined: this runs for every sprite every frame).
    const float px[4] = {k.x0, k.x1, k.x0, k.x1}, py[4] = {k.y0, k.y0, k.y1, k.y1};
    // The index order is bottom-left, bottom-right, top-left, top-right; the quad below is filled
    // by the same indices.
    float wx[4], wy[4];
    for (int i = 0; i < 4; ++i) {
        wx[i] = world.a * px[i] + world.c * py[i] + world.tx;
        wy[i] = world.b * px[i] + world.d * py[i] + world.ty;
    }
    // Entirely outside the design area: nothing to draw.
    const Size screen = renderer.viewport().design;
    // Tests the box around the four corners, so a rotated sprite near a screen corner can pass
    // although none of it shows.
    if (std::max({wx[0], wx[1], wx[2], wx[3]}) < 0.0f ||
        std::min({wx[0], wx[1], wx[2], wx[3]}) > screen.width ||
        std::max({wy[0], wy[1], wy[2], wy[3]}) < 0.0f ||
        std::min({wy[0], wy[1], wy[2], wy[3]}) > screen.height)
        return;

    DrawState state;
    state.texture = texture->glName();
    state.program = drawProgram;
    state.blend = blend_;
    state.uniforms = uniforms_.empty() ? nullptr : &uniforms_;
    Quad* quad = renderer.addQuads(state, 1);
    if (!quad)
        return;
    auto corner = [&tint](float x, float y, float u, float v) {
        Vertex out;
        out.x = x;
        out.y = y;
        out.u = u;
        out.v = v;
        out.r = tint.r;
        out.g = tint.g;
        out.b = tint.b;
        out.a = tint.a;
        return out;
    };
    // y grows upwards but v grows downwards, so the lower corners take vBottom, which is the
    // larger v unless flipped.
    quad->bottomLeft = corner(wx[0], wy[0], k.uLeft, k.vBottom);
    quad->bottomRight = corner(wx[1], wy[1], k.uRight, k.vBottom);
    quad->topLeft = corner(wx[2], wy[2], k.uLeft, k.vTop);
    quad->topRight = corner(wx[3], wy[3], k.uRight, k.vTop);
}

}  // namespace engine
