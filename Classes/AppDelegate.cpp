#include "Classes/AppDelegate.h"

#include <cstdio>
#include <string>

#include "Classes/ArenaApplication.h"
#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameControls.h"
#include "Classes/GameStateProviders.h"
#include "Classes/UI/MainMapScene.h"
#include "YvLib/YvDateHelper.h"
#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/testing/AutomationHooks.h"
#include "engine/testing/StateProviders.h"
#include "engine/ui/FocusNavigator.h"

namespace {

// Pictures and shaders are named as the resources name them; the search paths find the file.
std::string resourcePath(const std::string& name) {
    const std::string found = engine::FileSystem::instance().fullPathFor(name);
    return found.empty() ? name : found;
}

}  // namespace

bool AppDelegate::resourcesPresent() {
    // The factory database and the default font stand for the generated resources as a whole.
    const engine::FileSystem& files = engine::FileSystem::instance();
    std::string missing;
    for (const char* name : {GameDatabase::kFactoryResource, engine::Label::kDefaultFont}) {
        const std::string found = files.fullPathFor(name);
        std::FILE* f = found.empty() ? nullptr : std::fopen(found.c_str(), "rb");
        if (f) {
            std::fclose(f);
            continue;
        }
        missing += std::string(missing.empty() ? "" : ", ") + name;
    }
    if (missing.empty())
        return true;
    std::string looked;
    for (const std::string& dir : files.searchPaths())
        looked += (looked.empty() ? "" : ", ") + dir;
    ENGINE_LOG_ERROR("app",
                     "the game's resources are missing or unreadable (%s), looked in %s; build them "
                     "(cmake --build BUILD_DIR) and start the game from its build or install folder",
                     missing.c_str(), looked.c_str());
    return false;
}

void AppDelegate::showUnsavedNotice() {
    engine::Label* notice = engine::Label::create(kUnsavedNotice, 22.0f);
    if (!notice)
        return;
    notice->setName("notice_unsaved");
    notice->setAnchorPoint({1.0f, 1.0f});
    // Just below the main map's top bar and the battle's pause button, clear of both.
    notice->setPosition({1270.0f, 616.0f});
    notice->setColor(engine::Color{255, 220, 120, 255});
    notice->enableOutline(engine::Color{0, 0, 0, 255}, 2);
    setOverlay(notice);
}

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
    engine::FileSystem::instance().addResourceFolder("res");
    engine::TextureCache::instance().setPathResolver(resourcePath);
    engine::ProgramCache::instance().setPathResolver(resourcePath);

    if (!resourcesPresent())
        return false;
    engine::FileSystem& files = engine::FileSystem::instance();
    // Without a usable save folder the game still runs, on the factory progress held in memory, and says
    // on screen that nothing is saved (the folder's problem was logged once when it was checked).
    bool saving = files.isWritable();
    if (saving) {
        GameDatabase::removeStaleTemporaries();
        // A factory copy with damaged records is a broken build: the game does not start.
        const GameDatabase::Bootstrap bootstrap = GameDatabase::installFactoryCopy();
        if (bootstrap == GameDatabase::Bootstrap::FactoryDamaged)
            return false;
        if (bootstrap == GameDatabase::Bootstrap::WriteFailed) {
            ENGINE_LOG_ERROR("app", "the progress cannot be written to %s; progress is kept in memory only",
                             GameDatabase::path().c_str());
            saving = false;
        }
    }
    if (!saving) {
        if (!GameDatabase::useMemoryCopy())
            return false;
        showUnsavedNotice();
    }
    GameStateProviders::registerAll();
    GameStateProviders::focusSource() = [] {
        const std::string name = engine::FocusNavigator::instance().focusedName();
        return name.empty() ? nlohmann::json(nullptr) : nlohmann::json(name);
    };
    engine::StateProviders::instance().add("progress", [] {
        return nlohmann::json{{"saved", !GameDatabase::isInMemory()}};
    });
    GameControls::install();
    // Headless runs are repeatable: the dates and the millisecond clock move only with the frames and a
    // script's "clock" command.
    if (options().headless)
        YvDateHelper::setManual(true);
    engine::AutomationHooks::instance().setClock([](double seconds) {
        YvDateHelper::advance(seconds);
        return std::string();
    });
    return true;
}

bool AppDelegate::launched() {
    if (!prepare())
        return false;
    engine::Scene* first = MainMapScene::createScene();
    if (!first) {
        ENGINE_LOG_ERROR("app", "the first screen could not be built");
        return false;
    }
    engine::SceneRunner::instance().runWithScene(first);
    return true;
}

void AppDelegate::beforeFrame(float dtSeconds) {
    engine::Application::beforeFrame(dtSeconds);
    if (YvDateHelper::isManual())
        YvDateHelper::advance(dtSeconds);
    if (autoplay_)
        if (GameBLL* battle = GameBLL::existing())
            ArenaApplication::autopilot(battle);
}

void AppDelegate::toBackground() {
    engine::SceneRunner::instance().stopFrameLoop();
}

void AppDelegate::toForeground() {
    engine::SceneRunner::instance().startFrameLoop();
}
