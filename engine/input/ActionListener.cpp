#include "engine/input/ActionListener.h"

#include <new>

namespace engine {

ActionListener* ActionListener::create() {
    ActionListener* l = new (std::nothrow) ActionListener();
    if (l)
        l->releaseLater();
    return l;
}

}  // namespace engine
