/*
 * Builds a node as large as the design area that pivots about its centre while its position still
 * places the lower-left corner.
 */
#include "engine/scene/Layer.h"

#include <new>

#include "engine/base/Factory.h"
#include "engine/core/SceneRunner.h"

namespace engine {

Layer::Layer() {
    setPositionIsLowerLeft(true);
}

bool Layer::init() {
    setContentSize(SceneRunner::instance().designSize());
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

Layer* Layer::create() {
    return finishCreate(new (std::nothrow) Layer(), [](Layer* layer) { return layer->init(); });
}

}  // namespace engine
