// The screens end to end: the real `quarrion` plays the scripts of tests/screens headless on a save this test
// writes through the stores, and the progress the run saved is read back through them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "engine/base/ReleasePool.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Image.h"
#include "support/ReadFile.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int status;
    std::string errors;
};

class ScreenScript : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.made());
        prefix_ = folder_.path() + "/";
        dataDir_ = prefix_ + "data/";
        fs::create_directories(dataDir_);
    }
    void TearDown() override { useSave(false); }

    // The stores read and write the run's save folder while `on`.
    void useSave(bool on) const {
        engine::FileSystem& files = engine::FileSystem::instance();
        engine::ReleasePool::instance().drain();
        if (!on) {
            files.resetSearchPaths();
            files.setWritablePath("");
            return;
        }
        files.setWritablePath(dataDir_);
        files.addSearchPath(QUARRION_RES_DIR);
    }

    // A first launch's save with the purse, the bought heroes and the won level changed through PlayerBLL.
    void writeSave(int gold, int diamonds, int boughtBesidesTheFirst, int openLevel) const {
        useSave(true);
        ASSERT_EQ(GameDatabase::installFactoryCopy(), GameDatabase::Bootstrap::Copied);
        PlayerBLL* player = PlayerBLL::create();
        ASSERT_TRUE(player->addGold(gold - player->getPlayerGold()));
        ASSERT_TRUE(player->addDia(diamonds - player->getPlayerDia()));
        ASSERT_TRUE(player->setBuyHero(boughtBesidesTheFirst));
        if (openLevel > 0) {
            ASSERT_TRUE(player->setOpenLevelID(openLevel, false));
        }
        useSave(false);
    }

    // The script `name` of tests/screens with its files moved from /tmp/quarrion-screens-* into `prefix`
    // (this run's folder by default), so checkouts running it at the same time never share a file.
    [[nodiscard]] std::string scriptOfThisRun(const std::string& name, std::string prefix = {}) const {
        if (prefix.empty())
            prefix = prefix_;
        const std::string source =
            testsupport::readTextFile(std::string(QUARRION_TEST_DATA_DIR) + "/../screens/" + name);
        std::string text;
        const std::string from = "/tmp/quarrion-screens-";
        for (std::size_t at = 0;;) {
            const std::size_t found = source.find(from, at);
            text += source.substr(at, found == std::string::npos ? std::string::npos : found - at);
            if (found == std::string::npos)
                break;
            text += prefix;
            at = found + from.size();
        }
        const std::string path = prefix + name;
        std::ofstream(path) << text;
        return path;
    }

    // Runs the game on the save folder `dataDir` (this run's by default), files of the script in `prefix`.
    [[nodiscard]] GameRun play(const std::string& arguments, const std::string& script,
                               std::string prefix = {}, std::string dataDir = {}) const {
        if (prefix.empty())
            prefix = prefix_;
        if (dataDir.empty())
            dataDir = dataDir_;
        const std::string err = prefix + "stderr.txt";
        const std::string command = std::string(QUARRION_BINARY_DIR) +
                                    "/quarrion --headless --seed 1 --data-dir " + dataDir + " " + arguments +
                                    " --script " + scriptOfThisRun(script, prefix) + " 2>" + err +
                                    " >/dev/null </dev/null";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testsupport::readTextFile(err)};
    }

    testsupport::TempFolder folder_{"screens"};
    std::string prefix_;
    std::string dataDir_;
};

TEST_F(ScreenScript, TheMapsScreensOpenOneAtATimeAndTheShopCountsTheMapUp) {
    writeSave(4321, 33, 2, 7);
    const GameRun run = play("--now 2026-12-24T10:00", "map-screens.script");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("passed"), std::string::npos) << run.errors;
    for (const char* shot : {"map.png", "levels.png", "signin.png", "boss.png"}) {
        const std::optional<engine::Image> image = engine::Image::decodeFile(prefix_ + shot);
        ASSERT_TRUE(image) << shot;
        EXPECT_EQ(image->width, 1280) << shot;
    }
    useSave(true);
    EXPECT_EQ(PlayerBLL::create()->getPlayerGold(), 4321 + 20000) << "one pack bought, and only one";
}

TEST_F(ScreenScript, TheLoopFromTheMapThroughAWonLevelBackToTheMapSavesTheProgress) {
    writeSave(4321, 33, 2, 0);
    const GameRun run = play("--autoplay", "map-loop.script");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("passed"), std::string::npos) << run.errors;
    useSave(true);
    PlayerBLL* player = PlayerBLL::create();
    EXPECT_EQ(player->getOpenLevelID(false), 1);
    // Level id 1 pays 105 gold and a diamond; every coin picked up adds 10.
    EXPECT_GE(player->getPlayerGold(), 4321 + 105);
    EXPECT_EQ(player->getPlayerDia(), 34);
}

// From an empty data folder to a boss win, twice at the same time with one seed: both runs pass and every
// dump they wrote is the same, byte for byte.
TEST_F(ScreenScript, TheWholeGameFromAnEmptyFolderToABossWinPlaysTheSameTwice) {
    const std::string first = prefix_ + "first/";
    const std::string second = prefix_ + "second/";
    for (const std::string& run : {first, second})
        fs::create_directories(run + "data");
    const std::string arguments = "--autoplay --now 2026-12-17T10:00";
    std::future<GameRun> other = std::async(
        std::launch::async, [&] { return play(arguments, "acceptance.script", second, second + "data/"); });
    const GameRun one = play(arguments, "acceptance.script", first, first + "data/");
    const GameRun two = other.get();
    for (const GameRun& run : {one, two}) {
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_NE(run.errors.find("passed"), std::string::npos) << run.errors;
    }
    ASSERT_FALSE(testsupport::readTextFile(first + "acc-end.json").empty()) << "the run reached its end dump";
    for (const auto& entry : fs::directory_iterator(first)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".json")
            continue;
        EXPECT_EQ(testsupport::readTextFile(entry.path().string()), testsupport::readTextFile(second + name))
            << name << " differs between two runs of one seed";
    }

    // What the run saved, read back through the stores.
    dataDir_ = first + "data/";
    useSave(true);
    PlayerBLL* player = PlayerBLL::create();
    EXPECT_EQ(player->getOpenLevelID(false), 2);
    EXPECT_EQ(player->getOpenLevelID(true), 1);
    EXPECT_TRUE(player->getIsBuyHero(2));
    // The skill upgrade took its price from the purse the battles left, and that is what was saved.
    const auto dump = [&](const char* name) {
        return nlohmann::json::parse(testsupport::readTextFile(first + name), nullptr, false);
    };
    const nlohmann::json boss = dump("acc-boss.json");
    const nlohmann::json skill = dump("acc-skill.json");
    const nlohmann::json upgrade = dump("acc-upgrade.json");
    const nlohmann::json end = dump("acc-end.json");
    ASSERT_FALSE(boss.is_discarded() || skill.is_discarded() || upgrade.is_discarded() || end.is_discarded());
    const long before = boss["state"]["purse"]["gold"].get<long>();
    const long price = boss["state"]["skills"]["skills"][0]["cost"].get<long>();
    EXPECT_GT(before, upgrade["state"]["purse"]["gold"].get<long>()) << "the boss win paid";
    EXPECT_GT(price, 0);
    EXPECT_EQ(skill["state"]["purse"]["gold"].get<long>(), before - price);
    EXPECT_EQ(player->getPlayerGold(), before - price);
    EXPECT_EQ(end["nodes"]["Text_jinbishuliang"]["text"].get<std::string>(), std::to_string(before - price))
        << "the map shows the purse";
}

}  // namespace
