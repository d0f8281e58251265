#pragma once

#include <functional>

namespace engine {

// The end of every create(): takes an object just made with `new (std::nothrow)` (so possibly null) and
// hands its first reference to the release pool, as the factories promise. Returns the object, or null
// when the allocation failed.
//
//     Node* Node::create() { return engine::finishCreate(new (std::nothrow) Node()); }
template <typename T>
T* finishCreate(T* object) {
    if (object)
        object->releaseLater();
    return object;
}

// As above, with an initialisation step: `init(object)` runs first, and when it returns false the object
// is destroyed (its first reference is dropped at once) and null is returned.
//
//     return engine::finishCreate(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithFile(file);
//     });
template <typename T, typename Init>
T* finishCreate(T* object, Init&& init) {
    if (!object)
        return nullptr;
    if (!std::invoke(std::forward<Init>(init), object)) {
        object->release();
        return nullptr;
    }
    object->releaseLater();
    return object;
}

}  // namespace engine
