#include "Classes/AppDelegate.h"

#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameControls.h"
#include "Classes/GameStateProviders.h"
#include "Classes/UI/PurseScene.h"
#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/TextureCache.h"

namespace {

// Pictures and shaders are named as the resources name them; the search paths find the file.
std::string resourcePath(const std::string& name) {
    const std::string found = engine::FileSystem::instance().fullPathFor(name);
    return found.empty() ? name : found;
}

}  // namespace

void AppDelegate::configureContext(engine::ContextAttributes& attributes) {
    attributes.redBits = 8;
    attributes.greenBits = 8;
    attributes.blueBits = 8;
    attributes.alphaBits = 8;
    attributes.depthBits = 24;
    attributes.stencilBits = 8;
}

bool AppDelegate::prepare() {
    engine::SceneRunner& runner = engine::SceneRunner::instance();
    // The view already exists (the shell made it); only the design area is set here.
    runner.setDesignResolution({1280.0f, 720.0f}, engine::ResolutionPolicy::ShowAll);
    runner.setShowStatistics(false);
    runner.setFrameInterval(1.0f / 60.0f);
    engine::FileSystem::instance().addResourceFolder("res", "quarrion");
    engine::TextureCache::instance().setPathResolver(resourcePath);
    engine::ProgramCache::instance().setPathResolver(resourcePath);

    GameDatabase::removeStaleTemporaries();
    // A missing factory copy or a failed write is logged; the first screen then shows an empty purse. A
    // factory copy with damaged records is a broken build: the game does not start.
    if (GameDatabase::installFactoryCopy() == GameDatabase::Bootstrap::FactoryDamaged)
        return false;
    GameStateProviders::registerAll();
    GameControls::install();
    return true;
}

bool AppDelegate::launched() {
    if (!prepare())
        return false;
    PurseScene* first = PurseScene::create();
    if (!first) {
        ENGINE_LOG_ERROR("app", "the first screen could not be built");
        return false;
    }
    engine::SceneRunner::instance().runWithScene(first);
    return true;
}

void AppDelegate::toBackground() {
    engine::SceneRunner::instance().stopFrameLoop();
}

void AppDelegate::toForeground() {
    engine::SceneRunner::instance().startFrameLoop();
}
