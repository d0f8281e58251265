/*
 * Makes a plain battlefield object and lends out a pointer to its own box.
 */
#include "Classes/GameObject/GameBaseObject.h"

#include "engine/base/Factory.h"

#include <new>

GameBaseObject* GameBaseObject::create() {
    return engine::finishCreate(new (std::nothrow) GameBaseObject());
}

YvOBB* GameBaseObject::getOBB() {
    return &obb_;
}
