/*
 * Makes frames and ties each to its texture: create checks the rectangle, then retains the texture
 * until the destructor releases it. The fields have no setters, so several sprites can share a
 * frame.
 */
#include "engine/scene/SpriteFrame.h"

#include <new>

#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture) {
    if (!texture)
        return nullptr;
    Size size = texture->size();
    // Goes through the same check, so a texture with no area gives null.
    return create(texture, Rect(0, 0, size.width, size.height), {}, size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, Rect rect, Point offset, Size originalSize) {
    if (!texture) {
        ENGINE_LOG_ERROR("sprite", "sprite frame without a texture");
        return nullptr;
    }
    Size size = texture->size();
    // Written as "inside" tests so that a NaN is outside too.
    const bool inside = rect.size.width > 0 && rect.size.height > 0 && rect.minX() >= 0 && rect.minY() >= 0 &&
                        rect.maxX() <= size.width && rect.maxY() <= size.height;
    // Touching the edge is allowed: in a texture 128 wide, x = 68 with width 60 ends at 128 and
    // passes, while x = 69 does not.
    if (!inside) {
        ENGINE_LOG_ERROR("sprite", "frame {{%g,%g},{%g,%g}} lies outside texture '%s' (%gx%g)", rect.minX(),
                         rect.minY(), rect.size.width, rect.size.height, texture->name().c_str(), size.width,
                         size.height);
        return nullptr;
    }
    return finishCreate(new (std::nothrow) SpriteFrame(), [&](SpriteFrame* frame) {
        texture->retain();
        frame->texture_ = texture;
        frame->rect_ = rect;
        frame->offset_ = offset;
        // An original size that is not positive means untrimmed, so sprites get the rectangle's
        // own size.
        frame->originalSize_ = originalSize.width > 0 && originalSize.height > 0 ? originalSize : rect.size;
        return true;
    });
}

SpriteFrame::~SpriteFrame() {
    if (texture_)
        texture_->release();
}

}  // namespace engine
