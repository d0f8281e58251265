#include "Classes/GameObject/GameBaseObject.h"

#include <new>

GameBaseObject* GameBaseObject::create() {
    auto* object = new (std::nothrow) GameBaseObject();
    if (object)
        object->releaseLater();
    return object;
}

YvOBB* GameBaseObject::getOBB() {
    return &obb_;
}
