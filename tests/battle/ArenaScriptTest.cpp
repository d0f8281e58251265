// The arena end to end: the real `quarrion --arena` plays its scripts headless, and the autopilot decides
// battles with one result line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/Image.h"
#include "support/ReadFile.h"
#include "support/TempFolder.h"

namespace {

// The two streams are kept apart because the tests look for script reports in stderr and for the
// battle's result line in stdout.
struct ArenaRun {
    int status;
    std::string errors;
    std::string output;
};

// Runs the game with `arguments`; its stderr and stdout go to files in `folder`.
ArenaRun runArena(const std::string& folder, const std::string& arguments) {
    // Both names are fixed, so a second run in the same folder overwrites the first one's output.
    // Tests that run the game more than once make a folder for each run.
    const std::string err = folder + "/stderr.txt";
    const std::string out = folder + "/stdout.txt";
    const std::string command = std::string(QUARRION_BINARY_DIR) + "/quarrion --headless --seed 1 " +
                                arguments + " 2>" + err + " >" + out;
    // std::system returns a wait status like pclose does. It is unpacked below, and a run that did
    // not exit normally becomes -1, which no test expects.
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testsupport::readTextFile(err),
            testsupport::readTextFile(out)};
}

// The script `name` (of tests/battle) with its dumps and screenshot moved from /tmp/quarrion-arena-* into a
// folder of this run, so other checkouts running it at the same time never touch this run's files.
std::string scriptOfThisRun(const std::string& prefix, const std::string& name = "arena-walk.script") {
    const std::string source =
        testsupport::readTextFile(std::string(QUARRION_TEST_DATA_DIR) + "/../battle/" + name);
    std::string text;
    const std::string from = "/tmp/quarrion-arena-";
    // Copies the text up to each match, writes the prefix in its place and goes on after the
    // match. With the prefix /tmp/x/ the path /tmp/quarrion-arena-skill.png becomes
    // /tmp/x/skill.png. The prefix must end in a slash, or the folder and file names run together.
    for (std::size_t at = 0;;) {
        const std::size_t found = source.find(from, at);
        // The piece after the last match is copied with npos as its length, which takes everything
        // left. The loop may end only after that copy, or the script would lose its tail.
        text += source.substr(at, found == std::string::npos ? std::string::npos : found - at);
        if (found == std::string::npos)
            break;
        text += prefix;
        at = found + from.size();
    }
    const std::string path = prefix + name;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game opens it.
    std::ofstream(path) << text;
    return path;
}

TEST(ArenaScript, WalksToTheLimitCastsSkillsAndSwitchesHeroes) {
    testsupport::TempFolder folder{"arena"};  // removed with everything the run wrote
    ASSERT_TRUE(folder.made());
    const std::string prefix = folder.path() + "/";
    const std::string script = scriptOfThisRun(prefix);
    // Shows that the path was really replaced. If the script stopped naming the picture this way,
    // the game would write it elsewhere and the checks below would look in the wrong folder.
    ASSERT_NE(testsupport::readTextFile(script).find(prefix + "skill.png"), std::string::npos);
    // Only a picture written by this run may satisfy the decode below.
    std::remove((prefix + "skill.png").c_str());
    // This run leaves out --no-render, which most of the other tests pass, because it needs a
    // picture to check.
    const ArenaRun run = runArena(folder.path(), "--arena 1 --heroes 0,2 --script " + script);
    EXPECT_EQ(run.status, 0) << run.errors;
    // The added newline lets the search find "script:" at the start of the very first line as well
    // as of later ones, while the same word in the middle of a line does not count.
    EXPECT_EQ(("\n" + run.errors).find("\nscript:"), std::string::npos) << run.errors;
    const std::optional<engine::Image> shot = engine::Image::decodeFile(prefix + "skill.png");
    // Fatal, because the width is read through the optional on the next line.
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 1280);
}

TEST(ArenaScript, TheAutopilotWinsLevelOneAndBossLevelOneAndThePursePays) {
    const char* const levels[] = {"--arena 1", "--arena 1 --boss --hero-level 20"};
    for (const char* level : levels) {
        SCOPED_TRACE(level);
        // Made inside the loop, so each level has its own folder and the first run's files are
        // gone before the second starts.
        testsupport::TempFolder folder{"arena"};
        ASSERT_TRUE(folder.made());
        const std::string script = scriptOfThisRun(folder.path() + "/", "arena-autoplay.script");
        const ArenaRun run =
            runArena(folder.path(), std::string(level) + " --no-render --autoplay --script " + script);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_NE(run.errors.find("passed"), std::string::npos) << run.errors;
    }
}

TEST(ArenaScript, LevelOneIsWonWithKeysAlone) {
    testsupport::TempFolder folder{"arena"};
    ASSERT_TRUE(folder.made());
    const ArenaRun run =
        runArena(folder.path(), "--arena 1 --no-render --script " + std::string(QUARRION_TEST_DATA_DIR) +
                                    "/../../docs/level1.script");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("passed"), std::string::npos) << run.errors;
}

TEST(ArenaScript, ADecidedBattleEndsWithOneResultLineAndTheLimitWithStatusThree) {
    struct Case {
        const char* arguments;
        int status;
        const char* outcome;
    };
    // A defeat also ends with status 0, because the battle was decided. Only the last row ends
    // with 3: nobody plays there, so the 2 second limit comes before any decision.
    const Case cases[] = {
        {"--arena 1 --autoplay --limit 120", 0, "victory"},
        {"--arena 50 --autoplay", 0, "defeat"},
        {"--arena 1 --limit 2", 3, "limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        testsupport::TempFolder folder{"arena"};
        ASSERT_TRUE(folder.made());
        const ArenaRun run = runArena(folder.path(), std::string(c.arguments) + " --no-render");
        EXPECT_EQ(run.status, c.status) << run.errors;
        const std::size_t end = run.output.find('\n');
        // This must stop the test when there is no newline: npos + 1 wraps to 0, which would equal
        // the size of an empty output.
        ASSERT_NE(end, std::string::npos) << run.output;
        // The first newline has to be the last character. A line of 80 characters has its newline
        // at index 80 and a total size of 81.
        EXPECT_EQ(end + 1, run.output.size()) << "one line: " << run.output;
        // With exceptions switched off, bad JSON gives a discarded value. That is not an object,
        // so the next check fails and prints the output instead of throwing.
        const nlohmann::json line = nlohmann::json::parse(run.output.substr(0, end), nullptr, false);
        ASSERT_TRUE(line.is_object()) << run.output;
        // A missing key yields the empty default, which matches no expected outcome and so fails
        // as a plain mismatch.
        EXPECT_EQ(line.value("outcome", ""), c.outcome);
        for (const char* key : {"seconds", "blowsGiven", "blowsTaken", "damageDealt", "damageTaken", "kills",
                                "gold", "experience", "waveSeconds"})
            EXPECT_TRUE(line.contains(key)) << key;
    }
}

TEST(ArenaScript, BadArenaArgumentsStopWithAMessage) {
    testsupport::TempFolder folder{"arena"};
    ASSERT_TRUE(folder.made());
    // Follows a refused level through the whole program: the range message that takeArguments
    // gives for 51 must reach stderr, and the exit status must be 2.
    const ArenaRun run = runArena(folder.path(), "--arena 51 --frames 1");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("1 to 50"), std::string::npos) << run.errors;
}

}  // namespace

namespace {

// The dump a script run wrote into its folder, parsed; discarded when missing or not JSON.
nlohmann::json dumpOf(const std::string& path) {
    return nlohmann::json::parse(testsupport::readTextFile(path), nullptr, false);
}

TEST(ArenaScript, AWinWithPickUpsPaysThePurseAndFillsTheInventoryWithWhatWasPickedUp) {
    testsupport::TempFolder folder{"arena"};
    ASSERT_TRUE(folder.made());
    const std::string prefix = folder.path() + "/";
    const std::string script = scriptOfThisRun(prefix, "win-pickup.script");
    const ArenaRun run = runArena(folder.path(), "--arena 2 --autoplay --script " + script);
    // Fatal, because the dumps read below are only worth comparing after a run that finished.
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("passed"), std::string::npos) << run.errors;

    const nlohmann::json dump = dumpOf(prefix + "win.json");
    // A discarded value cannot be indexed by key, so the test has to stop here if the dump is
    // missing or broken.
    ASSERT_FALSE(dump.is_discarded());
    // In the sum below 2 / 5 is a whole-number division and gives 0, so the level's share is 0 +
    // 10 + 100.
    const nlohmann::json& state = dump["state"];
    // Level id 2 pays (2 / 5) * 20 + 2 * 5 + 100 = 110 gold on top of the factory 2000 and the coins.
    EXPECT_EQ(state["purse"]["gold"].get<int>(), 2000 + 110 + state["battle"]["battleGold"].get<int>());
    const nlohmann::json& picked = state["battle"]["picked"];
    const nlohmann::json& inventory = state["inventory"];
    // With nothing picked up the loop below would run zero times and prove nothing.
    ASSERT_FALSE(picked.empty());
    ASSERT_EQ(inventory.size(), picked.size()) << "every piece picked up, and only those, is saved";
    // Compares position by position, so the inventory must also keep the order in which the pieces
    // were picked up. The size check above keeps the index inside both lists.
    for (std::size_t i = 0; i < picked.size(); ++i) {
        EXPECT_EQ(inventory[i]["kind"].get<int>(), picked[i].get<int>() + 1) << i;  // id = index + 1
        EXPECT_EQ(inventory[i]["wearer"].get<int>(), 0) << i;
    }
    EXPECT_TRUE(engine::Image::decodeFile(prefix + "win.png"));
}

TEST(ArenaScript, ADefeatIsRevivedWhereTheHeroFellAndTheBattleRunsAgain) {
    testsupport::TempFolder folder{"arena"};
    ASSERT_TRUE(folder.made());
    const std::string prefix = folder.path() + "/";
    const std::string script = scriptOfThisRun(prefix, "defeat-revive.script");
    const ArenaRun run = runArena(folder.path(), "--arena 50 --autoplay --no-render --script " + script);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("passed"), std::string::npos) << run.errors;
    const nlohmann::json fell = dumpOf(prefix + "defeat.json");
    const nlohmann::json placed = dumpOf(prefix + "placed.json");
    const nlohmann::json revived = dumpOf(prefix + "revived.json");
    // All three dumps must exist and parse, but only the first two are compared. The third shows
    // that the script got as far as writing it.
    ASSERT_FALSE(fell.is_discarded() || placed.is_discarded() || revived.is_discarded());
    const float fellAt = fell["state"]["battle"]["heroes"][0]["x"].get<float>();
    const float nowAt = placed["state"]["battle"]["heroes"][0]["x"].get<float>();
    // The 60 points leave room for a small shift between the two dumps: a hero who fell at 900 may
    // stand anywhere from 840 to 960.
    EXPECT_NEAR(nowAt, fellAt, 60.0f) << "the fresh hero starts where the last one fell";
}

}  // namespace
