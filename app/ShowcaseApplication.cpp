/*
 * Sets the 1280x720 design resolution before the scene is built and handed to the runner; a scene
 * that cannot be built makes the launch return false.
 */
#include "app/ShowcaseApplication.h"

#include "app/ShowcaseScene.h"
#include "engine/core/SceneRunner.h"

namespace showcase {

bool ShowcaseApplication::launched() {
    engine::SceneRunner& runner = engine::SceneRunner::instance();
    runner.setDesignResolution({1280.0f, 720.0f}, engine::ResolutionPolicy::ShowAll);
    ShowcaseScene* scene = ShowcaseScene::create();
    if (!scene)
        return false;
    runner.runWithScene(scene);
    return true;
}

}  // namespace showcase
