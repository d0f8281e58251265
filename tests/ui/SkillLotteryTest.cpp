// The skill upgrade screen and the lottery over the factory database (copied into a temporary writable
// folder, then changed through the stores) and the built layouts, in a running scene driven by touches
// through the event dispatcher. Failed saves come from the file system's write-fault hook.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Classes/GameBLL/EquipmentLocalBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/GameObjectFactory.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "Classes/GameBLL/PlayerModelBLL.h"
#include "Classes/GameBLL/SkillModelBLL.h"
#include "Classes/GameBLL/SoundBLL.h"
#include "Classes/GameBLL/WeaponBLL.h"
#include "Classes/GameObject/HeroBase.h"
#include "Classes/GameStateProviders.h"
#include "Classes/UI/LotteryLayer.h"
#include "Classes/UI/LotteryResultLayer.h"
#include "Classes/UI/PopTipsLayer.h"
#include "Classes/UI/SkillUpgradeLayer.h"
#include "engine/actions/ActionRunner.h"
#include "engine/armature/ArmatureDataRegistry.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefCounted.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Image.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelGlyphAtlas.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextWidget.h"
#include "support/GeneratedResources.h"
#include "support/TempFolder.h"
#include "support/TestWindow.h"

namespace {

// Puts the skill upgrade and lottery screens in front of saves prepared for each case, then
// compares what the screens show with what the stores hold afterwards. A test normally writes the
// player, hero and skill records, opens a screen, taps it, and reads purse, levels and pieces back
// through newly created stores. Random numbers start from a fixed seed, and saving can be made to
// fail for one named file. The engine's singletons are shared by the tests, so SetUp resets them
// and TearDown empties them, removes the write fault and checks that no object is left over.
// Records have to be written before a write fault is set, because the helpers save through the
// same file system.
class SkillLottery : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        ASSERT_NE(testsupport::TestWindow::get(), nullptr);
        if (!std::filesystem::exists(std::string(QUARRION_RES_DIR) + "/LotteryLayer.csb"))
            GTEST_SKIP() << "resources not generated";
        ASSERT_TRUE(folder_.made());
        testsupport::useGeneratedResources(folder_.path() + "/", QUARRION_RES_DIR);
        std::filesystem::create_directories(folder_.path() + "/0.2");
        // The path comes from GameDatabase, so the writable folder must already be set; its "0.2"
        // subfolder is created first because copy_file makes no folders.
        std::filesystem::copy_file(std::string(QUARRION_RES_DIR) + "/data/data.db", GameDatabase::path());
        engine::setLogSink([this](engine::LogLevel, const std::string& tag, const std::string& message) {
            logLines_.push_back(tag + ": " + message);
        });
        engine::SceneRunner::instance().end();
        engine::EventDispatcher::instance().reset();
        // A fixed seed gives each test the same random sequence whatever ran before it.
        engine::Random::seed(7);
        // Armature files registered by earlier tests would not load their sheets again.
        engine::ArmatureDataRegistry::instance().clear();
        // Taken once the old scene is gone and before the new one is made; TearDown must get back
        // to this number.
        baseline_ = engine::RefCounted::liveObjects();
        scene_ = engine::Scene::create();
        engine::SceneRunner::instance().runWithScene(scene_);
        frame();
    }

    void TearDown() override {
        // Done before the early return and again for tests that clear it themselves, since a
        // failed ASSERT may have ended one with the fault still set.
        files().setWriteFaultHook({});
        if (!scene_)
            return;
        SoundBLL::destroyInstance();  // made on the first button sound
        engine::SceneRunner::instance().end();
        engine::EventDispatcher::instance().reset();
        engine::ActionRunner::instance().reset();
        engine::ArmatureDataRegistry::instance().clear();
        engine::SpriteFrameCache::instance().clear();
        engine::TextureCache::instance().clear();
        engine::LabelGlyphAtlas::instance().clear();
        engine::ProgramCache::instance().clear();
        engine::LayoutReader::clearCache();
        engine::TextureCache::instance().setPathResolver({});
        engine::ProgramCache::instance().setPathResolver({});
        // The pool may hold the last reference to an object, so it is emptied before the live
        // objects are counted.
        engine::ReleasePool::instance().drain();
        EXPECT_EQ(engine::RefCounted::liveObjects(), baseline_) << "objects leaked by the test";
        engine::setLogSink({});
        files().resetSearchPaths();
        files().setWritablePath("");
    }

    static engine::FileSystem& files() { return engine::FileSystem::instance(); }
    static void frame() { engine::SceneRunner::instance().runFrame(kFrame); }
    static void frames(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame)
            frame();
    }
    static engine::Point centre(const engine::Node* node) {
        const engine::Size size = node->contentSize();
        return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    }
    static void tap(const engine::Node* widget) {
        // A missing widget fails the test here instead of being dereferenced; the ASSERT leaves
        // this helper, not the calling test.
        ASSERT_NE(widget, nullptr);
        const engine::Point at = centre(widget);
        engine::EventDispatcher::instance().touchBegan(3, at);
        engine::EventDispatcher::instance().touchEnded(3, at);
        frame();
    }
    template <typename T = engine::Button>
    static T* find(const engine::Node* root, const std::string& name) {
        return engine::LayoutReader::find<T>(root, name);
    }
    static std::string text(const engine::Node* root, const std::string& name) {
        const auto* widget = find<engine::TextWidget>(root, name);
        // A missing widget gives a text that names it, so a comparison fails with a readable
        // message.
        return widget ? widget->text() : "<no " + name + ">";
    }
    // Tips shown on `parent`, oldest first.
    static std::vector<std::string> tips(const engine::Node* parent) {
        std::vector<std::string> texts;
        for (engine::Node* child : parent->children())
            if (auto* tip = dynamic_cast<PopTipsLayer*>(child))
                texts.push_back(tip->infoString());
        return texts;
    }

    // Fixture saves, written through the stores.
    static void setPlayer(int gold, int diamonds, int boughtMask) {
        PlayerModelBLL* store = PlayerModelBLL::create(GameDatabase::path());
        ASSERT_TRUE(store && store->isLoaded());
        store->modelData[0].gold = gold;
        store->modelData[0].diamonds = diamonds;
        // One bit for each hero, counted from bit 0: 0b1100 means the heroes with index 2 and 3
        // are bought.
        store->modelData[0].boughtHeroes = boughtMask;
        ASSERT_TRUE(store->saveData());
    }
    // Heroes are addressed by an index from 0, while setSkillLevel takes a skill id from 1.
    static void setHeroLevel(int index, int level) {
        HeroModelBLL* store = HeroModelBLL::create(GameDatabase::path());
        ASSERT_TRUE(store && store->isLoaded());
        store->modelData[index].level = level;
        ASSERT_TRUE(store->saveData());
    }
    static void setSkillLevel(int id, int level) {
        SkillModelBLL* store = SkillModelBLL::create(GameDatabase::path());
        ASSERT_TRUE(store && store->isLoaded());
        store->getSkill(id)->level = level;
        ASSERT_TRUE(store->saveData());
    }
    // Returns a copy, so a value taken before an upgrade can still be compared after it. A store
    // that did not load gives a default SkillModel.
    static SkillModel skill(int id) {
        SkillModelBLL* store = SkillModelBLL::create(GameDatabase::path());
        return store && store->isLoaded() ? *store->getSkill(id) : SkillModel{};
    }
    static int gold() { return PlayerBLL::create()->getPlayerGold(); }
    static int diamonds() { return PlayerBLL::create()->getPlayerDia(); }
    static int pieces() { return EquipmentLocalBLL::create()->getCount(); }
    static int gradeOf(int equipmentId) {
        WeaponBLL* store = WeaponBLL::create(GameDatabase::path());
        // Equipment ids start at 1 and getWeapon takes an index from 0, so id 6 is looked up at
        // index 5.
        return store->getWeapon(equipmentId - 1)->grade;
    }
    // Every write of the file named `file` fails.
    static void failWritesOf(const std::string& file) {
        // Returning false makes the step fail, which happens just for the "open" stage of a file
        // with this name in whatever folder. The name is captured by value because the hook
        // outlives this call.
        files().setWriteFaultHook([file](const std::string& stage, const std::string& path) {
            return stage != "open" || std::filesystem::path(path).filename() != file;
        });
    }
    void screenshot(const std::string& name) {
        engine::Renderer renderer;
        const engine::Image shot = testsupport::drawAndRead(renderer, *scene_);
        const std::string folder = std::string(QUARRION_BINARY_DIR) + "/screenshots/screens";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(shot.savePng(folder + "/" + name + ".png"));
    }

    // A screen that could not be created is reported and returned as null, so the callers assert
    // on the result before using it. The second of frames lets it drop in before it is tapped.
    SkillUpgradeLayer* openSkills() {
        SkillUpgradeLayer* screen = SkillUpgradeLayer::create();
        EXPECT_NE(screen, nullptr);
        if (screen) {
            // Set before the screen enters the scene, so that no call made after that is missed.
            screen->callback = [this] { ++callbacks_; };
            scene_->addChild(screen);
        }
        frames(1.0f);
        return screen;
    }
    LotteryLayer* openLottery() {
        LotteryLayer* lottery = LotteryLayer::create();
        EXPECT_NE(lottery, nullptr);
        if (lottery) {
            lottery->callback = [this] { ++callbacks_; };
            scene_->addChild(lottery);
        }
        frames(1.0f);
        return lottery;
    }
    // Searches the direct children; null means that no result is open, which the tests use to tell
    // a refused draw from a completed one.
    static LotteryResultLayer* resultOn(const engine::Node* lottery) {
        for (engine::Node* child : lottery->children())
            if (auto* result = dynamic_cast<LotteryResultLayer*>(child))
                return result;
        return nullptr;
    }

    testsupport::TempFolder folder_{"skilllottery"};
    engine::Scene* scene_ = nullptr;
    std::int64_t baseline_ = 0;
    std::vector<std::string> logLines_;
    // Adds up over all screens a test opens, so the tests that loop over cases set it back to 0 in
    // each round.
    int callbacks_ = 0;
};

// Skill A of the brawler (skill id 1) against the hero's level and the purse: what the upgrade button does.
TEST_F(SkillLottery, SkillUpgradeAgainstHeroLevelGoldAndSaves) {
    struct Case {
        const char* what;
        int heroLevel;
        int skillLevel;
        // Relative to the price, because the price itself comes from the database: 0 is exactly
        // enough and -1 one short.
        int goldOverCost;  // gold - upgrade cost
        bool failSave;
        bool raised;
        const char* tip;      // null: none
        bool touchableAfter;  // the button right after the touch
    };
    const Case cases[] = {
        {"skill at the hero's level", 3, 3, 1000, false, false, SkillUpgradeLayer::kOverLevelTip, false},
        {"skill above the hero's level", 2, 3, 1000, false, false, SkillUpgradeLayer::kOverLevelTip, false},
        {"exactly the cost", 3, 2, 0, false, true, nullptr, false},
        {"one gold short", 3, 2, -1, false, false, SkillUpgradeLayer::kGoldShortTip, true},
        {"the raise cannot be saved", 3, 2, 1000, true, false, SkillUpgradeLayer::kSaveFailedTip, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Levels are saved before the price is worked out and the purse is filled, and the screen
        // opens last, so it is built from the finished records.
        setHeroLevel(0, c.heroLevel);
        setSkillLevel(1, c.skillLevel);
        const SkillModel before = skill(1);
        // The first level costs the base and each further level one step more: at level 3 the
        // price is the base plus two steps.
        const int cost = before.baseCost + before.costPerLevel * (c.skillLevel - 1);
        setPlayer(cost + c.goldOverCost, 5, 0b1);
        callbacks_ = 0;
        SkillUpgradeLayer* screen = openSkills();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->currentHeroId(), 1);
        EXPECT_EQ(text(screen, "skill_cost_1"), "消耗\n" + std::to_string(cost));
        // Kept as a number so that the power after the upgrade can be shown to differ.
        const int powerBefore = std::stoi(text(screen, "t_strength"));
        // Set after the screen is open and the records are written, so the upgrade's own save is
        // the one that fails.
        if (c.failSave)
            failWritesOf("data.apm");
        engine::Button* up = find(screen, "skill_up_1");
        tap(up);
        // Taken off before anything else is checked or saved; the next case has to write its
        // records again.
        files().setWriteFaultHook({});
        if (c.raised) {
            // Still inside the half second before the row is rebuilt, so the picture catches the
            // upgrade in progress.
            frames(0.2f);
            screenshot("skills_upgrading");
        }
        // The upgrade tips hang on the screen itself, not on the scene.
        const std::vector<std::string> shown = tips(screen);
        if (c.tip) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0], c.tip);
        } else {
            EXPECT_TRUE(shown.empty());
        }
        // After a shortage of gold or a failed save the button can be pressed again at once. It is
        // off when the hero's level stands in the way, and also while a successful upgrade is
        // running.
        EXPECT_EQ(up->isTouchEnabled(), c.touchableAfter);
        EXPECT_EQ(skill(1).level, c.skillLevel + (c.raised ? 1 : 0));
        // The case that succeeds starts with exactly the price and must end at 0; in the others
        // the purse has to be untouched.
        EXPECT_EQ(gold(), c.raised ? 0 : cost + c.goldOverCost);
        EXPECT_EQ(callbacks_, c.raised ? 1 : 0);
        if (c.raised) {
            // Half a second later the row is built again: the new level, the former next damage as the
            // damage, the next cost.
            const int next = before.baseDamage + before.damagePerLevel * c.skillLevel;
            // Together with the 0.2 s above this passes the half second. For a skill raised from 2
            // to 3 the shown damage is then the base plus two steps, and the next one the base
            // plus three.
            frames(0.4f);
            EXPECT_EQ(text(screen, "skill_text_1"),
                      std::string(before.name) + " Lv." + std::to_string(c.skillLevel + 1) +
                          "\n当前伤害:" + std::to_string(next) +
                          "\n升级伤害:" + std::to_string(next + before.damagePerLevel));
            // One level more raises the price by exactly one step.
            EXPECT_EQ(text(screen, "skill_cost_1"), "消耗\n" + std::to_string(cost + before.costPerLevel));
            EXPECT_TRUE(find(screen, "skill_up_1")->isTouchEnabled());
            // A hero newly built by the factory works out its power independently, so the screen
            // is not compared with its own number.
            HeroBase* fresh = GameObjectFactory::getHero(0);
            ASSERT_NE(fresh, nullptr);
            EXPECT_NE(fresh->getHeroModel()->power, powerBefore);  // the raised skill counts in it
            EXPECT_EQ(text(screen, "t_strength"), std::to_string(fresh->getHeroModel()->power));
            screenshot("skills");
        }
        // Each case needs a screen of its own, because a leftover one would stay in the scene and
        // could take the next touch.
        screen->removeFromParent(true);
        frame();
    }
}

// A damaged record whose upgrade cost is below 0 is not upgraded: the purse must not grow by it.
TEST_F(SkillLottery, NegativeUpgradeCostIsRefused) {
    // Far above the skill's level of 1, so the hero's level cannot be the reason for the refusal.
    setHeroLevel(0, 5);
    {
        SkillModelBLL* store = SkillModelBLL::create(GameDatabase::path());
        ASSERT_TRUE(store && store->isLoaded());
        store->getSkill(1)->level = 1;
        // At level 1 no step is added, so the price is -5000. A purse of 100 would count as
        // enough, and paying would raise it to 5100.
        store->getSkill(1)->baseCost = -5000;
        ASSERT_TRUE(store->saveData());
    }
    setPlayer(100, 0, 0b1);
    SkillUpgradeLayer* screen = openSkills();
    ASSERT_NE(screen, nullptr);
    // Called directly to see the reason: the record is treated like a missing skill, not as a lack
    // of gold.
    EXPECT_EQ(screen->upgradeSkill(0), SkillUpgradeLayer::Upgrade::NoSkill);
    EXPECT_EQ(gold(), 100);
    EXPECT_EQ(skill(1).level, 1);
}

// The first bought hero is shown first, whichever it is; with none bought there is nothing to press.
TEST_F(SkillLottery, SkillScreenStartsOnTheFirstBoughtHero) {
    setPlayer(100000, 0, 0b1100);  // the assassin (2) and the knight (3)
    SkillUpgradeLayer* screen = openSkills();
    ASSERT_NE(screen, nullptr);
    // Hero ids are one above the index, so the hero with index 2 has id 3.
    EXPECT_EQ(screen->currentHeroId(), 3);
    // A hero that is not bought gets no button at all.
    EXPECT_EQ(find(screen, "hero_0"), nullptr);
    ASSERT_NE(find(screen, "hero_2"), nullptr);
    EXPECT_FALSE(find(screen, "hero_2")->isEnabled());  // shown selected
    // Skill ids run four to a hero, so the hero with index 2 starts at 2 * 4 + 1 = 9 and the one
    // with index 3 at 13.
    EXPECT_NE(text(screen, "skill_text_1").find(skill(9).name), std::string::npos);
    const nlohmann::json state = GameStateProviders::skills();
    // The reported state uses the index, 2, where the screen uses the id, 3.
    EXPECT_EQ(state["hero"], 2);
    EXPECT_EQ(state["skills"][0]["id"], 9);

    // Switching to the knight shows the knight's skills.
    tap(find(screen, "hero_3"));
    EXPECT_EQ(screen->currentHeroId(), 4);
    EXPECT_NE(text(screen, "skill_text_1").find(skill(13).name), std::string::npos);
    EXPECT_TRUE(find(screen, "hero_2")->isEnabled());
    screen->removeFromParent(true);
    frame();

    setPlayer(100000, 0, 0);
    SkillUpgradeLayer* empty = openSkills();
    ASSERT_NE(empty, nullptr);
    // No hero is id 0 on the screen but index -1 in the reported state, since index 0 is a real
    // hero.
    EXPECT_EQ(empty->currentHeroId(), 0);
    EXPECT_EQ(find(empty, "skill_up_1"), nullptr);
    EXPECT_EQ(empty->upgradeSkill(0), SkillUpgradeLayer::Upgrade::NoSkill);
    EXPECT_EQ(GameStateProviders::skills()["hero"], -1);
    EXPECT_EQ(gold(), 100000);
    tap(find(empty, "Button_Close"));
    EXPECT_EQ(callbacks_, 1);  // closing refreshes the opener
}

// The worn pieces of the current hero sit in their slots with the hero's bonuses beside the stats; a
// touched piece shows its details and the frame, and a hero switch clears the selection.
TEST_F(SkillLottery, SkillScreenShowsTheWornPiecesOfTheHero) {
    // Two bought heroes, so that there is one to switch to who wears nothing.
    setPlayer(0, 0, 0b11);
    {
        EquipmentLocalBLL* store = EquipmentLocalBLL::create();
        ASSERT_TRUE(store->addEquip(2));  // a sword (slot 1), attack 19
        ASSERT_TRUE(store->addEquip(6));  // a cap (slot 2), defence 5, health 40
        ASSERT_TRUE(store->addEquip(1));  // in the backpack
        // The first number is the position in the inventory, in the order added above, and both
        // pieces go to the hero with id 1.
        ASSERT_TRUE(store->wearEquip(0, 1));
        ASSERT_TRUE(store->wearEquip(1, 1));
    }
    SkillUpgradeLayer* screen = openSkills();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(find(screen, "wearpack_0"), nullptr);
    ASSERT_NE(find(screen, "wearpack_1"), nullptr);
    // Slots count from 1 and the widgets from 0, so the two worn pieces are wearpack_0 and
    // wearpack_1; the third piece stays in the backpack and gets no widget here.
    EXPECT_EQ(find(screen, "wearpack_2"), nullptr);
    // The attack comes from the sword alone, the defence and health from the cap; the backpack
    // piece must not be added in.
    EXPECT_EQ(text(screen, "T_Attack_add"), "+19");
    EXPECT_EQ(text(screen, "T_Def_add"), "+5");
    EXPECT_EQ(text(screen, "t_currHP_add"), "+40");
    // Neither piece gives a critical bonus, and a bonus of zero is hidden instead of being shown
    // as "+0".
    EXPECT_FALSE(find<engine::Node>(screen, "T_critical_add")->isVisible());
    const auto* details = find<engine::Node>(screen, "Panel_zhuangbei");
    ASSERT_NE(details, nullptr);
    EXPECT_FALSE(details->isVisible());

    tap(find(screen, "wearpack_1"));
    EXPECT_EQ(screen->selectedWearIndex(), 1);
    EXPECT_TRUE(details->isVisible());
    // Lists just the values the cap has, so there is no attack line.
    EXPECT_EQ(text(screen, "Text_zhuangbeixinxi"), "Lv.1 \n生命值:40\n防御力:5\n");
    EXPECT_EQ(text(screen, "Text_wupinmingcheng"), "皮帽");
    screenshot("skills_worn");

    tap(find(screen, "hero_1"));
    EXPECT_EQ(screen->currentHeroId(), 2);
    // -1 stands for no selection, because 0 is the first worn piece.
    EXPECT_EQ(screen->selectedWearIndex(), -1);
    EXPECT_FALSE(details->isVisible());
    EXPECT_EQ(find(screen, "wearpack_0"), nullptr);
    EXPECT_FALSE(find<engine::Node>(screen, "T_Attack_add")->isVisible());
}

// Groups are separated by '#', and each weight covers ten times its value of the rolls from 1 to
// 100, grade by grade. For 3,6,1,0 the rolls 1 to 30 give grade 1, 31 to 90 grade 2, 91 to 100
// grade 3, and grade 4 is never reached.
TEST_F(SkillLottery, WeightTableRollsByRange) {
    // The fourth group: a weight too large for ten times it to fit 32 bits, and one that is no number.
    const std::vector<std::vector<int>> groups =
        LotteryResultLayer::splitTable("3,6,1,0#0,0,0,10#1,1,1,1#2147483647,2147483647,1,x");
    // An entry that is no number becomes a weight of 0 and keeps its place, so the group still has
    // four entries.
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[3][3], 0);
    struct Case {
        std::size_t group;
        int roll;
        int grade;
    };
    // Rolls are taken on both sides of each border. In group 2 the four weights reach 10, 20, 30
    // and 40, so 40 is the last roll with a grade and 41 gives 0. In group 3 ten times the first
    // weight is 21474836470, which has to be computed in more than 32 bits for roll 100 to fall in
    // grade 1.
    const Case cases[] = {
        {0, 1, 1},
        {0, 30, 1},
        {0, 31, 2},
        {0, 90, 2},
        {0, 91, 3},
        {0, 100, 3},
        {1, 1, 4},
        {1, 100, 4},
        {2, 40, 4},  // weights covering less than 100: past them no
                     // grade
        {2, 41, 0},
        {3, 100, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LotteryResultLayer::rollQuality(groups[c.group], c.roll), c.grade)
            << "group " << c.group << " roll " << c.roll;
    // Both tables hold ten groups of four weights making 10 each.
    for (const char* table : {LotteryResultLayer::kSingleTable, LotteryResultLayer::kTenTable}) {
        const auto all = LotteryResultLayer::splitTable(table);
        ASSERT_EQ(all.size(), 10u) << table;
        for (const auto& group : all) {
            ASSERT_EQ(group.size(), 4u);
            // A sum of 10 covers 100 rolls, so no roll can fall past the last weight and come out
            // without a grade.
            EXPECT_EQ(group[0] + group[1] + group[2] + group[3], 10);
        }
    }
}

// What each draw button costs and what a purse exactly at or one short of it does.
TEST_F(SkillLottery, DrawsChargeTheRightPurseOnlyWhenItHolds) {
    struct Case {
        int type;
        int gold;
        int diamonds;
        bool drawn;
        int pieces;
        const char* tip;
    };
    // Types 1 and 2 take gold, 3 and 4 diamonds; even types draw ten pieces. The refused rows are
    // one short in the right currency but hold plenty of the other, so charging the wrong purse
    // would show up as a draw.
    const Case cases[] = {
        {1, 30000, 0, true, 1, nullptr},   {1, 29999, 500, false, 0, LotteryLayer::kGoldShortTip},
        {2, 200000, 0, true, 10, nullptr}, {2, 199999, 500, false, 0, LotteryLayer::kGoldShortTip},
        {3, 0, 30, true, 1, nullptr},      {3, 100000, 29, false, 0, LotteryLayer::kDiamondShortTip},
        {4, 0, 200, true, 10, nullptr},    {4, 500000, 199, false, 0, LotteryLayer::kDiamondShortTip},
    };
    // One screen serves all the cases while the purse is rewritten beneath it, so it has to look
    // at the stored amounts at each draw.
    LotteryLayer* lottery = openLottery();
    ASSERT_NE(lottery, nullptr);
    // Pieces from earlier cases stay in the inventory, so the expected number is carried on from
    // case to case.
    int expectPieces = pieces();
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " gold " + std::to_string(c.gold) + " diamonds " +
                     std::to_string(c.diamonds));
        setPlayer(c.gold, c.diamonds, 0b1);
        callbacks_ = 0;
        tap(find(lottery, "Button_choujiang_" + std::to_string(c.type)));
        LotteryResultLayer* result = resultOn(lottery);
        expectPieces += c.pieces;
        EXPECT_EQ(pieces(), expectPieces);
        EXPECT_EQ(result != nullptr, c.drawn);
        EXPECT_EQ(callbacks_, c.drawn ? 1 : 0);
        if (c.drawn) {
            // A drawn row starts with exactly the price in one currency and 0 in the other, so
            // nothing may remain.
            EXPECT_EQ(gold() + diamonds(), 0);
            EXPECT_TRUE(tips(lottery).empty());
            // Long enough for a ten-draw to show its last cell and then the close button, which is
            // hidden until then.
            frames(5.0f);
            tap(find(result, "Button_Close"));
            EXPECT_EQ(resultOn(lottery), nullptr);
        } else {
            EXPECT_EQ(gold(), c.gold);
            EXPECT_EQ(diamonds(), c.diamonds);
            ASSERT_FALSE(tips(lottery).empty());
            // The newest tip is the last child, so it is the one compared.
            EXPECT_EQ(tips(lottery).back(), c.tip);
            frames(1.5f);  // the tip goes
        }
    }
}

// All ten pieces are in the inventory before the first cell shows; the cells come 0.3 s apart in two
// rows; the close button shows after the last.
TEST_F(SkillLottery, TenDrawSavesFirstThenRevealsInTwoRows) {
    setPlayer(200000, 0, 0b1);
    LotteryLayer* lottery = openLottery();
    ASSERT_NE(lottery, nullptr);
    screenshot("lottery");
    // Called directly and not tapped, so no frame runs between the draw and the checks that the
    // pieces are saved and paid for.
    LotteryResultLayer* result = lottery->luckDraw(2);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(pieces(), 10);
    EXPECT_EQ(gold(), 0);
    const std::vector<int> ids = result->drawnIds();
    ASSERT_EQ(ids.size(), 10u);
    // The inventory was empty, so positions 0 to 9 must hold the drawn pieces in the order they
    // were drawn.
    EquipmentLocalBLL* store = EquipmentLocalBLL::create();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(store->getEquip(i)->kind, ids[static_cast<std::size_t>(i)]) << i;
    frame();
    EXPECT_EQ(find<engine::Node>(result, "lottery_cell_0"), nullptr);
    engine::Button* close = find(result, "Button_Close");
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->isVisible());
    frames(0.85f);  // the panel has dropped in
    // The first cell appears with the panel in place, and the second is due 0.3 s later, so just
    // one is there now.
    EXPECT_NE(find<engine::Node>(result, "lottery_cell_0"), nullptr);
    EXPECT_EQ(find<engine::Node>(result, "lottery_cell_1"), nullptr);
    // Nine more gaps of 0.3 s bring out cells 1 to 9.
    frames(9 * 0.3f);
    const float xs[] = {460, 550, 640, 730, 820};
    // The remainder by 5 picks the column and the first five form the upper row: cell 7 lies in
    // column 2 of the lower row, at (640, 305).
    for (int i = 0; i < 10; ++i) {
        const auto* cell = find<engine::Node>(result, "lottery_cell_" + std::to_string(i));
        ASSERT_NE(cell, nullptr) << i;
        EXPECT_FLOAT_EQ(cell->position().x, xs[i % 5]) << i;
        EXPECT_FLOAT_EQ(cell->position().y, i < 5 ? 400.0f : 305.0f) << i;
        // Each cell carries the id of its piece as its tag, which ties the picture to what was
        // saved.
        EXPECT_EQ(cell->tag(), ids[static_cast<std::size_t>(i)]);
    }
    frames(0.35f);
    EXPECT_TRUE(close->isVisible());
    screenshot("lottery_ten");
}

// Sixty seeds: when none of the first nine pieces of a ten-draw is top grade, the last one is; otherwise
// the last piece is drawn like the others. One seed always gives the same ten pieces.
TEST_F(SkillLottery, TenDrawGuaranteesOneTopPiece) {
    // The two counters prove at the end that the sixty seeds reached both branches; without them
    // one could go untested unnoticed.
    int guaranteed = 0;
    int ownRoll = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        engine::Random::seed(seed);
        // The result layer is used alone, without being added to a scene, so Retained holds it for
        // the length of the pass.
        engine::Retained<LotteryResultLayer> result(LotteryResultLayer::create());
        result->setTypeID(4);
        ASSERT_TRUE(result->randStart());
        const std::vector<int>& ids = result->drawnIds();
        ASSERT_EQ(ids.size(), 10u);
        bool topInNine = false;
        for (int i = 0; i < 9; ++i) {
            const int grade = gradeOf(ids[static_cast<std::size_t>(i)]);
            // Rolled and received grade agree because the factory database has equipment in all
            // four grades, so no roll has to move to a neighbouring one.
            EXPECT_EQ(grade, result->rolledQualities()[static_cast<std::size_t>(i)]) << "seed " << seed;
            topInNine = topInNine || grade == 4;
        }
        if (topInNine) {
            ++ownRoll;
            EXPECT_EQ(gradeOf(ids[9]), result->rolledQualities()[9]) << "seed " << seed;
        } else {
            ++guaranteed;
            // Compared with the top grade itself and not with the roll, because the guarantee
            // overrides what was rolled.
            EXPECT_EQ(gradeOf(ids[9]), 4) << "seed " << seed;
        }
        EXPECT_GE(result->topCount(), 1);
        // Setting the seed again right before the second draw makes it start from the same random
        // state as the first.
        engine::Random::seed(seed);
        engine::Retained<LotteryResultLayer> again(LotteryResultLayer::create());
        again->setTypeID(4);
        ASSERT_TRUE(again->randStart());
        EXPECT_EQ(again->drawnIds(), ids) << "seed " << seed;
    }
    EXPECT_GT(guaranteed, 0);
    EXPECT_GT(ownRoll, 0);
}

// A grade with no equipment kind draws from the nearest grade that has some, the lower one on a tie.
TEST_F(SkillLottery, EmptyGradeDrawsFromTheNearestOne) {
    WeaponBLL* store = WeaponBLL::create(GameDatabase::path());
    ASSERT_TRUE(store && store->isLoaded());
    std::set<int> grades;
    for (int i = 0; i < WeaponBLL::getModelSize(); ++i)
        grades.insert(store->modelData[i].grade);
    // The cases below rest on this: with another set of grades in the factory data, emptying 2 and
    // 4 would leave different neighbours.
    ASSERT_EQ(grades, (std::set<int>{1, 2, 3, 4}));
    // Grades 2 and 4 emptied: 2 -> 1 (1 and 3 equally near), 4 -> 3.
    std::vector<unsigned char> bytes;
    {
        std::FILE* f = std::fopen(GameDatabase::path().c_str(), "rb");
        ASSERT_NE(f, nullptr);
        bytes.resize(std::filesystem::file_size(GameDatabase::path()));
        ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
        std::fclose(f);
    }
    for (int i = 0; i < WeaponBLL::getModelSize(); ++i) {
        // Record i starts at the section's offset plus i times the record size, so the bytes can
        // be changed in place as a Weapon.
        auto* w =
            reinterpret_cast<Weapon*>(bytes.data() + kWeaponSection.offset + kWeaponSection.recordSize * i);
        if (w->grade == 2)
            w->grade = 1;
        else if (w->grade == 4)
            w->grade = 3;
    }
    {
        // The same number of bytes is written back, so everything else in the database keeps its
        // place.
        std::FILE* f = std::fopen(GameDatabase::path().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        std::fclose(f);
    }
    // Grade 2 has 1 and 3 one step away and takes the lower; grade 4 has just 3 one step away.
    // Grades 1 and 3 still have pieces of their own.
    const struct {
        int grade;
        int drawnFrom;
    } cases[] = {{1, 1}, {2, 1}, {3, 3}, {4, 3}};
    for (const auto& c : cases) {
        const std::vector<Weapon*> kinds = LotteryResultLayer::weaponsNear(c.grade);
        ASSERT_FALSE(kinds.empty()) << c.grade;
        // The kinds come from a single grade; a tie must not mix the two neighbours.
        for (const Weapon* w : kinds)
            EXPECT_EQ(w->grade, c.drawnFrom) << "grade " << c.grade;
    }
    engine::Retained<LotteryResultLayer> result(LotteryResultLayer::create());
    result->setTypeID(2);
    ASSERT_TRUE(result->randStart());
    for (const int id : result->drawnIds()) {
        const int grade = gradeOf(id);
        EXPECT_TRUE(grade == 1 || grade == 3) << id;
    }
    // With no grade 4 kind left, even the guaranteed last piece of a ten-draw cannot be a top one.
    EXPECT_EQ(result->topCount(), 0);
}

// A purchase whose pieces cannot be saved charges nothing; one whose charge cannot be saved takes the
// pieces back. Both show the tip and open no result.
TEST_F(SkillLottery, FailedSavesChargeNothingAndKeepNothing) {
    LotteryLayer* lottery = openLottery();
    ASSERT_NE(lottery, nullptr);
    // Pieces are saved before the purse. With the first file failing, the purchase stops before
    // any charge; with the second, the pieces are already stored and have to be taken out again.
    for (const char* file : {EquipmentLocalBLL::kFileName, "data.apm"}) {
        SCOPED_TRACE(file);
        // Must come before the fault is set, because it writes data.apm itself.
        setPlayer(200000, 0, 0b1);
        const int before = pieces();
        failWritesOf(file);
        tap(find(lottery, "Button_choujiang_2"));
        files().setWriteFaultHook({});
        EXPECT_EQ(resultOn(lottery), nullptr);
        EXPECT_EQ(gold(), 200000);
        // In the second pass this shows that the ten stored pieces were removed after the charge
        // failed.
        EXPECT_EQ(pieces(), before);
        ASSERT_FALSE(tips(lottery).empty());
        EXPECT_EQ(tips(lottery).back(), LotteryLayer::kSaveFailedTip);
        // Not reset between the passes, so it covers both: a failed purchase does not notify the
        // opener.
        EXPECT_EQ(callbacks_, 0);
        // Lets the tip disappear, so that the next pass cannot mistake it for its own.
        frames(1.5f);
    }
}

}  // namespace
