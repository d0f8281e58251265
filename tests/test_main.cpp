#include <gtest/gtest.h>

#include <cstdlib>

#include "support/TestWindow.h"

int main(int argc, char** argv) {
    // Tests never open a real window or audio device.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    testsupport::TestWindow::close();
    return result;
}
