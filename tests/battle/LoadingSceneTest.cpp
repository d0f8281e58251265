/*
 * Sends a real loading or restart event and checks which sheets the loading scene fetches, how its
 * bar advances and which battle follows. A test picks level and heroes in LevelBLL and calls
 * load(), which pumps texture completions and frames until the loading layer is gone and leaves
 * its findings in the fixture's fields for the assertions. Tests that need odd data rewrite
 * records in the database copy through patch() before that call. LevelBLL and GameBLL are
 * singletons that outlive a case, so tests looping over several cases destroy both first and only
 * then set the new selection.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Classes/GameBLL/ActionFileModelBLL.h"
#include "Classes/GameBLL/DatabaseSection.h"
#include "Classes/GameBLL/EnemyModelBLL.h"
#include "Classes/UI/LoadingScene.h"
#include "Classes/YvSystem.h"
#include "battle/BattleWorld.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace {

class LoadingSceneTest : public BattleWorld {
  protected:
    // Patches one record of the database copy in place.
    template <typename Record, typename Change>
    void patch(const DatabaseSection& section, int index, Change change) {
        std::vector<char> bytes;
        {
            // The inner scope closes the reader before the same path is opened again with trunc,
            // which empties the file.
            std::ifstream in(databasePath(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // Guards the section as a whole; the index is not checked, so the caller must keep it
        // within the section. A failed assertion returns from patch() only, and the calling test
        // runs on with the file unchanged.
        ASSERT_GE(bytes.size(), section.end());
        // Records lie back to back, so the zero-based index 3 starts 3 * recordSize bytes after
        // the section's offset. The change is made in the buffer, and the whole file is then
        // written back.
        change(*reinterpret_cast<Record*>(bytes.data() + section.offset + section.recordSize * index));
        std::ofstream out(databasePath(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    void setScript(int level, const char* script) {
        patch<LevelModel>(kLevelSection, level, [script](LevelModel& record) {
            // Clearing the field first and copying at most size - 1 characters keeps a terminating
            // zero and leaves no tail of the old script; a longer script is cut.
            std::memset(record.script, 0, sizeof(record.script));
            std::strncpy(record.script, script, sizeof(record.script) - 1);
        });
    }

    // The armature of enemy `enemy` in the unpatched stores.
    [[nodiscard]] static std::string armatureOf(int enemy) {
        EnemyModelBLL* enemies = EnemyModelBLL::create(GameDatabase::path());
        ActionFileModelBLL* actions = ActionFileModelBLL::create(GameDatabase::path());
        return actions->getActionFile(enemies->getEnemy(enemy)->actionFile)->armatureName;
    }

    // Searches only the direct children of the running scene. Null means no scene or no loading
    // layer, which is how load() notices that the battle has taken over.
    [[nodiscard]] static LoadingScene* loadingLayer() {
        engine::Scene* scene = engine::SceneRunner::instance().runningScene();
        if (!scene)
            return nullptr;
        for (engine::Node* child : scene->children())
            if (auto* layer = dynamic_cast<LoadingScene*>(child))
                return layer;
        return nullptr;
    }

    // Routes `event` and runs frames, delivering finished texture loads, until the loading scene is gone.
    // Records the bar after every sheet and the most loads outstanding at once.
    void load(YvEvent event = EventLoading) {
        percents_.clear();
        names_.clear();
        failed_ = 0;
        maxPending_ = 0;
        YvSystem::getInstance()->sendEvent(event);
        frame();
        LoadingScene* layer = loadingLayer();
        ASSERT_NE(layer, nullptr);
        // The scene swap would otherwise be free to destroy the layer. Holding it lets
        // failedCount() be read afterwards and keeps its address from being reused, so the
        // comparison with loadingLayer() stays meaningful.
        engine::Retained<LoadingScene> held(layer);
        names_ = layer->sheetNames();
        int seen = 0;
        // The limit is wall-clock time because the loads finish in real time, not in frames; a
        // scene that never ends fails the assertion below instead of hanging the run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (loadingLayer() == layer && std::chrono::steady_clock::now() < deadline) {
            // Sampled before a completion is delivered, while a finished load still counts as
            // outstanding.
            maxPending_ = std::max(maxPending_, engine::TextureCache::instance().pendingAsyncCount());
            // Hands over one completion per pass at most, so the bar can be read between two
            // sheets. With nothing finished yet, the short sleep avoids a busy loop.
            if (!engine::TextureCache::instance().deliverOneCompletion())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Read before frame(), since that frame may already replace the scene. One entry is
            // added per change of the count, so three sheets give three entries.
            if (layer->loadedCount() != seen) {
                seen = layer->loadedCount();
                percents_.push_back(layer->percent());
            }
            frame();
        }
        failed_ = layer->failedCount();
        ASSERT_NE(loadingLayer(), layer) << "the battle never replaced the loading scene";
    }

    // Results of the latest load() call, which resets them at its start.
    std::vector<float> percents_;
    std::vector<std::string> names_;
    int failed_ = 0;
    std::size_t maxPending_ = 0;
};

TEST_F(LoadingSceneTest, ThreeKindsLoadOneAtATimeThenTheBattleStarts) {
    // Level index 2 spawns enemies 1, 0 and 2.
    LevelBLL::instance()->setPlayerSelecLevelID(2);
    LevelBLL::instance()->getHeroList() = {0};
    load();

    // The spawn order is 1, 0, 2 but the sheets are expected as 0, 1, 2: the list goes by enemy
    // index, not by first appearance.
    EXPECT_EQ(names_, (std::vector<std::string>{armatureOf(0), armatureOf(1), armatureOf(2)}));
    ASSERT_EQ(percents_.size(), 3u);
    // One sheet of three is 33.3 percent and two are 66.7; the last value must be exactly 100.
    EXPECT_NEAR(percents_[0], 33.3f, 0.05f);
    EXPECT_NEAR(percents_[1], 66.7f, 0.05f);
    EXPECT_FLOAT_EQ(percents_[2], 100.0f);
    // A maximum of one shows that the next load is not requested while another is outstanding.
    EXPECT_EQ(maxPending_, 1u);
    EXPECT_EQ(failed_, 0);
    for (const std::string& name : names_)
        EXPECT_TRUE(engine::SpriteFrameCache::instance().hasSheet("guge/" + name + "0.plist")) << name;
    ASSERT_NE(GameBLL::existing(), nullptr);
    EXPECT_EQ(LevelBLL::instance()->getHeroList(), (std::vector<int>{0}));
    EXPECT_EQ(LevelBLL::instance()->getPlayerSelecLevelID(), 2);
}

TEST_F(LoadingSceneTest, ScriptsThatNameKindsTwiceNoneOrOutsideTheStoresAreLoadedSafely) {
    struct Case {
        const char* what;
        const char* script;
        int actionFileOfEnemy3;        // 0: unchanged
        const char* armatureOfEnemy3;  // null: unchanged
        int sheets;
        int failed;
        // Whether a line containing "LoadingScene: " is expected in the log.
        bool logs;
    };
    // Bad ids are dropped from the list, while a missing sheet stays in it. In the third case 20
    // and -1 are skipped and enemy 3 leaves one sheet with no failure; in the last, enemies 0 and
    // 3 give two sheets, of which one fails.
    const Case cases[] = {
        {"one kind in two waves", "{{3,1},{2,0}}#{{3,1},{1,0}}", 0, nullptr, 1, 0, false},
        {"no enemy kind", "", 0, nullptr, 0, 0, false},
        {"an enemy id outside the store", "{{20,1},{1,0}}-{{-1,1},{1,0}}-{{3,1},{1,0}}", 0, nullptr, 1, 0,
         true},
        {"an action file outside the store", "{{3,1},{1,0}}", 40, nullptr, 0, 0, true},
        {"a missing sheet", "{{3,1},{1,0}}-{{0,1},{1,0}}", 0, "no_such_armature", 2, 1, true},
    };
    // Taken before the first patch, so that every case can start from the same bytes and no patch
    // leaks into the next one.
    const std::vector<unsigned char> original = [this] {
        std::ifstream in(databasePath(), std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>());
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::ofstream out(databasePath(), std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(original.data()),
                      static_cast<std::streamsize>(original.size()));
        }
        setScript(4, c.script);
        if (c.actionFileOfEnemy3)
            patch<EnemyModel>(kEnemySection, 3, [&c](EnemyModel& e) { e.actionFile = c.actionFileOfEnemy3; });
        if (c.armatureOfEnemy3) {
            const int action = EnemyModelBLL::create(GameDatabase::path())->getEnemy(3)->actionFile;
            // Action file ids count from 1 while patch() counts records from 0, hence the minus
            // one.
            patch<ActionFileModel>(kActionFileSection, action - 1, [&c](ActionFileModel& a) {
                std::memset(a.armatureName, 0, sizeof(a.armatureName));
                std::strncpy(a.armatureName, c.armatureOfEnemy3, sizeof(a.armatureName) - 1);
            });
        }
        // Destroying comes before selecting, or the new selection would be lost with the old
        // singleton.
        GameBLL::destory();
        LevelBLL::destory();
        LevelBLL::instance()->setPlayerSelecLevelID(4);
        LevelBLL::instance()->getHeroList() = {0};
        logLines_.clear();
        load();

        EXPECT_EQ(static_cast<int>(names_.size()), c.sheets);
        EXPECT_EQ(failed_, c.failed);
        // A failed sheet counts as a step of the bar too, so the entries match the names even in
        // the missing sheet case, and the bar still ends at 100. With no sheets both lists are
        // empty.
        EXPECT_EQ(percents_.size(), names_.size());
        if (!percents_.empty()) {
            EXPECT_FLOAT_EQ(percents_.back(), 100.0f);
        }
        EXPECT_NE(GameBLL::existing(), nullptr) << "the battle starts all the same";
        EXPECT_EQ(logged("LoadingScene: "), c.logs);
    }
}

TEST_F(LoadingSceneTest, ATrialOrALevelOutsideTheStorePlaysLevelZero) {
    struct Case {
        int selected;
        bool trial;
    };
    // Level 5 is replaced because of the trial flag, 60 and -3 because the store has no such
    // level. In each case the stored selection becomes 0 while the trial flag keeps its value.
    for (const Case c : {Case{5, true}, Case{60, false}, Case{-3, false}}) {
        SCOPED_TRACE(c.selected);
        GameBLL::destory();
        LevelBLL::destory();
        LevelBLL::instance()->setPlayerSelecLevelID(c.selected);
        LevelBLL::instance()->setIsTryGame(c.trial);
        LevelBLL::instance()->getHeroList() = {1};
        load();
        // Level index 0 spawns enemy 0 only.
        EXPECT_EQ(names_, (std::vector<std::string>{armatureOf(0)}));
        EXPECT_EQ(LevelBLL::instance()->getPlayerSelecLevelID(), 0);
        EXPECT_EQ(LevelBLL::instance()->getIsTryGame(), c.trial);
        EXPECT_NE(GameBLL::existing(), nullptr);
    }
}

TEST_F(LoadingSceneTest, LoadingAndRestartFromABattleKeepTheSelection) {
    for (const YvEvent event : {EventLoading, EventRestart}) {
        SCOPED_TRACE(event);
        GameBLL::destory();
        LevelBLL::destory();
        startBattle(1, {0, 2});
        // The selection is written out here so that the checks after load() compare against known
        // values.
        LevelBLL::instance()->setPlayerSelecLevelID(1);
        LevelBLL::instance()->setIsBossLevel(false);
        // The old battle is marked by the gold it earned: a new one may reuse its address, not its gold.
        GameBLL::existing()->addMoney(77);
        ASSERT_EQ(GameBLL::existing()->getBattleGold(), 77);
        load(event);
        ASSERT_NE(GameBLL::existing(), nullptr);
        EXPECT_EQ(GameBLL::existing()->getBattleGold(), 0) << "a new battle";
        EXPECT_EQ(LevelBLL::instance()->getPlayerSelecLevelID(), 1);
        EXPECT_EQ(LevelBLL::instance()->getHeroList(), (std::vector<int>{0, 2}));
        EXPECT_FALSE(LevelBLL::instance()->getIsTryGame());
        EXPECT_FALSE(LevelBLL::instance()->getIsBossLevel());
    }
}

}  // namespace
