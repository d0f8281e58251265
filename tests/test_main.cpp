#include <gtest/gtest.h>

#include <cstdlib>

#include "Classes/GameBLL/SoundBLL.h"
#include "support/TestWindow.h"

int main(int argc, char** argv) {
    // Tests never open a real window or audio device.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    // The sound singleton lives for the whole process, as in the game: made before any test counts live
    // objects, so a screen that plays its first sound inside a test does not count as a leak.
    SoundBLL::getInstance();
    const int result = RUN_ALL_TESTS();
    SoundBLL::destroyInstance();
    testsupport::TestWindow::close();
    return result;
}
