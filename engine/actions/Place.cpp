/*
 * Builds the placing action and, when it is performed, writes the stored position straight to the
 * target.
 */
#include "engine/actions/Place.h"

#include <new>

#include "engine/base/Factory.h"
#include "engine/scene/Node.h"

namespace engine {

Place* Place::create(Point position) {
    return finishCreate(new (std::nothrow) Place(position));
}

void Place::perform() {
    target()->setPosition(position_);
}

}  // namespace engine
