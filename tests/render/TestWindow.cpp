/*
 * Opens one headless window on the first call and returns it from then on, resizing to 1280x720
 * when its width differs.
 */
#include "render/TestWindow.h"

#include <memory>

namespace enginetest {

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

}  // namespace enginetest
