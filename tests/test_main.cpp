#include <gtest/gtest.h>

#include <cstdlib>

#include "support/ProcessRest.h"
#include "support/TestWindow.h"

namespace {

// Every test starts from the state a fresh test program is in, so that running the whole suite in one
// process (in any order) gives the results of one process per test.
class RestBeforeEachTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { testsupport::restProcess(); }
};

}  // namespace

int main(int argc, char** argv) {
    // Tests never open a real window or audio device.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new RestBeforeEachTest);
    const int result = RUN_ALL_TESTS();
    testsupport::TestWindow::close();
    return result;
}
