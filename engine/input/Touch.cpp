/*
 * Tests a touch by first taking its design point into the node's own space.
 */
#include "engine/input/Touch.h"

#include "engine/scene/Node.h"

namespace engine {

bool Touch::isInside(const Node& node) const {
    const Point local = node.convertToNodeSpace(location_);
    return Rect(Point{}, node.contentSize()).contains(local);
}

}  // namespace engine
