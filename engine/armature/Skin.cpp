/*
 * Builds a placed sprite from one display record. init() succeeds even when the frame is not
 * found, and the transform is applied either way.
 */
#include "engine/armature/Skin.h"

#include <new>

#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine {

Skin* Skin::create(const DisplayData& display) {
    // With nothrow, a failed allocation gives a null pointer here instead of an exception.
    return finishCreate(new (std::nothrow) Skin(), [&](Skin* skin) {
        skin->init(display);
        return true;
    });
}

bool Skin::init(const DisplayData& display) {
    Sprite::init();
    frameName_ = display.frame;
    if (SpriteFrame* frame = SpriteFrameCache::instance().find(display.frame)) {
        setSpriteFrame(frame);
    } else {
        ENGINE_LOG_WARN("armature", "sprite frame \"%s\" is not loaded; the skin stays empty",
                        display.frame.c_str());
    }
    setAnchorPoint(display.anchor);
    setPosition(display.offset);
    setRotation(display.rotation);
    setScaleX(display.scaleX);
    setScaleY(display.scaleY);
    return true;
}

}  // namespace engine
