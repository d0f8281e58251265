/*
 * Prepares the design screen and the picture lookup, then builds and runs the showcase scene. The
 * resource folder is added before create, because building the scene already asks for font and
 * particle files by name.
 */
#include "app/MediaShowcaseApplication.h"

#include "app/MediaShowcaseScene.h"
#include "engine/core/SceneRunner.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/TextureCache.h"

namespace showcase {

bool MediaShowcaseApplication::launched() {
    engine::SceneRunner& runner = engine::SceneRunner::instance();
    runner.setDesignResolution({1280.0f, 720.0f}, engine::ResolutionPolicy::ShowAll);
    engine::FileSystem::instance().addResourceFolder("res");
    // Pictures are named as the resources name them; the search paths find the file.
    engine::TextureCache::instance().setPathResolver([](const std::string& name) {
        // A name that is not found is passed on unchanged.
        const std::string found = engine::FileSystem::instance().fullPathFor(name);
        return found.empty() ? name : found;
    });
    MediaShowcaseScene* scene = MediaShowcaseScene::create();
    if (!scene)
        return false;
    runner.runWithScene(scene);
    return true;
}

}  // namespace showcase
