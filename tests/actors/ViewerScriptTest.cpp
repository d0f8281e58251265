/*
 * Runs the built program as a separate process on a script of key presses and state checks, then
 * inspects what it left behind. A test passes its script to run(), which writes it to a temporary
 * folder, starts the program and returns its exit status. The screenshot and JSON dumps land in
 * the same folder and are read only after the process has ended.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Drives `quarrion --viewer` headless through an automation script; the script's own expect lines fail
// the run (non-zero status) when the viewer's state is not what they say.
class ViewerScriptTest : public ::testing::Test {
  protected:
    // A fatal failure here makes the framework skip the test body, so no test runs without a
    // folder.
    void SetUp() override {
        ASSERT_TRUE(folder_.made());
        dir_ = folder_.path();
    }
    int run(const std::string& script) const {
        const std::string file = dir_ + "/run.script";
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the program starts.
        std::ofstream(file) << script;
        const std::string command = std::string(QUARRION_BINARY_DIR) +
                                    "/quarrion --viewer --headless --seed 3 --data-dir " + dir_ +
                                    " --script " + file + " >" + dir_ + "/log.txt 2>&1 </dev/null";
        // A process that ended by a signal has no exit status and is reported as -1, which no
        // script run can return.
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    testsupport::TempFolder folder_{"viewer"};
    std::string dir_;
};

TEST_F(ViewerScriptTest, ChoosesFilesPlaysMovementsAndReportsTheirStates) {
    const std::string shot = dir_ + "/enemy.png";
    // Four steps down and five up leave the choice one file before the start, which the last dump
    // expects to be number 21.
    const int status =
        run("wait 0.2\n"
            "dump " +
            dir_ +
            "/a.json\n"
            "expect state.viewer.armature == kelm_hero_1\n"
            "expect state.viewer.movement == idle\n"
            "expect state.viewer.bodyStateName == Idle\n"
            "key A tap\nwait 1.5\n"
            "dump " +
            dir_ +
            "/b.json\n"
            "expect state.viewer.movementState == Finished\n"
            "expect state.viewer.bodyStateName == None\n"
            "key Down tap\nkey Down tap\nkey Down tap\nkey Down tap\nframes 2\n"
            "key D tap\nwait 0.2\nkey F tap\nkey G tap\nframes 2\n"
            "screenshot " +
            shot +
            "\n"
            "dump " +
            dir_ +
            "/c.json\n"
            "expect state.viewer.armature == kelm_enemy_1\n"
            "expect state.viewer.bodyStateName == Dead\n"
            "expect state.viewer.facingRight == false\n"
            "expect state.viewer.lastTint == gold\n"
            "key Up tap\nkey Up tap\nkey Up tap\nkey Up tap\nkey Up tap\nframes 2\n"
            "key H tap\nframes 2\n"
            "dump " +
            dir_ +
            "/d.json\n"
            "expect state.viewer.actionFile == 21\n"
            "expect state.viewer.healthBarVisible == false\n"
            "quit\n");
    // The program's output is added to the failure message, since the folder is temporary.
    ASSERT_EQ(status, 0) << std::ifstream(dir_ + "/log.txt").rdbuf();
    EXPECT_GT(fs::file_size(shot), 1000u);

    // The hero's fourth attack step raised its frame events, logged in order.
    nlohmann::json b = nlohmann::json::parse(std::ifstream(dir_ + "/b.json"));
    const auto& events = b["state"]["viewer"]["events"];
    // Fatal, because back() on an empty list is undefined.
    ASSERT_GE(events.size(), 3u);
    EXPECT_NE(events.back().get<std::string>().find("attack_4"), std::string::npos);
    // The shake event may stand anywhere in the list, while the attack name must be in the last
    // line.
    bool shake = false;
    for (const auto& line : events)
        shake = shake || line.get<std::string>().find("\"shake1\"") != std::string::npos;
    EXPECT_TRUE(shake);
}

}  // namespace
