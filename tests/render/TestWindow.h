#pragma once

#include "engine/platform/Window.h"

namespace enginetest {

// One headless window (offscreen EGL surface, 1280x720) shared by every GL test of the process. Opened on
// first use and kept until exit, since tests run in one process and SDL allows one window here.
class TestWindow {
  public:
    // Null when no GL context could be made (the test then fails with the reason in the log).
    static engine::Window* get();
};

}  // namespace enginetest
