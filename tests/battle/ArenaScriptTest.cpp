// The arena end to end: the real `quarrion --arena` plays tests/battle/arena-walk.script headless.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/render/Image.h"

namespace {

struct ArenaRun {
    int status;
    std::string errors;
};

ArenaRun runArena(const std::string& arguments) {
    const std::string err = testing::TempDir() + "arena_run_" + std::to_string(getpid()) + ".txt";
    const std::string command = std::string(QUARRION_BINARY_DIR) + "/quarrion --headless --seed 1 " +
                                arguments + " 2>" + err + " >/dev/null";
    const int status = std::system(command.c_str());
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

TEST(ArenaScript, WalksToTheLimitCastsSkillsAndSwitchesHeroes) {
    std::remove("/tmp/quarrion-arena-skill.png");
    const std::string script = std::string(QUARRION_TEST_DATA_DIR) + "/../battle/arena-walk.script";
    const ArenaRun run = runArena("--arena 1 --heroes 0,2 --script " + script);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(("\n" + run.errors).find("\nscript:"), std::string::npos) << run.errors;
    const std::optional<engine::Image> shot = engine::Image::decodeFile("/tmp/quarrion-arena-skill.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 1280);
}

TEST(ArenaScript, BadArenaArgumentsStopWithAMessage) {
    const ArenaRun run = runArena("--arena 51 --frames 1");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("1 to 50"), std::string::npos) << run.errors;
}

}  // namespace
