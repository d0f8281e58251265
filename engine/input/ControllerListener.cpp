/*
 * Allocates a controller listener with nothrow new, so finishCreate may be handed null.
 */
#include "engine/input/ControllerListener.h"

#include "engine/base/Factory.h"

#include <new>

namespace engine {

ControllerListener* ControllerListener::create() {
    return finishCreate(new (std::nothrow) ControllerListener());
}

}  // namespace engine
