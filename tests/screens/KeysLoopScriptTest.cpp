// The loop played with the keyboard alone: the real `quarrion --autoplay` plays
// tests/screens/keys-loop.script headless on a save written through the stores; the progress it saved is read
// back through them, and the focus frame is looked for in its screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "engine/base/ReleasePool.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Image.h"
#include "engine/ui/FocusNavigator.h"
#include "support/ReadFile.h"
#include "support/TempFolder.h"

namespace {

// Gives the test a temporary folder with a data/ subfolder for the save. The stores in this
// process and the game run as a child process work on that subfolder in turn, and useSave()
// switches the stores to it and back.
class KeysLoopScript : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.made());
        prefix_ = folder_.path() + "/";
        dataDir_ = prefix_ + "data/";
        std::filesystem::create_directories(dataDir_);
    }
    // Runs after a failed assertion too, so the shared file system's paths are put back even when
    // a test stops with the save switched on.
    void TearDown() override { useSave(false); }

    void useSave(bool on) const {
        engine::FileSystem& files = engine::FileSystem::instance();
        // Drained before the paths change, so objects waiting in the pool are released while the
        // old paths are still set.
        engine::ReleasePool::instance().drain();
        if (!on) {
            files.resetSearchPaths();
            files.setWritablePath("");
            return;
        }
        files.setWritablePath(dataDir_);
        files.addSearchPath(QUARRION_RES_DIR);
    }

    // The script with its files moved from /tmp/quarrion-screens-keys-* into this run's folder.
    [[nodiscard]] std::string scriptOfThisRun() const {
        std::string text =
            testsupport::readTextFile(std::string(QUARRION_TEST_DATA_DIR) + "/../screens/keys-loop.script");
        const std::string from = "/tmp/quarrion-screens-keys-";
        // The search resumes behind the inserted prefix, so new text is never scanned again.
        // /tmp/quarrion-screens-keys-win.png becomes win.png in this run's folder.
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + prefix_.size()))
            text.replace(at, from.size(), prefix_);
        const std::string path = prefix_ + "keys-loop.script";
        // The temporary stream closes at the end of this statement, so the script is written out
        // before the game opens it.
        std::ofstream(path) << text;
        return path;
    }

    testsupport::TempFolder folder_{"keysloop"};
    std::string prefix_;
    std::string dataDir_;
};

// Whether the focus frame's colour shows on the left edge of the named node's box in `shot`, as the dump
// `dumpFile` placed it (a centred anchor, as the layouts give their buttons).
bool frameOnLeftEdge(const engine::Image& shot, const std::string& dumpFile, const std::string& name) {
    // With exceptions off, bad JSON gives a discarded value; that counts as no frame, as does a
    // name the dump lacks.
    const nlohmann::json dump = nlohmann::json::parse(testsupport::readTextFile(dumpFile), nullptr, false);
    if (dump.is_discarded() || !dump["nodes"].contains(name))
        return false;
    const nlohmann::json& node = dump["nodes"][name];
    const float left = node["world"][0].get<float>() - node["size"][0].get<float>() * 0.5f;
    // World y counts up from the bottom, image rows down from the top: y 200 in a shot 720 high is
    // row 520.
    const int row = shot.height - static_cast<int>(node["world"][1].get<float>());
    const float pad = engine::FocusNavigator::kFramePadding;
    for (int x = static_cast<int>(left - pad - 2.0f); x <= static_cast<int>(left); ++x) {
        const std::uint32_t p = shot.pixel(x, row);
        // Red is the top byte, then green, then blue; the lowest byte isn't read. 0xffd23cff gives
        // 255, 210, 60 and matches, while white fails on green.
        const int r = static_cast<int>(p >> 24), g = static_cast<int>((p >> 16) & 0xff),
                  b = static_cast<int>((p >> 8) & 0xff);
        if (r > 240 && g > 195 && g < 235 && b < 100)
            return true;
    }
    return false;
}

TEST_F(KeysLoopScript, MapLevelHeroesLoadingBattleWonAndBackByKeysAlone) {
    useSave(true);
    ASSERT_EQ(GameDatabase::installFactoryCopy(), GameDatabase::Bootstrap::Copied);
    PlayerBLL* player = PlayerBLL::create();
    // addGold takes a difference, so the purse ends at 4321 whatever the factory copy holds: from
    // 100 it adds 4221.
    ASSERT_TRUE(player->addGold(4321 - player->getPlayerGold()));
    ASSERT_TRUE(player->addDia(33 - player->getPlayerDia()));
    ASSERT_TRUE(player->setBuyHero(2));
    useSave(false);

    const std::string err = prefix_ + "stderr.txt";
    const std::string command = std::string(QUARRION_BINARY_DIR) +
                                "/quarrion --headless --seed 1 --autoplay --data-dir " + dataDir_ +
                                " --script " + scriptOfThisRun() + " 2>" + err + " >/dev/null </dev/null";
    const int status = std::system(command.c_str());
    const std::string errors = testsupport::readTextFile(err);
    // WEXITSTATUS has a meaning only after a normal exit, so a run ended by a signal has to fail
    // here first.
    ASSERT_TRUE(WIFEXITED(status)) << errors;
    ASSERT_EQ(WEXITSTATUS(status), 0) << errors;
    EXPECT_NE(errors.find("passed"), std::string::npos) << errors;

    const struct {
        const char* shot;
        const char* dump;
        const char* focused;
    } frames[] = {{"portal.png", "portal.json", "Button_guanka_1"}, {"win.png", "win.json", "Button_jixu"}};
    for (const auto& f : frames) {
        const std::optional<engine::Image> image = engine::Image::decodeFile(prefix_ + f.shot);
        ASSERT_TRUE(image) << f.shot;
        EXPECT_TRUE(frameOnLeftEdge(*image, prefix_ + f.dump, f.focused)) << f.shot << ": no focus frame";
    }

    useSave(true);
    // Created anew, since useSave(false) drained the pool after the first player's last use.
    player = PlayerBLL::create();
    EXPECT_EQ(player->getOpenLevelID(false), 1) << "the won level was saved";
    // A lower bound of 4426, as coins picked up in the battle can add more.
    EXPECT_GE(player->getPlayerGold(), 4321 + 105);
}

}  // namespace
