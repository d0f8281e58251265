/*
 * Creates a timed action that only takes up time, once its duration passes the check.
 */
#include "engine/actions/Delay.h"

#include "engine/base/Factory.h"

#include <new>

namespace engine {

Delay* Delay::create(float seconds) {
    if (!checkDuration("Delay::create", seconds))
        return nullptr;
    return finishCreate(new (std::nothrow) Delay(seconds));
}

}  // namespace engine
