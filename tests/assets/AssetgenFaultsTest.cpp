/*
 * Runs the asset generator as a separate process on deliberately damaged sources and checks how it
 * fails. Each case gets a fresh copy of the art and design folders in a work folder below the
 * build folder, so the real sources stay untouched. The generator's error output is sent to a file
 * there, read back with assetcheck::readAll and searched for the expected words.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "AssetReaders.h"

namespace {

namespace fs = std::filesystem;

// Broken sources make the generator stop with a message naming the fault and a failing status, never a
// crash: each case copies the sources, breaks one file and runs one job.
TEST(AssetgenFaults, BrokenSourcesFailWithAMessage) {
    // Two levels above the test data lies the folder that holds res.
    const fs::path root = fs::path(QUARRION_TEST_DATA_DIR).parent_path().parent_path();
    const fs::path tool = fs::path(QUARRION_BINARY_DIR) / "tools/assetgen/assetgen";
    const fs::path work = fs::path(QUARRION_BINARY_DIR) / "assetgen-faults";
    struct Case {
        const char* file;     // below the copied source root
        const char* content;  // what it is replaced with
        const char* job;      // job and its arguments
        const char* message;  // part of the expected message
    };
    const Case cases[] = {
        {"art/actors/kelm_enemy_1.json", "{ \"rig\": ", "actor 5", "kelm_enemy_1.json: not a JSON object"},
        {"art/actors/kelm_enemy_1.json", "{\"weapon\": \"banana\", \"moves\": {}}", "actor 5",
         "unknown weapon \"banana\""},
        {"art/actors/kelm_enemy_1.json", "{\"weapon\": \"sabre\", \"moves\": {\"idleMove\": \"no_such\"}}",
         "actor 5", "no template \"no_such\""},
        {"art/actors/kelm_enemy_1.json", "{\"weapon\": \"sabre\", \"moves\": {\"idleMove\": \"idle_ready\"}}",
         "actor 5", "no template for attackMove1"},
        {"art/actors/kelm_enemy_1.json", "{\"scale\": \"big\"}", "actor 5", "kelm_enemy_1.json"},
        {"art/actors/kelm_enemy_1.json", "{\"palette\": {\"skin\": \"pink\"}}", "actor 5", "palette.skin"},
        {"art/movements/humanoid.json", "[1, 2", "actor 5", "not a template file"},
        {"art/effects.json", "{\"armature\": \"kelm_effect_1\"}", "effects", "effects.json"},
        {"art/icons.json", "{\"skills\": []}", "skills", "no skill icon for skill 1"},
        {"art/backgrounds.json", "{\"pictures\": {}}", "backgrounds", "no look for imgs/changjing_1.png"},
        {"design/actionfile.txt", "id | armatureFile\n1 | a | b\n", "actor 1",
         "actionfile.txt:1: 2 cells, expected 21"},
        {"art/actors/kelm_hero_1.json", "", "actor 99", "record 99 does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " / " + c.job);
        // Starting from nothing keeps the damage of one case, and its output, from reaching the
        // next.
        fs::remove_all(work);
        fs::create_directories(work / "out");
        fs::create_directories(work / "src");
        fs::copy(root / "res/art", work / "src/art", fs::copy_options::recursive);
        fs::copy(root / "res/design", work / "src/design", fs::copy_options::recursive);
        // Empty content leaves the copy whole: in the last case the fault is the record number 99
        // in the job. The temporary stream closes at the end of this statement, so the text is on
        // disk before the generator starts.
        if (*c.content)
            std::ofstream(work / "src" / c.file, std::ios::trunc) << c.content;
        const std::string cmd = tool.string() + " " + c.job + " --out " + (work / "out").string() +
                                " --src " + (work / "src/art").string() + " --design " +
                                (work / "src/design").string() + " 2> " + (work / "stderr.txt").string();
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << "the generator crashed";
        // The command runs through a shell, which can report a process killed by a signal as a
        // normal exit of 128 plus the signal number, such as 134 for an abort. Asking for exactly
        // 1 catches that too.
        EXPECT_EQ(WEXITSTATUS(status), 1);
        std::string err;
        assetcheck::readAll((work / "stderr.txt").string(), &err);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    fs::remove_all(work);
}

}  // namespace
