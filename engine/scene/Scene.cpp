/*
 * Builds the root node of a scene, sized to the runner's design size at creation, with a centred
 * anchor and a position that means its lower-left corner.
 */
#include "engine/scene/Scene.h"

#include <new>

#include "engine/base/Factory.h"
#include "engine/core/SceneRunner.h"

namespace engine {

Scene::Scene() {
    setPositionIsLowerLeft(true);
}

bool Scene::init() {
    setContentSize(SceneRunner::instance().designSize());
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

Scene* Scene::create() {
    return finishCreate(new (std::nothrow) Scene(), [](Scene* scene) { return scene->init(); });
}

}  // namespace engine
