/*
 * Keeps one headless window for the whole test process, opened on first use, and draws node trees
 * into it for pixel checks. Closing it frees what the render caches hold while the window still
 * exists, then waits a limited time for other threads to end. After that, get() returns null for
 * the rest of the process.
 */
#include "support/TestWindow.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShowAllViewport.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelGlyphAtlas.h"
#include "engine/scene/Node.h"

namespace testsupport {

namespace {

std::unique_ptr<engine::Window> gWindow;
bool gOpened = false;  // opened once per process: a failure is not retried, nor is a window after close()

// Names of the process's threads other than the main one.
std::vector<std::string> otherThreads() {
    std::vector<std::string> names;
    const std::string self = std::to_string(::getpid());
    std::error_code error;
    for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end;
         it.increment(error)) {
        // On Linux the main thread's id equals the process id, so this leaves it out.
        if (it->path().filename() == self)
            continue;
        std::ifstream comm(it->path() / "comm");
        std::string name;
        std::getline(comm, name);
        // A thread may end between being listed and being read; its id then stands in for the
        // name.
        names.push_back(name.empty() ? it->path().filename().string() : name);
    }
    return names;
}

}  // namespace

engine::Window* TestWindow::get() {
    if (!gOpened) {
        gOpened = true;
        engine::WindowSettings settings;
        settings.headless = true;
        gWindow = engine::Window::open(settings);
    }
    // The window is shared, so one that a test left at another width goes back to 1280 by 720
    // before it is handed out.
    if (gWindow && gWindow->framebufferWidth() != 1280)
        gWindow->resize(1280, 720);
    return gWindow.get();
}

void TestWindow::close() {
    // Set even if no window was ever opened, so that a later get() does not open one after the
    // shutdown.
    gOpened = true;
    engine::TextureCache::instance().stopWorker();
    if (!gWindow)
        return;
    // The atlas and the caches are emptied before the window goes, because their GL objects need
    // its context to be deleted.
    engine::LabelGlyphAtlas::instance().clear();
    clearRenderCaches();
    gWindow.reset();
    using Clock = std::chrono::steady_clock;
    // Threads may take a moment to end after the window is gone, so they are polled each
    // millisecond. The limit keeps a stuck thread from hanging the test program; it is named in a
    // warning instead.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    std::vector<std::string> threads = otherThreads();
    while (!threads.empty() && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        threads = otherThreads();
    }
    std::string names;
    for (const std::string& name : threads) {
        names += ' ';
        names += name;
    }
    if (!threads.empty())
        ENGINE_LOG_WARN("test", "threads still running 5 s after the GL driver was shut down:%s",
                        names.c_str());
}

// Needs an open window, since the result of get() is used without a check. The pixels are read
// straight after render(), before anything else can draw.
engine::Image drawAndRead(engine::Renderer& renderer, engine::Node& root) {
    renderer.beginFrame(engine::ShowAllViewport::compute({1280, 720}, 1280, 720));
    root.visit(renderer, engine::Transform2D::identity(), engine::Color::white(), 255);
    renderer.render();
    return TestWindow::get()->readPixels();
}

void clearRenderCaches() {
    engine::SpriteFrameCache::instance().clear();
    engine::TextureCache::instance().clear();
    engine::ProgramCache::instance().clear();
    // Last, so that objects the caches have just let go into the pool are freed before this
    // returns.
    engine::ReleasePool::instance().drain();
}

}  // namespace testsupport
