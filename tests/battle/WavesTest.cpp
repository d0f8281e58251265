// The level script's wave tree and the battle releasing it: parse, release order, spawns, the map opening,
// the background tiles.
#include <cstring>
#include <string>
#include <vector>

#include "BattleWorld.h"
#include "Classes/GameBLL/EnemyGroup.h"
#include "Classes/UI/MapLayer.h"

namespace {

using engine::Rect;
using engine::Retained;

// The record starts zeroed and each strncpy stops one byte short of its field, so both texts stay
// terminated; a script longer than its field is silently cut. The ground height of 128 is what
// getLevelHeight later returns and the y at which spawned enemies are expected.
LevelModel levelRecord(int width, const std::string& script) {
    LevelModel level{};
    level.id = 1;
    level.width = width;
    level.groundHeight = 128.0f;
    std::strncpy(level.background, "imgs/changjing_1.png", sizeof(level.background) - 1);
    std::strncpy(level.script, script.c_str(), sizeof(level.script) - 1);
    return level;
}

// Each segment's area x and, per segment, the entry texts of each group.
struct Shape {
    std::vector<float> areaX;
    std::vector<std::vector<std::vector<std::string>>> entries;
};

// Walks the tree's three levels below the root (segment, group, entry) and flattens it into plain
// vectors that compare in one EXPECT_EQ. Node names, parent links and area sizes are checked on
// the way, with EXPECT rather than ASSERT, so a wrong node is reported and the walk still returns
// a full shape.
Shape shapeOf(const EnemyGroup* root) {
    Shape shape;
    for (const auto& segment : root->children()) {
        shape.areaX.push_back(segment->area.origin.x);
        std::vector<std::vector<std::string>> groups;
        for (const auto& group : segment->children()) {
            EXPECT_EQ(group->name, "大组");
            EXPECT_EQ(group->parent(), segment.get());
            std::vector<std::string> texts;
            for (const auto& entry : group->children()) {
                EXPECT_EQ(entry->name, "怪");
                // An entry carries a copy of its segment's area, so its x must equal the
                // segment's.
                EXPECT_EQ(entry->area.origin.x, segment->area.origin.x);
                texts.push_back(entry->entryText);
            }
            groups.push_back(texts);
        }
        EXPECT_EQ(segment->name, "地图段");
        EXPECT_EQ(segment->area.size.width, 960.0f);
        EXPECT_EQ(segment->area.size.height, 640.0f);
        shape.entries.push_back(groups);
    }
    return shape;
}

class LevelScriptTest : public ::testing::Test {
  protected:
    // The level is one shared instance and its parsed tree would carry over into the next test, so
    // it is destroyed here before the pool is drained.
    void TearDown() override {
        LevelBLL::destory();
        engine::ReleasePool::instance().drain();
    }
};

// In a script '#' separates segments, '@' groups and '-' entries. Segment i starts at 380 + i * w,
// where w = (width - 380) / segments as written: three segments over 3380 give w = 1000 and areas
// at 380, 1380 and 2380. With "#" + a there are two written segments, so w = 1500 and the
// surviving second one keeps its place at 1880.
TEST_F(LevelScriptTest, ScriptsBecomeSegmentsGroupsAndEntriesInTheirAreas) {
    const std::string a = "{{0,1},{2,3}}";
    const std::string b = "{{1,2},{3,0}}";
    const std::string c = "{{2,3},{1,1}}";
    struct Case {
        const char* what;
        std::string script;
        std::vector<float> areaX;
        std::vector<std::vector<std::vector<std::string>>> entries;
    };
    const Case cases[] = {
        {"three segments over 3380", a + "#" + b + "#" + c, {380, 1380, 2380}, {{{a}}, {{b}}, {{c}}}},
        {"groups and entries", a + "-" + b + "@" + c, {380}, {{{a, b}, {c}}}},
        // Empty pieces go, the step still divides by the segments as written.
        {"trailing separators", a + "-@" + b + "#", {380}, {{{a}, {b}}}},
        {"leading empty segment", "#" + a, {1880}, {{{a}}}},
        {"zero-count entry dropped with its group", "{{4,1},{0,3}}@" + a + "#{{5,1},{0,0}}", {380}, {{{a}}}},
        {"malformed entry", "junk-" + a, {380}, {{{a}}}},
        {"empty script", "", {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // An instance parses once and ignores later calls, so each case needs a new one.
        LevelBLL::destory();
        LevelBLL* level = LevelBLL::instance();
        const LevelModel record = levelRecord(3380, k.script);
        level->parse(&record);
        const Shape shape = shapeOf(level->getEnemyGroup());
        EXPECT_EQ(shape.areaX, k.areaX);
        EXPECT_EQ(shape.entries, k.entries);
        // Groups are pending exactly when at least one segment survived the parse.
        EXPECT_EQ(level->hasPendingGroups(), !k.areaX.empty());
    }
}

// An entry's text maps onto a rectangle as {{x,y},{width,height}}: x is the enemy id, width the
// count and height the entry mode, so {{14,10},{1,3}} is one enemy of id 14 in mode 3. Id 3 occurs
// in both segments but is collected once.
TEST_F(LevelScriptTest, EntriesKeepTheirRectangleAndIdsAreCollected) {
    LevelBLL* level = LevelBLL::instance();
    const LevelModel record = levelRecord(2600, "{{14,10},{1,3}}-{{3,2},{4,0}}#{{3,5},{2,2}}");
    level->parse(&record);
    EXPECT_EQ(level->getLevelWidth(&record), 2600);
    EXPECT_EQ(level->getLevelHeight(), 128.0f);
    EXPECT_EQ(level->getEnemyIds(), (std::set<int>{3, 14}));
    const EnemyGroup* entry = level->getEnemyGroup()->children()[0]->children()[0]->children()[0].get();
    EXPECT_EQ(entry->entry.origin.x, 14.0f);
    EXPECT_EQ(entry->entry.origin.y, 10.0f);
    EXPECT_EQ(entry->entry.size.width, 1.0f);
    EXPECT_EQ(entry->entry.size.height, 3.0f);
    // A second parse changes nothing.
    const LevelModel other = levelRecord(5000, "{{1,1},{1,1}}");
    level->parse(&other);
    EXPECT_EQ(level->getLevelWidth(&other), 2600);
    EXPECT_EQ(level->getEnemyGroup()->children().size(), 2u);
}

TEST_F(LevelScriptTest, BossScriptOnlyForABossBattleOfIdsZeroToFourThatIsNoTrial) {
    struct Case {
        bool boss;
        bool trial;
        int selected;
        std::set<int> ids;
    };
    const Case cases[] = {
        {true, false, 0, {14}}, {true, false, 4, {15}}, {true, true, 0, {0}},
        {false, false, 2, {0}}, {true, false, 7, {0}},  {true, false, -1, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        LevelBLL::destory();
        LevelBLL* level = LevelBLL::instance();
        // The flags and the selected id must be in place before parse, which is where the choice
        // between boss script and record script is made.
        level->setIsBossLevel(c.boss);
        level->setIsTryGame(c.trial);
        level->setPlayerSelecLevelID(c.selected);
        // The record's own script names id 0, while the boss scripts yield 14 or 15, so the
        // collected ids tell which script was parsed.
        const LevelModel record = levelRecord(2600, "{{0,1},{3,3}}");
        level->parse(&record);
        EXPECT_EQ(level->getEnemyIds(), c.ids);
    }
}

TEST_F(LevelScriptTest, GroupsComeOutInOrderAndOnlyASegmentsFirstWaitsForItsArea) {
    LevelBLL* level = LevelBLL::instance();
    // w = (2600 - 380) / 2 = 1110: areas at 380 and 1490.
    const LevelModel record = levelRecord(2600, "{{0,1},{1,0}}@{{1,1},{2,0}}#{{2,1},{3,0}}");
    level->parse(&record);
    // Calls the level as a battle would, with the hero at x, and returns the texts of what was
    // handed out. One call releases at most one group: at 400 the segment's second group is
    // already pending but stays behind until the next call.
    const auto release = [level](float x) {
        std::vector<Retained<EnemyGroup>> out;
        level->getEnemyRect({x, 128.0f}, out);
        std::vector<std::string> texts;
        for (const auto& e : out)
            texts.push_back(e->entryText);
        return texts;
    };
    EXPECT_TRUE(release(128.0f).empty()) << "the start is before the first area";
    EXPECT_EQ(release(400.0f), (std::vector<std::string>{"{{0,1},{1,0}}"}));
    EXPECT_EQ(release(1300.0f), (std::vector<std::string>{"{{1,1},{2,0}}"}));
    EXPECT_TRUE(release(1300.0f).empty()) << "the second segment's area starts at 1490";
    Rect next;
    // Looking up the next area does not release anything; the call at 1500 below still gets the
    // group.
    ASSERT_TRUE(level->nextPendingArea(next));
    EXPECT_EQ(next.origin.x, 1490.0f);
    EXPECT_EQ(release(1500.0f), (std::vector<std::string>{"{{2,1},{3,0}}"}));
    EXPECT_FALSE(level->hasPendingGroups());
    EXPECT_FALSE(level->nextPendingArea(next));
}

class WavesTest : public BattleWorld {
  protected:
    // Runs the steps a battle needs in order: the hero list is set before createGame, and the
    // scene is made current and given one frame before gameStart. Callers pass a temporary record,
    // which is gone once their call has finished.
    GameBLL* startWith(const LevelModel& record, const std::vector<int>& heroes) {
        LevelBLL::instance()->getHeroList() = heroes;
        GameBLL* battle = GameBLL::instance();
        engine::Scene* scene = battle->createGame(&record);
        EXPECT_NE(scene, nullptr);
        engine::SceneRunner::instance().replaceScene(scene);
        frame();
        battle->gameStart();
        return battle;
    }
    static void kill(EnemyBase* enemy) {
        // Holds a reference so the enemy outlives its removal from the battle until the end of
        // this function.
        Retained<EnemyBase> keep(enemy);
        enemy->setBodyState(GameEnum::Dead);
        GameBLL::instance()->enemyWillDie(enemy);
        GameBLL::instance()->removeEnemy(enemy);
    }
    static void killAll() {
        // A copy of the list, because kill takes enemies out of the battle's own list during the
        // loop.
        const std::vector<Retained<EnemyBase>> enemies = GameBLL::instance()->getEnemies();
        for (const auto& e : enemies)
            kill(e.get());
    }
};

TEST_F(WavesTest, FactoryLevelOneReleasesItsWavesAndOpensTheMapToEachArea) {
    GameBLL* battle = startBattle(0, {0});
    HeroBase* main = hero(0);
    EXPECT_EQ(main->position(), (engine::Point{128.0f, 128.0f}));
    EXPECT_FALSE(runUntil([battle] { return !battle->getEnemies().empty(); }, 1.5f))
        << "no wave at the start";

    main->setPositionX(400.0f);
    ASSERT_TRUE(runUntil([battle] { return !battle->getEnemies().empty(); }, 1.5f));
    // The map ends where the released area ends: 380 + 960 = 1340. The second area gives 1490 +
    // 960 = 2450 in the same way.
    EXPECT_EQ(layer()->getMapMoveWidth(), 1340.0f);
    // Three enemies of record 0 from the right edge, 0..1 s apart: while some are still on their way the
    // wave is alive, so killing those already here neither opens the map nor releases the next wave.
    EXPECT_GT(battle->getArrivingEnemies(), 0);
    killAll();
    // A condition that is never true just lets 0.6 s of battle pass.
    runUntil([] { return false; }, 0.6f);
    EXPECT_EQ(layer()->getMapMoveWidth(), 1340.0f);
    EXPECT_FALSE(battle->isVictoryPaid());

    ASSERT_TRUE(runUntil([battle] { return battle->getArrivingEnemies() == 0; }, 3.0f));
    for (const auto& e : battle->getEnemies())
        EXPECT_GE(e->position().x, 1280.0f + main->position().x - 400.0f) << "mode 3: off the right edge";
    // Nobody is on the way any more, so this empties the wave. The map must open within the last
    // removal itself, since no frame runs before the next check.
    killAll();
    EXPECT_EQ(layer()->getMapMoveWidth(), 2450.0f) << "the map opens to the second area";
    EXPECT_FALSE(battle->isVictoryPaid());

    main->setPositionX(1500.0f);
    // Both halves are needed: the arriving count is also 0 before the second wave is released, and
    // the enemy list fills before the last one has arrived.
    ASSERT_TRUE(runUntil(
        [battle] { return battle->getArrivingEnemies() == 0 && !battle->getEnemies().empty(); }, 4.0f));
    EXPECT_FALSE(LevelBLL::instance()->hasPendingGroups());
    killAll();
    EXPECT_TRUE(runUntil([battle] { return battle->isVictoryPaid(); }, 2.0f));
    EXPECT_EQ(battle->getTally().kills, 6);
    EXPECT_EQ(battle->getTally().waveSeconds.size(), 2u);
}

// Both groups belong to one segment, so the second must not wait for the hero to be inside the
// area. He stands exactly on its far edge, 380 + 960 = 1340, and keeps pushing right.
TEST_F(WavesTest, AHeroWalkingIntoTheOpenEdgeStillReleasesTheSegmentsNextGroup) {
    GameBLL* battle = startWith(levelRecord(2600, "{{0,1},{1,0}}@{{0,1},{1,0}}"), {0});
    hero(0)->setPositionX(400.0f);
    ASSERT_TRUE(runUntil([battle] { return !battle->getEnemies().empty(); }, 2.0f));
    EXPECT_EQ(layer()->getMapMoveWidth(), 1340.0f);
    killAll();
    // Held against the edge of the first area (which is where the map ends for now).
    hero(0)->setPositionX(1340.0f);
    battle->pressButton(AttackButtonMoveRight);
    EXPECT_TRUE(runUntil([battle] { return !battle->getEnemies().empty(); }, 3.0f));
    battle->cancelButton(AttackButtonMoveRight);
}

TEST_F(WavesTest, SpawnSideFollowsTheEntryMode) {
    GameBLL* battle = startWith(levelRecord(3000, ""), {0});
    hero(0)->setPositionX(640.0f);
    // The map x shown at the left edge of the screen: the hero's map x less his screen x. A hero
    // at 640 drawn at screen x 640 gives 0. The limits in the cases are screen positions, so this
    // is added to them.
    const float leftX = 640.0f - map()->convertToWorldSpace(hero(0)->position()).x;
    struct Case {
        int mode;
        float low;
        float high;
    };
    // Modes 0 and 1 place the enemy on screen, 100 to 1180; mode 2 up to 400 left of it; mode 3 up
    // to 400 right of the 1280 edge. An unknown mode such as 9 is placed like mode 0.
    const Case cases[] = {{0, 100, 1180}, {1, 100, 1180}, {2, -400, 0}, {3, 1280, 1680}, {9, 100, 1180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // A mode allows a range of x, so several spawns are tried. The level's script is empty and
        // no frame runs in between, so back() is the enemy just added and leftX stays valid.
        for (int i = 0; i < 20; ++i) {
            battle->readyAddEnemy({0.0f, 1.0f, 1.0f, static_cast<float>(c.mode)});
            ASSERT_FALSE(battle->getEnemies().empty());
            const EnemyBase* enemy = battle->getEnemies().back().get();
            EXPECT_GE(enemy->position().x, leftX + c.low);
            EXPECT_LE(enemy->position().x, leftX + c.high);
            EXPECT_EQ(enemy->position().y, 128.0f);
            EXPECT_EQ(enemy->getRecordIndex(), 0);
        }
    }
}

// Id 16 is the first one past the valid range 0..15. The skipped enemies must not stay counted as
// arriving, or the wave would never finish and the victory would not come.
TEST_F(WavesTest, AnIdOutsideTheEnemyKindsIsSkippedAndTheLevelStillEnds) {
    GameBLL* battle = startWith(levelRecord(2600, "{{20,1},{2,0}}-{{16,1},{1,1}}"), {0});
    hero(0)->setPositionX(400.0f);
    EXPECT_TRUE(runUntil([battle] { return battle->isVictoryPaid(); }, 6.0f));
    EXPECT_TRUE(battle->getEnemies().empty());
    EXPECT_EQ(battle->getArrivingEnemies(), 0);
    EXPECT_TRUE(logged("enemy id 20 is not 0..15"));
    EXPECT_TRUE(logged("enemy id 16 is not 0..15"));
}

TEST_F(WavesTest, TheBackgroundIsTiledWithEveryOddTileMirroredAndAMissingOneGivesNone) {
    LevelBLL* level = LevelBLL::instance();
    const LevelModel record = levelRecord(3380, "");
    MapLayer* map = level->getLevelLayer(&record, 3380.0f, 800.0f);
    ASSERT_NE(map, nullptr);
    std::vector<const engine::Sprite*> tiles;
    for (engine::Node* child : map->children())
        tiles.push_back(dynamic_cast<const engine::Sprite*>(child));
    ASSERT_FALSE(tiles.empty());
    const float t = tiles[0]->boundingBox().size.width;
    ASSERT_GT(t, 0.0f);
    // The extra tile covers the remainder of the width: tiles 1000 wide over 3380 would make 3 + 1
    // = 4, at 0, 1000, 2000 and 3000. A width that divides evenly also gets one more.
    EXPECT_EQ(tiles.size(), static_cast<std::size_t>(3380.0f / t) + 1);
    for (std::size_t k = 0; k < tiles.size(); ++k) {
        ASSERT_NE(tiles[k], nullptr);
        EXPECT_FLOAT_EQ(tiles[k]->position().x, static_cast<float>(k) * t);
        // Mirroring every second tile makes neighbours meet at the same picture edge, which hides
        // the seam.
        EXPECT_EQ(tiles[k]->isFlippedX(), k % 2 == 1);
    }
    LevelModel missing = record;
    std::strncpy(missing.background, "imgs/none-such.png", sizeof(missing.background) - 1);
    // A picture that cannot be found still yields a layer, just one without children, so callers
    // get a usable pointer.
    MapLayer* bare = level->getLevelLayer(&missing, 3380.0f, 800.0f);
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->children().empty());
}

}  // namespace
