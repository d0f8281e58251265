#include "engine/input/TouchListener.h"

#include <new>

namespace engine {

TouchListener* TouchListener::create() {
    TouchListener* l = new (std::nothrow) TouchListener();
    if (l)
        l->releaseLater();
    return l;
}

}  // namespace engine
