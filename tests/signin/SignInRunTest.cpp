// Runs the real game headless on an injected clock and reads the sign-in through the automation dump.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "support/TempFolder.h"

namespace {

// The exit status, or -1 when there was no normal exit, with what the game wrote to stderr.
struct GameRun {
    int status;
    std::string errors;
};

// Runs the game through the shell and waits for it to end. The zone is given in the command's own
// environment, so the test process keeps its own.
GameRun runGame(const std::string& folder, const std::string& arguments, const std::string& script) {
    const std::string scriptPath = folder + "/signin.script";
    // The unnamed stream is destroyed at the end of this statement, so the script is written and
    // closed before the game starts.
    std::ofstream(scriptPath) << script;
    const std::string errors = folder + "/errors.txt";
    const std::string command = "env TZ='CET-1CEST,M3.5.0,M10.5.0/3' SDL_AUDIODRIVER=dummy " +
                                std::string(QUARRION_BINARY_DIR) +
                                "/quarrion --headless --no-render --data-dir " + folder + "/data " +
                                arguments + " --script " + scriptPath + " >/dev/null 2>" + errors;
    const int status = std::system(command.c_str());
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

// The clock starts at 23:59:00; 60 frames add one second and the script 59 more, which gives
// 00:00:00 on 1 April. Going back 3600 seconds gives 23:00 on 31 March. The script dumps again
// after moving the clock, before it checks the date.
TEST(SignInRun, TheInjectedClockStartsAtNowAndMovesWithFramesAndScripts) {
    testsupport::TempFolder folder("signin-run");
    ASSERT_TRUE(folder.made());
    // 23:59 on the day the clocks go forward; 60 frames (one second) and then a minute later it is April.
    const GameRun run = runGame(folder.path(), "--now 2024-03-31T23:59",
                                "dump -\n"
                                "expect state.signin.date == \"20240331\"\n"
                                "expect state.signin.cycleDay == 1\n"
                                "expect state.signin.collectedToday == false\n"
                                "frames 60\n"
                                "clock +59\n"
                                "dump -\n"
                                "expect state.signin.date == \"20240401\"\n"
                                "clock -3600\n"
                                "dump -\n"
                                "expect state.signin.date == \"20240331\"\n"
                                "quit\n");
    EXPECT_EQ(run.status, 0) << run.errors;

    // A minute is 3600 frames, not 59 seconds: one second short of midnight without the frames.
    const GameRun withoutFrames =
        runGame(folder.path(), "--now 2024-03-31T23:59",
                "clock +59\ndump -\nexpect state.signin.date == \"20240401\"\nquit\n");
    // Without the frames the clock stops at 23:59:59, still 31 March. The failed expectation ends
    // the game with status 1, which also shows that the 0 above means something.
    EXPECT_EQ(withoutFrames.status, 1) << withoutFrames.errors;

    // A date without a time is refused with status 2, distinct from the 1 of a failed expectation.
    const GameRun bad = runGame(folder.path(), "--now 2024-03-31", "quit\n");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.errors.find("--now: '2024-03-31' is not a local time YYYY-MM-DDTHH:MM"), std::string::npos)
        << bad.errors;
}

}  // namespace
