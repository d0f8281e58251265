#include "engine/input/ControllerListener.h"

#include <new>

namespace engine {

ControllerListener* ControllerListener::create() {
    ControllerListener* l = new (std::nothrow) ControllerListener();
    if (l)
        l->releaseLater();
    return l;
}

}  // namespace engine
