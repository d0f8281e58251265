/*
 * Prepares the process-wide file system and caches for benchmarks that build real actors, and
 * resets the file system's paths when destroyed. An instance must therefore outlive the work that
 * loads through it, and ready() should be asked before that work starts.
 */
#pragma once

#include <filesystem>
#include <string>

#include "BenchContext.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/TextureCache.h"
#include "tests/support/TempFolder.h"

// The real resources and a copy of the factory game database in a temporary writable folder, with the
// process's one headless GL context (pictures are uploaded when actors are built).
class ActorBenchWorld {
  public:
    ActorBenchWorld() {
        engine::setLogLevel(engine::LogLevel::Error);
        (void)benchGlContext();
        root_ = folder_.path();
        std::filesystem::create_directories(root_ + "/0.2");
        // With an error code the copy reports failure without throwing, so construction continues
        // even when no database was copied.
        std::error_code ignored;
        std::filesystem::copy_file(std::string(QUARRION_RES_DIR) + "/data/data.db", root_ + "/0.2/data.apm",
                                   ignored);
        auto& files = engine::FileSystem::instance();
        files.setWritablePath(root_ + "/");
        files.addSearchPath(QUARRION_RES_DIR);
        // A name that is not found is passed on unchanged, leaving the cache to deal with it.
        const auto resolve = [](const std::string& name) {
            const std::string found = engine::FileSystem::instance().fullPathFor(name);
            return found.empty() ? name : found;
        };
        engine::TextureCache::instance().setPathResolver(resolve);
        engine::ProgramCache::instance().setPathResolver(resolve);
    }
    // The paths are reset before the members are destroyed, so the file system has let go of the
    // temporary folder by then.
    ~ActorBenchWorld() {
        engine::FileSystem::instance().resetSearchPaths();
        engine::FileSystem::instance().setWritablePath("");
    }
    [[nodiscard]] bool ready() const { return engine::Window::current() != nullptr && !root_.empty(); }

  private:
    testsupport::TempFolder folder_{"bench"};
    std::string root_;
};
