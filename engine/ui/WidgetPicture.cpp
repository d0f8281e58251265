/*
 * Resolves picture names to sprite frames and draws one of them stretched over a box with a
 * private sprite. set() stores the frame in that sprite, and empty(), frame() and naturalSize()
 * read it back from there, so the sprite's frame is the record of the current picture. draw() may
 * swap in a cut-out frame for a moment but puts the whole one back before it returns.
 */
#include "engine/ui/WidgetPicture.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

WidgetPicture::WidgetPicture() = default;
WidgetPicture::~WidgetPicture() = default;

SpriteFrame* WidgetPicture::resolve(const std::string& picture, const std::string& owner) {
    if (picture.empty())
        return nullptr;
    auto& frames = SpriteFrameCache::instance();
    if (SpriteFrame* frame = frames.find(picture))
        return frame;
    Texture* texture = TextureCache::instance().load(picture);
    SpriteFrame* frame = texture ? SpriteFrame::create(texture) : nullptr;
    if (!frame) {
        ENGINE_LOG_WARN("layout", "%s: picture \"%s\" is neither a loaded sprite frame nor a picture file",
                        owner.c_str(), picture.c_str());
        return nullptr;
    }
    // Stored under the picture name, so the next resolve() finds it in the frame cache and skips
    // the texture load.
    frames.add(picture, frame);
    return frame;
}

bool WidgetPicture::set(const std::string& picture, const std::string& owner) {
    // The empty() test lets a set() that failed to create its sprite be tried again with the same
    // name.
    if (!picture.empty() && picture == name_ && !empty())
        return true;
    SpriteFrame* frame = resolve(picture, owner);
    // The cached cut belongs to the old picture; kept, it would be drawn for the new one whenever
    // the same part is asked for.
    partFrame_.reset();
    if (!frame) {
        name_.clear();
        if (sprite_)
            sprite_->setSpriteFrame(nullptr);
        // Clearing on purpose with "" counts as success, while a name that did not resolve returns
        // false.
        return picture.empty();
    }
    name_ = picture;
    if (!sprite_) {
        sprite_.reset(Sprite::create());
        if (!sprite_)
            return false;
        // A bottom-left anchor makes the sprite's origin the corner that draw() places at the
        // box's minimum.
        sprite_->setAnchorPoint({0.0f, 0.0f});
    }
    sprite_->setSpriteFrame(frame);
    return true;
}

bool WidgetPicture::empty() const {
    return !sprite_ || !sprite_->spriteFrame();
}

Size WidgetPicture::naturalSize() const {
    return empty() ? Size{} : sprite_->spriteFrame()->originalSize();
}

SpriteFrame* WidgetPicture::frame() const {
    return empty() ? nullptr : sprite_->spriteFrame();
}

void WidgetPicture::draw(Renderer& renderer, const Transform2D& world, Rect box, Color color,
                         unsigned char opacity, Rect part) {
    if (empty() || box.size.width <= 0.0f || box.size.height <= 0.0f || opacity == 0)
        return;
    SpriteFrame* whole = frame();
    SpriteFrame* shown = whole;
    const bool partial = !(part == Rect{0.0f, 0.0f, 1.0f, 1.0f});
    if (partial) {
        // Cut the part out of the frame's rectangle (texture pixels, top-left origin); trimming is ignored.
        if (!partFrame_ || !(part == partShown_)) {
            const Rect r = whole->rect();
            // At least one pixel is cut, so a bar near zero still has a frame of non-zero size.
            const float w = std::max(1.0f, r.size.width * part.size.width);
            const float h = std::max(1.0f, r.size.height * part.size.height);
            const float x = r.minX() + r.size.width * part.minX();
            // Flips from the part's bottom-left origin to the texture's top-left one. For a frame
            // 40 high and the bottom quarter (minY 0, height 0.25), y is 40 * 0.75 = 30 pixels
            // below the frame's top.
            const float y = r.minY() + r.size.height * (1.0f - part.minY() - part.size.height);
            partFrame_.reset(SpriteFrame::create(whole->texture(), Rect{x, y, w, h}, {}, Size{w, h}));
            partShown_ = part;
        }
        if (!partFrame_)
            return;
        shown = partFrame_.get();
    }
    Sprite* sprite = sprite_.get();
    if (sprite->spriteFrame() != shown)
        sprite->setSpriteFrame(shown);
    const Size natural = sprite->contentSize();
    if (natural.width <= 0.0f || natural.height <= 0.0f)
        return;
    sprite->setColor(color);
    sprite->setOpacity(opacity);
    // Scales the natural size to the box and then shifts to its corner: a 50 wide picture in a box
    // 100 wide gets a factor of 2.
    const Transform2D fit{box.size.width / natural.width,   0.0f,       0.0f,
                          box.size.height / natural.height, box.minX(), box.minY()};
    sprite->draw(renderer, world * fit);
    // Without this the cut would pass for the whole picture, and the next partial draw would cut
    // from the cut.
    if (partial)
        sprite->setSpriteFrame(whole);
}

}  // namespace engine
