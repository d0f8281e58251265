/*
 * Allocates without throwing and leaves the result to engine::finishCreate.
 */
#include "Classes/GameObject/MovementName.h"

#include "engine/base/Factory.h"

#include <new>

MovementName* MovementName::create(const std::string& name) {
    return engine::finishCreate(new (std::nothrow) MovementName(name));
}
