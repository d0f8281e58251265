#include "engine/actions/RemoveSelf.h"

#include <new>

#include "engine/base/Factory.h"
#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create() {
    return finishCreate(new (std::nothrow) RemoveSelf());
}

void RemoveSelf::perform() {
    Node* node = target();
    if (node->parent()) {
        node->removeFromParent(true);
    } else {
        // Not in a tree: still stop what runs on it, so the runner lets go of it.
        node->cleanup();
    }
}

}  // namespace engine
