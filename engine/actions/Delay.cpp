#include "engine/actions/Delay.h"

#include <new>

namespace engine {

Delay* Delay::create(float seconds) {
    if (!checkDuration("Delay::create", seconds))
        return nullptr;
    Delay* a = new (std::nothrow) Delay(seconds);
    if (a)
        a->releaseLater();
    return a;
}

}  // namespace engine
