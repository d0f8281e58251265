/*
 * Wraps a function as an instant action. The factories refuse empty functions and fill one of two
 * members, and the base class calls perform(), which runs whichever is set.
 */
#include "engine/actions/Callback.h"

#include <new>

#include "engine/base/Factory.h"
#include "engine/base/Log.h"

namespace engine {

Callback* Callback::create(std::function<void()> fn) {
    if (!fn) {
        ENGINE_LOG_ERROR("actions", "Callback::create: empty function");
        return nullptr;
    }
    // The function is moved in only once the object exists, through the setup step given to
    // finishCreate().
    return finishCreate(new (std::nothrow) Callback(), [&](Callback* a) {
        a->plain_ = std::move(fn);
        return true;
    });
}

Callback* Callback::createWithNode(std::function<void(Node*)> fn) {
    if (!fn) {
        ENGINE_LOG_ERROR("actions", "Callback::createWithNode: empty function");
        return nullptr;
    }
    return finishCreate(new (std::nothrow) Callback(), [&](Callback* a) {
        a->withNode_ = std::move(fn);
        return true;
    });
}

Callback* Callback::clone() const {
    // Exactly one member is set, so an empty plain_ means withNode_ holds the function. The clone
    // gets its own copy.
    return plain_ ? create(plain_) : createWithNode(withNode_);
}

void Callback::perform() {
    // Copy: the function may stop this action or drop the last reference to whatever owns it.
    if (plain_) {
        auto fn = plain_;
        fn();
    } else if (withNode_) {
        auto fn = withNode_;
        fn(target());
    }
}

}  // namespace engine
