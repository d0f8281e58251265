#pragma once

#include <cstdint>

#include "engine/platform/Window.h"
#include "engine/render/Image.h"

namespace engine {
class Node;
class Renderer;
}  // namespace engine

namespace testsupport {

// One headless window (offscreen EGL surface, 1280x720) shared by every GL test of the process. Opened on
// first use and kept until exit, since tests run in one process and SDL allows one window here.
class TestWindow {
  public:
    // Null when no GL context could be made (the test then fails with the reason in the log).
    static engine::Window* get();

    // Shuts the test process down before it exits: ends the engine's texture-decoding thread, empties the
    // glyph atlas (closing the fonts and the font library) and the render caches, destroys the window (which
    // shuts the GL driver down and joins its worker threads), then waits until only the main thread is left
    // (naming any thread still running after 5 s), so that the leak check at exit sees a process at rest.
    static void close();
};

// Draws `root` and everything below it at the 1280x720 design size into the test window, and reads the
// frame back.
engine::Image drawAndRead(engine::Renderer& renderer, engine::Node& root);

// Colour at design point (x, y) of a frame read back at 1280x720 (origin bottom-left), as 0xRRGGBBAA.
inline std::uint32_t designPixel(const engine::Image& frame, int x, int y) {
    return frame.pixel(x, frame.height - 1 - y);
}

// Empties the sprite-frame, texture and program caches and drains the release pool, so that a test can
// compare the live-object count with its baseline.
void clearRenderCaches();

}  // namespace testsupport
