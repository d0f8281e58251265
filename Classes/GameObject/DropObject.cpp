/*
 * Rebuilds the pick-up box at each call; a drop at (100, 40) spans x 85 to 115 and y 25 to 55.
 */
#include "Classes/GameObject/DropObject.h"

YvOBB* DropObject::getOBB() {
    const engine::Point p = position();
    obb_.setVertex(0, p.x - 15.0f, p.y - 15.0f);
    obb_.setVertex(1, p.x + 15.0f, p.y - 15.0f);
    obb_.setVertex(2, p.x + 15.0f, p.y + 15.0f);
    obb_.setVertex(3, p.x - 15.0f, p.y + 15.0f);
    return &obb_;
}
