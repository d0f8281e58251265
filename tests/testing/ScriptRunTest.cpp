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
    // The sample writes to fixed /tmp names; a copy writes into this process's own folder instead, so that
    // test runs of other checkouts at the same time do not remove each other's files.
    std::ifstream in(std::string(QUARRION_TEST_DATA_DIR) + "/../../docs/showcase.script");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string folder = testing::TempDir() + std::to_string(getpid()) + "_";
    for (std::size_t at; (at = text.find("/tmp/quarrion-")) != std::string::npos;)
        text.replace(at, 14, folder);
    const std::string shotPath = folder + "showcase.png";
    std::remove(shotPath.c_str());
    RunResult run = runScript(writeScript("showcase.script", text));
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("showcase.script: passed: "), std::string::npos) << run.errors;
    std::optional<engine::Image> shot = engine::Image::decodeFile(shotPath);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 1280);
    // Headless runs are silent unless --audio asks for the device.
    EXPECT_NE(run.errors.find("audio: silent"), std::string::npos) << run.errors;
}

TEST(ScriptRun, FailuresGiveTheLineAndANonZeroStatus) {
    struct Case {
        const char* what;
        std::string script;
        std::string extra;
        const char* message;
    };
    const Case cases[] = {
        {"unknown command", "frames 1\n# fine\njump 3\n", "", ":3: unknown command 'jump'"},
        {"failed expect",
         "tap tap_me\nframes 1\ndump " + testing::TempDir() + std::to_string(getpid()) +
             "_d.json\nexpect state.showcase.taps == 5\n",
         "", ":4: expect state.showcase.taps == 5: value is 1"},
        {"name not found", "timeout 0.2\ntap no_such_button\n", "",
         ":2: no visible node named 'no_such_button'"},
        // The frame limit comes before the failing expect: the run must not pass.
        {"cut short by --frames", "frames 10\n\nexpect state.showcase.taps == 5\n", "--frames 3",
         ":1: script ended at 1 of 3 (--frames 3 reached)"},
        {"until not met", "until state.showcase.taps == 1 0.2\n", "",
         ":1: until state.showcase.taps == 1: not met after 0.2 s (value is 0, expected == 1.0)"},
    };
    for (const Case& c : cases) {
        const std::string script = writeScript("failing.script", c.script);
        RunResult run = runScript(script, c.extra);
        EXPECT_EQ(run.status, 1) << c.what;
        // FILE:LINE: reason, with the script's own file name.
        EXPECT_NE(run.errors.find(script + c.message), std::string::npos) << c.what << ": " << run.errors;
        EXPECT_EQ(run.errors.find("passed:"), std::string::npos) << c.what << ": " << run.errors;
    }
    RunResult missing = runScript("/nonexistent/quarrion.script");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.errors.find("/nonexistent/quarrion.script:0: cannot read"), std::string::npos);
    // A passing run ends with one summary line.
    const std::string passing = writeScript("passing.script",
                                            "tap tap_me\nuntil state.showcase.taps == 1 1\ndump -\n"
                                            "expect state.showcase.taps == 1\n");
    RunResult passed = runScript(passing);
    EXPECT_EQ(passed.status, 0) << passed.errors;
    EXPECT_NE(passed.errors.find(passing + ": passed: 4 commands run, 2 expects passed\n"), std::string::npos)
        << passed.errors;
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
