// Runs the real `quarrion` with scripts against the media showcase and checks exit status and messages.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/render/Image.h"

namespace {

struct RunResult {
    int status;
    std::string errors;
};

RunResult runScript(const std::string& script, const std::string& extra = "") {
    static int runs = 0;
    const std::string err =
        testing::TempDir() + "script_run_" + std::to_string(getpid()) + "_" + std::to_string(++runs) + ".txt";
    const std::string command = std::string(QUARRION_BINARY_DIR) +
                                "/quarrion --media-showcase --headless --seed 1 " + extra + " --script " +
                                script + " 2>" + err + " >/dev/null";
    int status = std::system(command.c_str());
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

std::string writeScript(const char* name, const std::string& text) {
    // The process id keeps concurrent test runs of other checkouts from overwriting each other's scripts.
    std::string path = testing::TempDir() + std::to_string(getpid()) + "_" + name;
    std::ofstream(path) << text;
    return path;
}

TEST(ScriptRun, SampleScriptTapsDumpsExpectsAndScreenshots) {
    std::remove("/tmp/quarrion-showcase.png");
    RunResult run = runScript(std::string(QUARRION_TEST_DATA_DIR) + "/../../docs/showcase.script");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(("\n" + run.errors).find("\nscript:"), std::string::npos) << run.errors;  // no failure line
    std::optional<engine::Image> shot = engine::Image::decodeFile("/tmp/quarrion-showcase.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 1280);
    // Headless runs are silent unless --audio asks for the device.
    EXPECT_NE(run.errors.find("audio: silent"), std::string::npos) << run.errors;
}

TEST(ScriptRun, FailuresGiveTheLineAndANonZeroStatus) {
    struct Case {
        const char* what;
        std::string script;
        const char* message;
    };
    const Case cases[] = {
        {"unknown command", "frames 1\n# fine\njump 3\n", "script:3: unknown command 'jump'"},
        {"failed expect",
         "tap tap_me\nframes 1\ndump " + testing::TempDir() + std::to_string(getpid()) + "_d.json\nexpect state.showcase.taps == 5\n",
         "script:4: expect state.showcase.taps == 5: value is 1"},
        {"name not found", "timeout 0.2\ntap no_such_button\n",
         "script:2: no visible node named 'no_such_button'"},
    };
    for (const Case& c : cases) {
        RunResult run = runScript(writeScript("failing.script", c.script));
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.what << ": " << run.errors;
    }
    RunResult missing = runScript("/nonexistent/quarrion.script");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.errors.find("script:0: cannot read"), std::string::npos);
    RunResult early = runScript(writeScript("quit.script", "quit\njump\n"));
    EXPECT_EQ(early.status, 1) << "the whole script is checked before it runs";
    RunResult ok = runScript(writeScript("ok.script", "frames 3\nquit\nlog never\n"), "--audio");
    EXPECT_EQ(ok.status, 0) << ok.errors;
    EXPECT_NE(ok.errors.find("audio: sound through SDL_mixer"), std::string::npos) << ok.errors;
    RunResult muted = runScript(writeScript("ok.script", "frames 1\n"), "--mute");
    EXPECT_EQ(muted.status, 0) << muted.errors;
    EXPECT_NE(muted.errors.find("audio: silent"), std::string::npos) << muted.errors;
}

}  // namespace
