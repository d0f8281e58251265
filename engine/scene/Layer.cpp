#include "engine/scene/Layer.h"

#include <new>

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
    Layer* layer = new (std::nothrow) Layer();
    if (!layer)
        return nullptr;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->releaseLater();
    return layer;
}

}  // namespace engine
