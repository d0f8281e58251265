// The main map and the title screen over the factory database (copied into a temporary writable folder,
// the player record changed through PlayerBLL per test) and the built layouts, in a running scene driven
// by touches through the event dispatcher.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/GameBLL/DayRewardBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/GameBLL/LevelBLL.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "Classes/GameBLL/SkillModelBLL.h"
#include "Classes/GameBLL/SoundBLL.h"
#include "Classes/GameBLL/UpgradeSystem.h"
#include "Classes/GameStateProviders.h"
#include "Classes/UI/BossLevelLayer.h"
#include "Classes/UI/LevelLayer.h"
#include "Classes/UI/MainMapScene.h"
#include "Classes/UI/MainMenuScene.h"
#include "Classes/UI/PopTipsLayer.h"
#include "Classes/UI/ShopLayer.h"
#include "Classes/YvSystem.h"
#include "engine/actions/ActionRunner.h"
#include "engine/armature/ArmatureDataRegistry.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelGlyphAtlas.h"
#include "engine/scene/Scene.h"
#include "engine/ui/BitmapTextWidget.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextWidget.h"
#include "support/GeneratedResources.h"
#include "support/TempFolder.h"
#include "support/TestWindow.h"

namespace {

// One mask bit per hero index, so bit(0) | bit(4) is 1 + 16 = 17; that number is also what the
// trace prints when a power case fails.
constexpr int bit(int index) {
    return 1 << index;
}

// Each test gets its own database copy, log sink and running scene, and pays for it with a leak
// check: the count of live engine objects is taken before the scene is made and must be the same
// once TearDown has emptied the scene, the singletons and the caches. Anything a test retains in a
// local is released before that count, because the test body has ended by then.
class MainMap : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        // An ASSERT or skip in SetUp leaves the function early; GoogleTest then passes over the
        // test body but still calls TearDown, which is why TearDown looks at scene_ first.
        ASSERT_NE(testsupport::TestWindow::get(), nullptr);
        if (!std::filesystem::exists(std::string(QUARRION_RES_DIR) + "/MainMapScene.csb"))
            GTEST_SKIP() << "resources not generated";
        ASSERT_TRUE(folder_.made());
        // The writable folder has to be switched before GameDatabase::path() is asked where the
        // copy goes, and the 0.2 folder has to exist because copy_file creates no directories.
        testsupport::useGeneratedResources(folder_.path() + "/", QUARRION_RES_DIR);
        std::filesystem::create_directories(folder_.path() + "/0.2");
        std::filesystem::copy_file(std::string(QUARRION_RES_DIR) + "/data/data.db", GameDatabase::path());
        // The sink keeps `this`, so TearDown has to take it out before the fixture dies. Messages
        // of every level are kept, since the power test searches for a line whatever its level.
        engine::setLogSink([this](engine::LogLevel, const std::string& tag, const std::string& message) {
            logLines_.push_back(tag + ": " + message);
        });
        engine::SceneRunner::instance().end();
        engine::EventDispatcher::instance().reset();
        // Singletons left by earlier tests of the process; this test's own are gone again at the end.
        YvSystem::destroyInstance();
        DayRewardBLL::destroyInstance();
        SoundBLL::destroyInstance();
        LevelBLL::destory();
        // Counted after the leftovers are gone and before the scene is created. Taken earlier, the
        // release of old objects would shift the count; taken later, the scene itself would be
        // part of the baseline and its release would look like a mismatch.
        baseline_ = engine::RefCounted::liveObjects();
        scene_ = engine::Scene::create();
        engine::SceneRunner::instance().runWithScene(scene_);
        frame();
    }

    void TearDown() override {
        // Still null when SetUp failed or skipped before making the scene; there is then no
        // baseline to compare with.
        if (!scene_)
            return;
        LevelBLL::destory();
        SoundBLL::destroyInstance();
        DayRewardBLL::destroyInstance();  // made by the sign-in pop-up
        YvSystem::destroyInstance();      // made by the title screen's routing
        engine::SceneRunner::instance().end();
        engine::EventDispatcher::instance().reset();
        engine::ActionRunner::instance().reset();
        engine::ArmatureDataRegistry::instance().clear();  // the heroes built for the power figure
        engine::SpriteFrameCache::instance().clear();
        engine::TextureCache::instance().clear();
        engine::LabelGlyphAtlas::instance().clear();
        engine::ProgramCache::instance().clear();
        engine::LayoutReader::clearCache();
        // Empty resolvers replace the current ones, so texture and shader lookups of a later test
        // don't go through paths set up for this one.
        engine::TextureCache::instance().setPathResolver({});
        engine::ProgramCache::instance().setPathResolver({});
        // Drained after everything above has let go of its objects and right before the count, as
        // objects waiting in the pool are still alive and would be reported as leaks.
        engine::ReleasePool::instance().drain();
        EXPECT_EQ(engine::RefCounted::liveObjects(), baseline_) << "objects leaked by the test";
        engine::setLogSink({});
        files().resetSearchPaths();
        files().setWritablePath("");
    }

    static engine::FileSystem& files() { return engine::FileSystem::instance(); }
    static void frame() { engine::SceneRunner::instance().runFrame(kFrame); }
    static void frames(float seconds) {
        // Whole frames run until the summed time reaches `seconds`: about 24 frames for 0.4 and 27
        // for 0.45, together about 0.85 seconds, which is just past the 0.8 the counting figures
        // take.
        for (float t = 0.0f; t < seconds; t += kFrame)
            frame();
    }

    // A main map over the test's scene.
    MainMapScene* openMap() {
        // The scene holds the map once it is added; the pointer handed back is a plain one and is
        // good only while the map stays in the scene or is retained. Null is passed on for the
        // caller to assert.
        MainMapScene* map = MainMapScene::create();
        if (map)
            scene_->addChild(map);
        frame();
        return map;
    }

    static engine::Widget* widget(const MainMapScene* map, const std::string& name) {
        return engine::LayoutReader::find<engine::Widget>(map->layoutRoot(), name);
    }
    static engine::Point centre(const engine::Node* node) {
        // The origin relative to the anchor, which is the middle of a node whose anchor is its
        // centre.
        return node->convertToWorldSpaceAR({0.0f, 0.0f});
    }
    // Press and release at the same point with no frame between or after; callers run frame()
    // themselves before they look at the result. The id tells fingers apart when a test holds
    // several touches.
    static void tap(const engine::Node* node, int id = 0) {
        auto& input = engine::EventDispatcher::instance();
        input.touchBegan(id, centre(node));
        input.touchEnded(id, centre(node));
    }

    // The names of the pop-ups over the map, bottom to top.
    static std::vector<std::string> popups(const engine::Node* scene) {
        std::vector<std::string> names;
        // Held in a local because the loop below walks a part of it; looping straight over
        // screenOf(scene)["popups"] would leave the loop reading a destroyed temporary.
        const nlohmann::json screen = GameStateProviders::screenOf(scene);
        for (const auto& name : screen["popups"])
            names.push_back(name.get<std::string>());
        return names;
    }

    // The power of hero `index` from its records by the growth rules, as the battle figures it.
    static int recordPower(int index) {
        // The models are created again on each call, so a level written with saveData() earlier in
        // the test shows up in the next result.
        HeroModelBLL* heroes = HeroModelBLL::create(GameDatabase::path());
        SkillModelBLL* skills = SkillModelBLL::create(GameDatabase::path());
        // A copy, so the growth rules write into this local and not into the model's record. The
        // data is worked out before the power, which is figured on the same struct.
        HeroModel hero = *heroes->getHero(index);
        UpgradeSystem::calculationHeroData(&hero);
        UpgradeSystem::calculationHeroPower(&hero, skills->getHeroSkills(index));
        return hero.power;
    }

    static void setBought(int mask) {
        // Purchases only add up, as nothing here takes one back. In the power test hero 4, bought
        // for mask 17, is still bought when mask 11 (heroes 0, 1 and 3) runs; that does no harm
        // because he adds no power, but the cases must keep hero 2 for the last one.
        PlayerBLL* player = PlayerBLL::create();
        for (int i = 0; i < 5; ++i) {
            if (mask & bit(i))
                player->setBuyHero(i);
        }
    }

    [[nodiscard]] int logLinesContaining(const std::string& text) const {
        int count = 0;
        // Counts lines and not occurrences: a line holding the text twice adds one. The tag is
        // part of the line and can match too.
        for (const std::string& line : logLines_)
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    testsupport::TempFolder folder_{"mainmap"};
    // Doubles as the sign that SetUp came through to the scene.
    engine::Scene* scene_ = nullptr;
    std::int64_t baseline_ = 0;
    std::vector<std::string> logLines_;
};

TEST_F(MainMap, FiguresBelowOneAreWrittenAtOnceAndOthersCountOverEightTenths) {
    MainMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->goldText(), nullptr);
    // The layout's "0" is replaced by the stored figure at once.
    EXPECT_EQ(map->goldText()->text(), "2000");
    EXPECT_EQ(map->diamondText()->text(), "20");
    // The map isn't told about this gold, so its label goes on showing 2000 until updateLabel() is
    // called.
    ASSERT_TRUE(PlayerBLL::create()->addGold(1000));  // 3000 stored

    struct Case {
        const char* shown;
        bool counts;
    };
    // Text that is no number is treated like a figure below one, so "" and the word case are
    // written at once, just as "0" and "-40" are. "1" is the smallest figure here that counts.
    const Case cases[] = {{"0", false},    {"", false}, {"-40", false},
                          {"金币", false}, {"1", true}, {"2500", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // The count starts from what the label shows and not from a remembered figure, so putting
        // text on the label is enough to choose the starting point: "2500" runs from 2500 to 3000.
        map->goldText()->setText(c.shown);
        map->updateLabel();
        if (!c.counts) {
            EXPECT_EQ(map->goldText()->text(), "3000");
            continue;
        }
        // No frame has run since the refresh, so a counting label still shows its starting text.
        EXPECT_EQ(map->goldText()->text(), c.shown);
        frames(0.4f);
        const int midway = std::stoi(map->goldText()->text());
        EXPECT_GT(midway, std::stoi(c.shown));
        EXPECT_LT(midway, 3000);
        frames(0.45f);
        EXPECT_EQ(map->goldText()->text(), "3000");
    }

    // A refresh while a count runs ends on the newest figure.
    map->goldText()->setText("1000");
    map->updateLabel();
    frames(0.4f);
    ASSERT_TRUE(PlayerBLL::create()->addGold(2000));  // 5000 stored
    map->updateLabel();
    // Longer than 0.8 seconds measured from the second refresh, by which time the first count,
    // aimed at 3000, would also have ended. Reading 5000 shows that the older count doesn't have
    // the last word.
    frames(0.9f);
    EXPECT_EQ(map->goldText()->text(), "5000");
}

TEST_F(MainMap, PowerSumsTheBoughtHeroesOnlyAndSkipsTheClasslessFifth) {
    // Four entries for five records: the fifth has no class and no power to figure.
    int power[4];
    for (int i = 0; i < 4; ++i)
        power[i] = recordPower(i);
    // An unbought hero's record changes nothing, whatever it holds.
    HeroModelBLL* heroes = HeroModelBLL::create(GameDatabase::path());
    // Raised while hero 2 is not bought, so the first three cases must come out without him and
    // only the last one takes in the raised figure.
    heroes->modelData[2].level = 60;
    heroes->modelData[4].level = 60;
    ASSERT_TRUE(heroes->saveData());
    const int strongAssassin = recordPower(2);
    // Makes sure the raised level really changes the power; otherwise the last case could pass
    // with the old record.
    ASSERT_GT(strongAssassin, power[2]);

    struct Case {
        int bought;
        int power;
    };
    const Case cases[] = {
        {bit(0), power[0]},
        {bit(0) | bit(4), power[0]},
        {bit(0) | bit(1) | bit(3), power[0] + power[1] + power[3]},
        {bit(0) | bit(1) | bit(2) | bit(3) | bit(4), power[0] + power[1] + strongAssassin + power[3]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bought);
        setBought(c.bought);
        // Emptied per case so that the search below sees only the lines written by this total and
        // this map.
        logLines_.clear();
        EXPECT_EQ(MainMapScene::totalPower(), c.power);
        MainMapScene* map = openMap();
        ASSERT_NE(map, nullptr);
        ASSERT_NE(map->powerLabel(), nullptr);
        EXPECT_EQ(map->powerLabel()->text(), std::to_string(c.power));
        // The sum alone can't tell a fifth hero who was skipped from one who was built and added
        // nothing; the log can.
        EXPECT_EQ(logLinesContaining("hero index 4"), 0) << "the fifth record is never built";
        // Taken out before the next case, so that maps don't pile up in the scene.
        map->removeFromParent();
    }
}

TEST_F(MainMap, EachButtonOpensItsScreenAndTheLevelMapsShareOne) {
    MainMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* button;
        int tag;
        const char* popup;
    };
    const Case cases[] = {
        {"Button_guanka_1", 1, "levels"},          {"Button_guanka_2", 2, "levels"},
        {"Button_guanka_3", 3, "bossLevels"},      {"Button_gongneng_5", -1, "shop"},
        {"Button_tianjia_1", -1, "shop"},          {"Button_tianjia_2", -1, "shop"},
        {"Button_gongneng_6", -1, "signin"},       {"Button_gongneng_1", -1, "equip"},
        {"Button_gongneng_2", -1, "equipUpgrade"}, {"Button_gongneng_3", -1, "skills"},
        {"Button_gongneng_4", -1, "lottery"},      {"Button_shezhi", -1, "settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        engine::Widget* button = widget(map, c.button);
        ASSERT_NE(button, nullptr);
        // A tag of -1 in the table means that the tag is not checked.
        if (c.tag >= 0) {
            EXPECT_EQ(button->tag(), c.tag);
        }
        tap(button);
        frame();
        // Comparing the whole list also shows that no pop-up of an earlier row is left over.
        EXPECT_EQ(popups(scene_), std::vector<std::string>{c.popup});
        PopBase* pop = map->openedPopup();
        ASSERT_NE(pop, nullptr);
        // The map must forget a pop-up as soon as it leaves, without a frame in between; if it
        // still held one, the next button in the table would open nothing.
        pop->removeFromParent();
        EXPECT_EQ(map->openedPopup(), nullptr);
    }
}

TEST_F(MainMap, AMapButtonLetGoWhileAPopUpIsOpenDoesNothing) {
    MainMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    engine::Widget* levels = widget(map, "Button_guanka_1");
    engine::Widget* shop = widget(map, "Button_gongneng_5");
    // Two fingers down on two map buttons; the first let go opens the shop, the second is let go over it.
    auto& input = engine::EventDispatcher::instance();
    // Touch 1 begins on the level button before there is any pop-up to cover it, so its release
    // still belongs to that button and the map has to refuse it by itself.
    input.touchBegan(1, centre(levels));
    input.touchBegan(2, centre(shop));
    input.touchEnded(2, centre(shop));
    input.touchEnded(1, centre(levels));
    frame();
    EXPECT_EQ(popups(scene_), std::vector<std::string>{"shop"});

    // The same for a key or script pressing a handler directly, and for a pop-up handed in by code.
    map->levelMapOnTouch(widget(map, "Button_guanka_3"), 2);
    map->buttonOnTouch(widget(map, "Button_gongneng_6"), 2, "Button_gongneng_6");
    // A refused layer has no parent to hold it; the object count in TearDown would show it if it
    // were not freed.
    EXPECT_FALSE(map->openPopup(LevelLayer::create()));
    EXPECT_FALSE(map->openPopup(nullptr));
    frame();
    EXPECT_EQ(popups(scene_), std::vector<std::string>{"shop"});

    // Closed, the next button opens its screen again.
    auto* shopPop = dynamic_cast<ShopLayer*>(map->openedPopup());
    ASSERT_NE(shopPop, nullptr);
    shopPop->Button_Close_BtnOnTouch(nullptr, 2);
    frame();
    tap(levels);
    frame();
    EXPECT_EQ(popups(scene_), std::vector<std::string>{"levels"});
}

TEST_F(MainMap, TheShopsCallbackCountsTheMapUpAndIsHarmlessOnceTheMapIsGone) {
    MainMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    tap(widget(map, "Button_tianjia_1"));
    frame();
    // Retained so that the shop survives the removal of the map below; the type is checked by the
    // cast, which gives null for any other pop-up.
    engine::Retained<ShopLayer> shop(dynamic_cast<ShopLayer*>(map->openedPopup()));
    ASSERT_TRUE(shop);
    auto* pack = engine::LayoutReader::find<engine::Widget>(shop.get(), "Button_buy_jinbi_1");
    ASSERT_NE(pack, nullptr);
    shop->Button_BuyGold_BtnOnTouch(pack, 2);
    EXPECT_EQ(map->goldText()->text(), "2000") << "counting, not written at once";
    frames(0.4f);
    EXPECT_GT(std::stoi(map->goldText()->text()), 2000);
    frames(0.45f);
    EXPECT_EQ(map->goldText()->text(), std::to_string(2000 + ShopLayer::kGoldPacks[0]));

    // The shop outlives the map: its purchase still pays and the callback reaches nothing.
    map->removeFromParent();
    // Without the drain the map could still be waiting in the pool, and the callback would then
    // reach a live object and prove nothing.
    engine::ReleasePool::instance().drain();
    shop->Button_BuyGold_BtnOnTouch(pack, 2);
    // Both purchases are in the stored gold, though the second one had no map left to show it.
    EXPECT_EQ(PlayerBLL::create()->getPlayerGold(), 2000 + 2 * ShopLayer::kGoldPacks[0]);
}

TEST_F(MainMap, RingsTurnTenDegreesASecondAndTheMapPlaysItsMusic) {
    MainMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(SoundBLL::getInstance()->getcurrBackground(), "sound/bg1.mp3");
    std::vector<float> start;
    // The layout's own angles are the starting points, as the rings needn't begin at zero. Names
    // run from 1 and the vector from 0, hence i - 1 below.
    for (int i = 1; i <= 3; ++i)
        start.push_back(widget(map, "Image_yuan_" + std::to_string(i))->rotation());
    frames(2.0f);
    // 10 degrees a second for 2 seconds is 20. One frame turns a ring by a sixth of a degree, so
    // the tolerance of 0.5 allows three frames of drift.
    for (int i = 1; i <= 3; ++i)
        EXPECT_NEAR(widget(map, "Image_yuan_" + std::to_string(i))->rotation() - start[i - 1], 20.0f, 0.5f)
            << i;
}

TEST_F(MainMap, ScreenAndSelectionStateFollowThePlayer) {
    // Level 7 is opened first so that level 6 can be picked further down.
    PlayerBLL::create()->setOpenLevelID(7, false);
    MainMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    tap(widget(map, "Button_guanka_2"));
    frame();
    auto* levels = dynamic_cast<LevelLayer*>(map->openedPopup());
    ASSERT_NE(levels, nullptr);
    PopTipsLayer::addTipLayer(levels, "提示");
    const nlohmann::json screen = GameStateProviders::screenOf(scene_);
    // The tip hangs on the level screen and not on the map, yet the list must hold both, the lower
    // one first. The extra parentheses keep the comma in the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(screen["popups"], (nlohmann::json{"levels", "tip"}));
    EXPECT_TRUE(screen["focus"].is_null());

    std::vector<YvEvent> routed;
    // Replaces the real routing, so the pick is only recorded and the scene stays. The lambda
    // refers to a local vector and must not be called after the test body.
    levels->route = [&routed](YvEvent event) { routed.push_back(event); };
    LevelBLL::instance()->setIsBossLevel(true);  // an abandoned boss pick
    levels->levelButtonOnTouch(levels->levelButton(6), 2);
    EXPECT_EQ(routed, std::vector<YvEvent>{EventChooseHero});
    const nlohmann::json selection = GameStateProviders::selection();
    EXPECT_EQ(selection["level"], 6);
    // The pick of an ordinary level has to clear the boss flag set just before it; a flag left
    // standing would send level 6 into the battle as a boss fight.
    EXPECT_EQ(selection["boss"], false);
    EXPECT_EQ(selection["trial"], false);
    EXPECT_EQ(selection["picked"], (nlohmann::json{0}));
    EXPECT_TRUE(selection["heroes"].empty());
}

TEST_F(MainMap, TheTitleScreenPlaysOnTheReleaseAndQuitsAtTheFirstTouch) {
    engine::Scene* title = MainMenuScene::createScene();
    ASSERT_NE(title, nullptr);
    // The fixture's scene is no longer the running one from here on, so scene_ must not be used
    // again; TearDown only compares it with null.
    engine::SceneRunner::instance().replaceScene(title);
    frame();
    auto* menu = dynamic_cast<MainMenuScene*>(title->children().front());
    ASSERT_NE(menu, nullptr);
    int quits = 0;
    // A counter in place of the real quit, which lets the test go on after the press.
    menu->quit = [&quits] { ++quits; };
    auto* quitButton = engine::LayoutReader::find<engine::Widget>(menu->layoutRoot(), "Button_QUIT");
    auto* play = engine::LayoutReader::find<engine::Widget>(menu->layoutRoot(), "Button_PLAY");
    ASSERT_NE(quitButton, nullptr);
    ASSERT_NE(play, nullptr);
    engine::EventDispatcher::instance().touchBegan(0, centre(quitButton));
    EXPECT_EQ(quits, 1) << "quits without waiting for the release";
    engine::EventDispatcher::instance().touchEnded(0, centre(quitButton));

    engine::EventDispatcher::instance().touchBegan(0, centre(play));
    // A frame between press and release gives a wrong early change of scene the chance to happen
    // before the check.
    frame();
    EXPECT_EQ(engine::SceneRunner::instance().runningScene(), title) << "nothing before the release";
    engine::EventDispatcher::instance().touchEnded(0, centre(play));
    frame();
    EXPECT_NE(MainMapScene::of(engine::SceneRunner::instance().runningScene()), nullptr);
}

}  // namespace
