// The skill upgrade screen and the lottery end to end: the real `quarrion --headless` plays
// tests/ui/skills.script and tests/ui/lottery.script from the main map over saves written here through
// the stores.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/GameBLL/PlayerModelBLL.h"
#include "Classes/GameBLL/SkillModelBLL.h"
#include "engine/base/ReleasePool.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Image.h"
#include "support/ReadFile.h"
#include "support/TempFolder.h"

namespace {

// Plays whole scripts in a separate headless game process and judges them by exit status, error
// output and the files they leave behind. Each test first has writeSave build a save under the
// folder's data directory, then play copies the script with its output paths redirected into that
// folder and runs the game on it. The save must be complete before the game starts, because the
// two processes share nothing but files. The temporary folder must outlive the checks that read
// its pictures and JSON.
struct GameRun {
    // Stays -1 when the game did not exit by itself or the script could not be read, so it cannot
    // be mistaken for a success.
    int status = -1;
    std::string errors;
};

// A save folder made from the factory database, then changed by `change` with the stores pointed at it.
bool writeSave(const std::string& folder, const std::function<bool()>& change) {
    engine::FileSystem& files = engine::FileSystem::instance();
    std::filesystem::create_directories(folder + "/0.2");
    // GameDatabase::path() depends on the writable path, so this has to come before the copy and
    // before the stores are opened.
    files.setWritablePath(folder + "/");
    std::error_code error;
    std::filesystem::copy_file(std::string(QUARRION_RES_DIR) + "/data/data.db", GameDatabase::path(), error);
    // A failed copy arrives in the error code instead of an exception, and the short circuit then
    // keeps `change` from running without a database.
    const bool ok = !error && change();
    // Releases the stores that `change` created while the writable path still points at their
    // folder.
    engine::ReleasePool::instance().drain();
    files.setWritablePath("");
    return ok;
}

// Plays `scriptName` (from this folder) with its "/tmp/quarrion-STEM-" files put in `folder`.
GameRun play(const std::string& folder, const std::string& scriptName, const std::string& stem, int seed) {
    std::string text =
        testsupport::readTextFile(std::string(QUARRION_TEST_DATA_DIR) + "/../ui/" + scriptName);
    if (text.empty())
        return {-1, "cannot read " + scriptName};
    const std::string from = "/tmp/quarrion-" + stem + "-";
    const std::string to = folder + "/";
    // The search goes on behind the inserted text, so a folder name that contains the pattern
    // itself cannot loop. With the stem "skills", "/tmp/quarrion-skills-open.png" becomes
    // "open.png" inside the folder.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    const std::string script = folder + "/" + scriptName;
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the game opens it.
    std::ofstream(script) << text;
    const std::string err = folder + "/stderr.txt";
    // SDL's dummy audio driver lets the game run on a machine without a sound device. The error
    // output goes to a file because it is read back below.
    const std::string command = "SDL_AUDIODRIVER=dummy " + std::string(QUARRION_BINARY_DIR) +
                                "/quarrion --headless --seed " + std::to_string(seed) + " --data-dir " +
                                folder + "/data --script " + script + " 2>" + err + " >/dev/null";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code; the code can be taken out of it only
    // when the process exited normally.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testsupport::readTextFile(err)};
}

void expectScreenshot(const std::string& path) {
    const std::optional<engine::Image> image = engine::Image::decodeFile(path);
    ASSERT_TRUE(image) << path;
    EXPECT_EQ(image->width, 1280) << path;
}

// The purse holds the price of a single upgrade, so the script can raise one skill of the one
// bought hero.
TEST(SkillLotteryScript, SkillUpgradeFromTheMainMap) {
    testsupport::TempFolder folder{"skills-script"};
    ASSERT_TRUE(folder.made());
    ASSERT_TRUE(writeSave(folder.path() + "/data", [] {
        const std::string db = GameDatabase::path();
        SkillModelBLL* skills = SkillModelBLL::create(db);
        HeroModelBLL* heroes = HeroModelBLL::create(db);
        PlayerModelBLL* player = PlayerModelBLL::create(db);
        if (!skills->isLoaded() || !heroes->isLoaded() || !player->isLoaded())
            return false;
        SkillModel& a = *skills->getSkill(1);
        a.level = 2;
        skills->getSkill(2)->level = 1;
        if (!skills->saveData())
            return false;
        // Hero level 3 is above skill level 2, which leaves room for the upgrade.
        heroes->modelData[0].level = 3;
        if (!heroes->saveData())
            return false;
        // The price is the base plus one step for each level above the first, so level 2 costs one
        // step more than the base.
        player->modelData[0].gold = a.baseCost + a.costPerLevel;  // skill A's cost at level 2
        player->modelData[0].boughtHeroes = 0b1;
        return player->saveData();
    }));
    const GameRun run = play(folder.path(), "skills.script", "skills", 1);
    EXPECT_EQ(run.status, 0) << run.errors;
    // The exit status alone would not show that the script was played to its end, so its "passed:"
    // line is looked for too.
    EXPECT_NE(run.errors.find("passed:"), std::string::npos) << run.errors;
    expectScreenshot(folder.path() + "/open.png");
}

// Hero level 3 stands above both skills at level 1, and the purse is large enough for draws as
// well as upgrades.
TEST(SkillLotteryScript, SkillsAndLotteryByKeys) {
    testsupport::TempFolder folder{"keys-script"};
    ASSERT_TRUE(folder.made());
    ASSERT_TRUE(writeSave(folder.path() + "/data", [] {
        const std::string db = GameDatabase::path();
        SkillModelBLL* skills = SkillModelBLL::create(db);
        HeroModelBLL* heroes = HeroModelBLL::create(db);
        PlayerModelBLL* player = PlayerModelBLL::create(db);
        if (!skills->isLoaded() || !heroes->isLoaded() || !player->isLoaded())
            return false;
        skills->getSkill(1)->level = 1;
        skills->getSkill(2)->level = 1;
        heroes->modelData[0].level = 3;
        player->modelData[0].gold = 300000;
        player->modelData[0].boughtHeroes = 0b1;
        return skills->saveData() && heroes->saveData() && player->saveData();
    }));
    const GameRun run = play(folder.path(), "skills-lottery-keys.script", "keys", 1);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("passed:"), std::string::npos) << run.errors;
}

// The same seed draws the same pieces: two runs over the same save end with the same inventory.
TEST(SkillLotteryScript, LotteryFromTheMainMapRepeatsWithItsSeed) {
    nlohmann::json inventories[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // A new folder in each pass gives the second run the same starting save, untouched by the
        // first.
        testsupport::TempFolder folder{"lottery-script"};
        ASSERT_TRUE(folder.made());
        ASSERT_TRUE(writeSave(folder.path() + "/data", [] {
            PlayerModelBLL* player = PlayerModelBLL::create(GameDatabase::path());
            if (!player->isLoaded())
                return false;
            // Just enough for one single draw at 30000 and one ten-draw at 200000, which gives the
            // 11 pieces expected below.
            player->modelData[0].gold = 230000;
            player->modelData[0].diamonds = 0;
            return player->saveData();
        }));
        const GameRun run = play(folder.path(), "lottery.script", "lottery", 5);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_NE(run.errors.find("passed:"), std::string::npos) << run.errors;
        expectScreenshot(folder.path() + "/ten.png");
        // With exceptions turned off, text that does not parse, such as that of a missing file,
        // gives a discarded value which the next check catches.
        const nlohmann::json end =
            nlohmann::json::parse(testsupport::readTextFile(folder.path() + "/end.json"), nullptr, false);
        ASSERT_FALSE(end.is_discarded());
        inventories[i] = end["state"]["inventory"];
        ASSERT_EQ(inventories[i].size(), 11u);
    }
    EXPECT_EQ(inventories[0], inventories[1]);
}

}  // namespace
