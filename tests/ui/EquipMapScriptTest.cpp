// Both equipment screens from the main map end to end: the real `quarrion` plays tests/ui/equip-map.script
// headless on a save this test writes through the stores, and the saved purse and inventory are read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "Classes/GameBLL/EquipmentLocalBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "engine/base/ReleasePool.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Image.h"
#include "support/ReadFile.h"
#include "support/TempFolder.h"

namespace {

// Gives each test a temporary folder of its own, with the save in data/ and the script, its output
// and the error log beside it.
class EquipMapScript : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.made());
        prefix_ = folder_.path() + "/";
        dataDir_ = prefix_ + "data/";
        std::filesystem::create_directories(dataDir_);
    }
    // Also puts the default paths back when a failed ASSERT leaves the test while the save folder
    // is in use.
    void TearDown() override { useSave(false); }

    // The stores read and write the run's save folder while `on`.
    void useSave(bool on) const {
        engine::FileSystem& files = engine::FileSystem::instance();
        // Drained before the paths change, so that objects still in the pool are released while
        // the old paths hold.
        engine::ReleasePool::instance().drain();
        files.resetSearchPaths();
        files.setWritablePath(on ? dataDir_ : "");
        if (on)
            files.addSearchPath(QUARRION_RES_DIR);
    }

    testsupport::TempFolder folder_{"equipmap"};
    // Ends in a slash, so file names are appended directly.
    std::string prefix_;
    std::string dataDir_;
};

TEST_F(EquipMapScript, WearSellAndUpgradeFromTheMapWithKeysAndMouse) {
    useSave(true);
    // The folder is new, so anything but a fresh copy means the setup is wrong.
    ASSERT_EQ(GameDatabase::installFactoryCopy(), GameDatabase::Bootstrap::Copied);
    PlayerBLL* player = PlayerBLL::create();
    // Adds the difference, so the purse holds exactly 2000 whatever the factory save starts with.
    ASSERT_TRUE(player->addGold(2000 - player->getPlayerGold()));
    EquipmentLocalBLL* store = EquipmentLocalBLL::create();
    ASSERT_TRUE(store->addEquip(1));  // iron sword
    ASSERT_TRUE(store->addEquip(2));  // bronze sword
    ASSERT_TRUE(store->addEquip(6));  // leather cap
    ASSERT_TRUE(store->wearEquip(0, 1));
    // Lets go of the save before the other process opens it.
    useSave(false);

    // The script's files go into this run's folder.
    std::string text =
        testsupport::readTextFile(std::string(QUARRION_TEST_DATA_DIR) + "/../ui/equip-map.script");
    ASSERT_FALSE(text.empty());
    const std::string from = "/tmp/quarrion-";
    // The search goes on behind the inserted folder name; if that name contained the searched
    // text, starting over would never end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + prefix_.size()))
        text.replace(at, from.size(), prefix_);
    const std::string script = prefix_ + "equip-map.script";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before it is played.
    std::ofstream(script) << text;

    const std::string err = prefix_ + "stderr.txt";
    const std::string command = std::string(QUARRION_BINARY_DIR) +
                                "/quarrion --headless --seed 1 --data-dir " + dataDir_ + " --script " +
                                script + " 2>" + err + " >/dev/null </dev/null";
    const int status = std::system(command.c_str());
    const std::string errors = testsupport::readTextFile(err);
    // system() returns a wait status, whose exit code means something only after a normal exit.
    ASSERT_TRUE(WIFEXITED(status)) << errors;
    EXPECT_EQ(WEXITSTATUS(status), 0) << errors;
    EXPECT_NE(errors.find("passed:"), std::string::npos) << errors;
    const std::optional<engine::Image> shot = engine::Image::decodeFile(prefix_ + "equipmap-upgrade.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 1280);

    // New stores are created from here on, to read what the run saved.
    useSave(true);
    // 1773 gold: 2000 at the start, 118 gained and 345 spent.
    EXPECT_EQ(PlayerBLL::create()->getPlayerGold(), 2000 + 118 - 345);
    EquipmentLocalBLL* after = EquipmentLocalBLL::create();
    // The leather cap is gone, leaving the two swords in their old order. An ASSERT, because both
    // entries are dereferenced below.
    ASSERT_EQ(after->getCount(), 2);
    EXPECT_EQ(after->getEquip(0)->kind, 1);
    EXPECT_FALSE(after->getEquip(0)->isWorn());
    EXPECT_EQ(after->getEquip(1)->kind, 2);
    EXPECT_EQ(after->getEquip(1)->level, 2);
    EXPECT_EQ(after->getEquip(1)->wearer, 1);
}

}  // namespace
