/*
 * Launches the viewer in a fixed order: screen and resource lookup first, then the game database,
 * then the scene, whose build already reads records from that database. A damaged factory copy or
 * a scene that cannot be made ends the launch with false.
 */
#include "app/ActorViewer.h"

#include "Classes/GameBLL/GameDatabase.h"
#include "app/ActorViewerScene.h"
#include "engine/core/SceneRunner.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/TextureCache.h"

namespace {
// A name the search cannot find comes back unchanged, not as an empty path.
std::string resourcePath(const std::string& name) {
    const std::string found = engine::FileSystem::instance().fullPathFor(name);
    return found.empty() ? name : found;
}
}  // namespace

bool ActorViewer::launched() {
    engine::SceneRunner& runner = engine::SceneRunner::instance();
    runner.setDesignResolution({1280.0f, 720.0f}, engine::ResolutionPolicy::ShowAll);
    runner.setFrameInterval(1.0f / 60.0f);
    engine::FileSystem::instance().addResourceFolder("res");
    engine::TextureCache::instance().setPathResolver(resourcePath);
    engine::ProgramCache::instance().setPathResolver(resourcePath);
    GameDatabase::removeStaleTemporaries();
    if (GameDatabase::installFactoryCopy() == GameDatabase::Bootstrap::FactoryDamaged)
        return false;
    ActorViewerScene* scene = ActorViewerScene::create();
    if (!scene)
        return false;
    runner.runWithScene(scene);
    return true;
}
