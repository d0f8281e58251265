#include "Classes/GameObject/DropGold.h"

#include <new>

#include "engine/base/Factory.h"
#include "engine/scene/Sprite.h"

DropGold* DropGold::create() {
    return engine::finishCreate(new (std::nothrow) DropGold(), [](DropGold* drop) { return drop->init(); });
}

bool DropGold::init() {
    // A missing picture leaves an invisible coin that can still be picked up.
    if (engine::Sprite* coin = engine::Sprite::create(kPicture))
        addChild(coin);
    return true;
}
