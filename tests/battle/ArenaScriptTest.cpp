// The arena end to end: the real `quarrion --arena` plays tests/battle/arena-walk.script headless.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>


#include "engine/render/Image.h"
#include "support/ReadFile.h"
#include "support/TempFolder.h"

namespace {

struct ArenaRun {
    int status;
    std::string errors;
};

// Runs the game with `arguments`; its stderr goes to a file in `folder`.
ArenaRun runArena(const std::string& folder, const std::string& arguments) {
    const std::string err = folder + "/stderr.txt";
    const std::string command = std::string(QUARRION_BINARY_DIR) + "/quarrion --headless --seed 1 " +
                                arguments + " 2>" + err + " >/dev/null";
    const int status = std::system(command.c_str());
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

// The script with its dumps and screenshot moved from /tmp/quarrion-arena-* into a folder of this run, so
// other checkouts running it at the same time never touch this run's files.
std::string scriptOfThisRun(const std::string& prefix) {
    const std::string source =
        testsupport::readTextFile(std::string(QUARRION_TEST_DATA_DIR) + "/../battle/arena-walk.script");
    std::string text;
    const std::string from = "/tmp/quarrion-arena-";
    for (std::size_t at = 0;;) {
        const std::size_t found = source.find(from, at);
        text += source.substr(at, found == std::string::npos ? std::string::npos : found - at);
        if (found == std::string::npos)
            break;
        text += prefix;
        at = found + from.size();
    }
    const std::string path = prefix + "walk.script";
    std::ofstream(path) << text;
    return path;
}

TEST(ArenaScript, WalksToTheLimitCastsSkillsAndSwitchesHeroes) {
    testsupport::TempFolder folder{"arena"};  // removed with everything the run wrote
    ASSERT_TRUE(folder.made());
    const std::string prefix = folder.path() + "/";
    const std::string script = scriptOfThisRun(prefix);
    ASSERT_NE(testsupport::readTextFile(script).find(prefix + "skill.png"), std::string::npos);
    std::remove((prefix + "skill.png").c_str());
    const ArenaRun run = runArena(folder.path(), "--arena 1 --heroes 0,2 --script " + script);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(("\n" + run.errors).find("\nscript:"), std::string::npos) << run.errors;
    const std::optional<engine::Image> shot = engine::Image::decodeFile(prefix + "skill.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 1280);
}

TEST(ArenaScript, BadArenaArgumentsStopWithAMessage) {
    testsupport::TempFolder folder{"arena"};
    ASSERT_TRUE(folder.made());
    const ArenaRun run = runArena(folder.path(), "--arena 51 --frames 1");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("1 to 50"), std::string::npos) << run.errors;
}

}  // namespace
