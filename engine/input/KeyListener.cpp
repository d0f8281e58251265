/*
 * Creates key listeners with a non-throwing new, handed to finishCreate.
 */
#include "engine/input/KeyListener.h"

#include "engine/base/Factory.h"

#include <new>

namespace engine {

KeyListener* KeyListener::create() {
    return finishCreate(new (std::nothrow) KeyListener());
}

}  // namespace engine
