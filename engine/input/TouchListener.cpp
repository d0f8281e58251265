/*
 * Allocates a listener without throwing and passes the result through finishCreate.
 */
#include "engine/input/TouchListener.h"

#include "engine/base/Factory.h"

#include <new>

namespace engine {

TouchListener* TouchListener::create() {
    return finishCreate(new (std::nothrow) TouchListener());
}

}  // namespace engine
