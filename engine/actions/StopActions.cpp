/*
 * Stops either all of the target's actions or one picked by tag, as fixed by the factory used.
 */
#include "engine/actions/StopActions.h"

#include <new>

#include "engine/base/Factory.h"
#include "engine/scene/Node.h"

namespace engine {

StopActions* StopActions::make(bool all, int tag) {
    return finishCreate(new (std::nothrow) StopActions(all, tag));
}

StopActions* StopActions::createAll() {
    // The tag only fills the parameter here, since perform does not read it when all_ is set.
    return make(true, Action::kNoTag);
}

StopActions* StopActions::createByTag(int tag) {
    return make(false, tag);
}

StopActions* StopActions::clone() const {
    return make(all_, tag_);
}

void StopActions::perform() {
    if (all_)
        target()->stopAllActions();
    else
        target()->stopActionByTag(tag_);
}

}  // namespace engine
