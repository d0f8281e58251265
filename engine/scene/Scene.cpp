#include "engine/scene/Scene.h"

#include <new>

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
    Scene* scene = new (std::nothrow) Scene();
    if (!scene)
        return nullptr;
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->releaseLater();
    return scene;
}

}  // namespace engine
