/*
 * Allocates an action listener with nothrow new; finishCreate receives null if that fails.
 */
#include "engine/input/ActionListener.h"

#include "engine/base/Factory.h"

#include <new>

namespace engine {

ActionListener* ActionListener::create() {
    return finishCreate(new (std::nothrow) ActionListener());
}

}  // namespace engine
