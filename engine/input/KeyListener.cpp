#include "engine/input/KeyListener.h"

#include <new>

namespace engine {

KeyListener* KeyListener::create() {
    KeyListener* l = new (std::nothrow) KeyListener();
    if (l)
        l->releaseLater();
    return l;
}

}  // namespace engine
