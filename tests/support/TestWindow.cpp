#include "support/TestWindow.h"

#include <memory>

#include "engine/base/ReleasePool.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShowAllViewport.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"

namespace testsupport {

engine::Window* TestWindow::get() {
    static std::unique_ptr<engine::Window> window = [] {
        engine::WindowSettings settings;
        settings.headless = true;
        return engine::Window::open(settings);
    }();
    if (window && window->framebufferWidth() != 1280)
        window->resize(1280, 720);
    return window.get();
}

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
    engine::ReleasePool::instance().drain();
}

}  // namespace testsupport
