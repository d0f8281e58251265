#include "engine/actions/Place.h"

#include <new>

#include "engine/scene/Node.h"

namespace engine {

Place* Place::create(Point position) {
    Place* p = new (std::nothrow) Place(position);
    if (p)
        p->releaseLater();
    return p;
}

void Place::perform() {
    target()->setPosition(position_);
}

}  // namespace engine
