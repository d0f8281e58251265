#include "engine/armature/Skin.h"

#include <new>

namespace engine {

Skin* Skin::create(const DisplayData& display) {
    Skin* skin = new (std::nothrow) Skin();
    if (!skin)
        return nullptr;
    skin->init(display);
    skin->releaseLater();
    return skin;
}

bool Skin::init(const DisplayData& display) {
    frameName_ = display.frame;
    setAnchorPoint(display.anchor);
    setPosition(display.offset);
    setRotation(display.rotation);
    setScaleX(display.scaleX);
    setScaleY(display.scaleY);
    return true;
}

}  // namespace engine
