/*
 * Both functions scale a size by two fractions; only the screen version adds an origin.
 */
#include "YvLib/YvVec2Make.h"

#include "engine/core/SceneRunner.h"
#include "engine/scene/Node.h"

engine::Point YvVec2Make(float rx, float ry) {
    const engine::SceneRunner& runner = engine::SceneRunner::instance();
    const engine::Size visible = runner.visibleSize();
    const engine::Point origin = runner.visibleOrigin();
    return {origin.x + visible.width * rx, origin.y + visible.height * ry};
}

// For a 200 by 100 node, (0.5, 0.25) gives (100, 25).
engine::Point YvVec2RateMake(const engine::Node* node, float rx, float ry) {
    if (!node)
        return {};
    const engine::Size size = node->contentSize();
    return {size.width * rx, size.height * ry};
}
