#include "Classes/GameObject/MovementName.h"

#include <new>

MovementName* MovementName::create(const std::string& name) {
    auto* object = new (std::nothrow) MovementName(name);
    if (object)
        object->releaseLater();
    return object;
}
