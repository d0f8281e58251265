// The level maps and the hero choice over the factory database (copied into a temporary writable folder,
// its player record set per test) and the built layouts, in a running scene driven by touches through
// the event dispatcher.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/GameBLL/DatabaseSection.h"
#include "Classes/GameBLL/LevelBLL.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "Classes/GameBLL/SoundBLL.h"
#include "Classes/GameControls.h"
#include "Classes/UI/BossLevelLayer.h"
#include "Classes/UI/ChooseCharacterLayer.h"
#include "Classes/UI/LevelLayer.h"
#include "Classes/UI/PopBuyHeroLayer.h"
#include "Classes/UI/PopTipsLayer.h"
#include "YvLib/YvScrollView.h"
#include "engine/actions/ActionRunner.h"
#include "engine/base/Log.h"
#include "engine/base/RefCounted.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputBindings.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Image.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShowAllViewport.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelGlyphAtlas.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextWidget.h"
#include "support/GeneratedResources.h"
#include "support/ProcessRest.h"
#include "support/TempFolder.h"
#include "support/TestWindow.h"

namespace {

// Hero masks in the player record hold one bit per hero index: heroes 0 and 2 give 1 | 4 = 5.
constexpr int bit(int index) {
    return 1 << index;
}

// Runs each test against its own copy of the database, with a fresh running scene and the engine's
// log lines collected. A test first writes the player record with setPlayer, then creates a layer
// and adds it to scene_, and then sends touches or keys and runs frames; the layers' route
// callbacks put their events into routed_. TearDown compares the number of live engine objects
// with the number from before the scene was made, so a reference that outlives the test shows up
// as a failure.
class LevelSelect : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // A skip or a failed ASSERT here leaves scene_ null, which TearDown takes as the sign that
    // there is nothing to undo.
    void SetUp() override {
        ASSERT_NE(testsupport::TestWindow::get(), nullptr);
        if (!std::filesystem::exists(std::string(QUARRION_RES_DIR) + "/LevelLayer.csb"))
            GTEST_SKIP() << "resources not generated";
        ASSERT_TRUE(folder_.made());
        testsupport::useGeneratedResources(folder_.path() + "/", QUARRION_RES_DIR);
        // copy_file does not create missing folders, so this one has to be there first. setPlayer
        // then changes the copy and leaves the generated data.db alone.
        std::filesystem::create_directories(folder_.path() + "/0.2");
        std::filesystem::copy_file(std::string(QUARRION_RES_DIR) + "/data/data.db", databasePath());
        engine::setLogSink([this](engine::LogLevel, const std::string& tag, const std::string& message) {
            logLines_.push_back(tag + ": " + message);
        });
        engine::SceneRunner::instance().end();
        engine::EventDispatcher::instance().reset();
        // Counted after the runner and the dispatcher have been cleared and before the scene is
        // made, so the scene itself must be gone again by the end of the test.
        baseline_ = engine::RefCounted::liveObjects();
        scene_ = engine::Scene::create();
        engine::SceneRunner::instance().runWithScene(scene_);
        frame();
    }

    void TearDown() override {
        if (!scene_)
            return;
        testsupport::restProcess();
        EXPECT_EQ(engine::RefCounted::liveObjects(), baseline_) << "objects leaked by the test";
    }

    static engine::FileSystem& files() { return engine::FileSystem::instance(); }
    [[nodiscard]] std::string databasePath() const { return folder_.path() + "/0.2/data.apm"; }
    static void frame() { engine::SceneRunner::instance().runFrame(kFrame); }
    // Adds up frame times until seconds is reached, rounding a part of a frame up to a whole one:
    // 0.45 s takes about 27 frames. This is game time, fixed at 1/60 s a frame, whatever the clock
    // says.
    static void frames(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame)
            frame();
    }

    // The stored player record with the given fields (the rest as the factory has them).
    void setPlayer(int picked, int bought, int openLevel, int openBossLevel = 0) const {
        // Opened for input and output together, since output alone would truncate the database.
        // This mode does not create a missing file either, so SetUp must have copied it.
        std::fstream file(databasePath(), std::ios::in | std::ios::out | std::ios::binary);
        PlayerModel player{};
        file.read(reinterpret_cast<char*>(&player), sizeof(player));
        player.pickedHeroes = picked;
        player.boughtHeroes = bought;
        player.openLevel = openLevel;
        player.openBossLevel = openBossLevel;
        file.seekp(static_cast<std::streamoff>(kPlayerSection.offset));
        file.write(reinterpret_cast<const char*>(&player), sizeof(player));
    }
    [[nodiscard]] PlayerModel storedPlayer() const {
        std::ifstream file(databasePath(), std::ios::binary);
        PlayerModel player{};
        file.read(reinterpret_cast<char*>(&player), sizeof(player));
        return player;
    }

    static engine::Point centre(const engine::Node* node) {
        return node->convertToWorldSpaceAR({0.0f, 0.0f});
    }
    static void tap(const engine::Node* node) {
        auto& input = engine::EventDispatcher::instance();
        input.touchBegan(0, centre(node));
        input.touchEnded(0, centre(node));
    }
    // A finger put down on `node` that moves `dx` points sideways in steps and is lifted there.
    static void drag(const engine::Node* node, float dx) {
        auto& input = engine::EventDispatcher::instance();
        // Taken once, before the touch: the node may scroll along with the finger, and the path
        // must not follow it. With dx = 60 the six moves go to +10, +20 and so on up to +60, where
        // the finger lifts.
        const engine::Point from = centre(node);
        input.touchBegan(0, from);
        const int steps = 6;
        for (int i = 1; i <= steps; ++i)
            input.touchMoved(0, {from.x + dx * i / steps, from.y});
        input.touchEnded(0, {from.x + dx, from.y});
    }

    // The texts of the tips now open over `parent`.
    static std::vector<std::string> tips(const engine::Node* parent) {
        std::vector<std::string> texts;
        for (engine::Node* child : parent->children())
            if (auto* tip = dynamic_cast<PopTipsLayer*>(child))
                texts.push_back(tip->infoString());
        return texts;
    }

    testsupport::TempFolder folder_{"levelselect"};
    engine::Scene* scene_ = nullptr;
    std::int64_t baseline_ = 0;
    std::vector<std::string> logLines_;
    std::vector<YvEvent> routed_;
};

TEST_F(LevelSelect, LevelMapOpensOnTheLastChapterWithLocksAndTheCurrentMarker) {
    struct Case {
        int open;
        int chapters;
    };
    // A chapter has five levels, so the last chapter shown is open / 5 + 1: levels 0, 7 and 49
    // give 1, 2 and 10.
    for (const Case c : {Case{0, 1}, Case{7, 2}, Case{49, 10}}) {
        SCOPED_TRACE(c.open);
        setPlayer(0, bit(0), c.open);
        LevelLayer* map = LevelLayer::create();
        ASSERT_NE(map, nullptr);
        scene_->addChild(map);
        frame();
        EXPECT_EQ(map->chapterCount(), c.chapters);
        EXPECT_EQ(map->currentChapter(), c.chapters);
        // Chapters lie side by side, 775 points apart, and the content moves left to show a later
        // one: chapter 1 is at 0, chapter 2 at -775, chapter 10 at -6975.
        EXPECT_FLOAT_EQ(map->scrollView()->contentOffset().x, (1 - c.chapters) * 775.0f);
        auto* title = engine::LayoutReader::find<engine::TextWidget>(map->layoutRoot(), "Text_zhangjie_1");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), "第" + std::to_string(c.chapters) + "章");
        EXPECT_EQ(
            engine::LayoutReader::find<engine::Widget>(map->layoutRoot(), "Button_fanye_1")->isVisible(),
            c.chapters > 1);
        EXPECT_FALSE(
            engine::LayoutReader::find<engine::Widget>(map->layoutRoot(), "Button_fanye_2")->isVisible());
        // Buttons exist only up to the end of the last open chapter: with level 7 open there are 0
        // to 9, and 10 gives null.
        EXPECT_EQ(map->levelButton(5 * c.chapters), nullptr);
        for (int g = 0; g < 5 * c.chapters; ++g) {
            engine::Button* button = map->levelButton(g);
            ASSERT_NE(button, nullptr) << g;
            EXPECT_EQ(button->name(), "level_" + std::to_string(g));
            EXPECT_EQ(button->position(), LevelLayer::levelButtonPosition(g)) << g;
            // With level 7 open, 0 to 6 are plain, 7 carries the marker, and 8 and 9 have a lock
            // and take no touches.
            EXPECT_EQ(button->childByName("lock") != nullptr, g > c.open) << g;
            EXPECT_EQ(button->isTouchEnabled(), g <= c.open) << g;
            EXPECT_EQ(button->childByName("current") != nullptr, g == c.open) << g;
        }
        map->removeFromParent();
    }
    EXPECT_TRUE(logLines_.empty()) << logLines_.front();
}

// The keyboard focus on for one test, with the game's keys; stopped (its listeners freed) at the end.
struct FocusOn {
    FocusOn() {
        engine::InputBindings::instance().setDefaults(GameControls::defaults());
        engine::FocusNavigator::instance().install({GameControls::kFocusUp, GameControls::kFocusDown,
                                                    GameControls::kFocusLeft, GameControls::kFocusRight,
                                                    GameControls::kFocusNext, GameControls::kFocusPrevious,
                                                    GameControls::kConfirm, GameControls::kBack});
    }
    // Runs at the end of the test body, before TearDown counts the live objects; listeners still
    // installed by then could be taken for leaks.
    ~FocusOn() {
        engine::FocusNavigator::instance().reset();
        engine::InputBindings::instance().setDefaults({});
    }
    static void tap(const char* key) {
        engine::EventDispatcher::instance().keyDown(key);
        engine::EventDispatcher::instance().keyUp(key);
    }
    static std::string focused() { return engine::FocusNavigator::instance().focusedName(); }
};

TEST_F(LevelSelect, KeysWalkTheLevelsTurningTheChapterAndPickOrClose) {
    FocusOn keys;
    setPlayer(0, bit(0), 7);
    LevelLayer* map = LevelLayer::create();
    ASSERT_NE(map, nullptr);
    map->route = [this](YvEvent e) { routed_.push_back(e); };
    scene_->addChild(map);
    frame();
    // The first key only brings up the focus, at the level the player has reached; it does not
    // move it yet.
    keys.tap("Left");
    EXPECT_EQ(keys.focused(), "level_7") << "the focus opens on the open level";
    // Locked levels refuse the focus, and a refused request leaves it where it was.
    for (int locked : {8, 9})
        EXPECT_FALSE(engine::FocusNavigator::instance().setFocus(map->levelButton(locked))) << locked;
    EXPECT_EQ(keys.focused(), "level_7");
    keys.tap("Left");
    keys.tap("Left");
    EXPECT_EQ(keys.focused(), "level_5");
    EXPECT_EQ(map->currentChapter(), 2);
    // Level 4 is the last of chapter 1. The chapter number changes at once, with no frame run; the
    // scrolling needs time, so the offset is checked only after half a second of frames.
    keys.tap("Left");
    EXPECT_EQ(keys.focused(), "level_4");
    EXPECT_EQ(map->currentChapter(), 1) << "the focus left the chapter: the page turns";
    frames(0.5f);
    EXPECT_FLOAT_EQ(map->scrollView()->contentOffset().x, 0.0f);
    EXPECT_EQ(engine::LayoutReader::find<engine::TextWidget>(map->layoutRoot(), "Text_zhangjie_1")->text(),
              "第1章");
    // Return acts on the focused level as a tap would: one event is routed and level 4 is the one
    // remembered.
    keys.tap("Return");
    EXPECT_EQ(routed_, (std::vector<YvEvent>{EventChooseHero}));
    EXPECT_EQ(LevelBLL::instance()->getPlayerSelecLevelID(), 4);

    // Held across the close, which removes the map from the scene and would otherwise free it.
    const engine::Retained<LevelLayer> held(map);
    keys.tap("Escape");
    EXPECT_EQ(map->parent(), nullptr) << "Escape pressed the close button";
}

TEST_F(LevelSelect, SwipesTurnAChapterOnlyPastFiftyPointsAndNeverPickALevel) {
    setPlayer(0, bit(0), 7);
    LevelLayer* map = LevelLayer::create();
    ASSERT_NE(map, nullptr);
    map->route = [this](YvEvent e) { routed_.push_back(e); };
    scene_->addChild(map);
    frame();
    auto* title = engine::LayoutReader::find<engine::TextWidget>(map->layoutRoot(), "Text_zhangjie_1");
    struct Step {
        const char* what;
        float dx;  // finger movement, negative = to the left
        int chapter;
    };
    // The steps share one map, and each starts from the chapter the one before it left: 2, 2, 1,
    // 1, 2. Their order therefore matters, and a new step has to fit the chapter it finds.
    const Step steps[] = {
        {"40 to the right snaps back", 40.0f, 2},         {"60 to the right turns back", 60.0f, 1},
        {"60 to the right on the first stays", 60.0f, 1}, {"60 to the left turns on", -60.0f, 2},
        {"60 to the left on the last stays", -60.0f, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The finger starts on an open level of the chapter shown.
        drag(map->levelButton(map->currentChapter() == 2 ? 6 : 1), step.dx);
        frames(0.45f);
        EXPECT_EQ(map->currentChapter(), step.chapter);
        EXPECT_FLOAT_EQ(map->scrollView()->contentOffset().x, 775.0f - 775.0f * step.chapter);
        EXPECT_EQ(title->text(), "第" + std::to_string(step.chapter) + "章");
        EXPECT_TRUE(map->scrollView()->isTouchEnabled());
    }
    // Each drag began on an open level's button, so an empty list shows that a drag, even the 40
    // point one that turned nothing, does not count as a press. The id is -1 while no level has
    // been picked.
    EXPECT_TRUE(routed_.empty());
    EXPECT_EQ(LevelBLL::instance()->getPlayerSelecLevelID(), -1);

    // A tap without a drag picks.
    tap(map->levelButton(7));
    EXPECT_EQ(routed_, std::vector<YvEvent>{EventChooseHero});
    EXPECT_EQ(LevelBLL::instance()->getPlayerSelecLevelID(), 7);
}

TEST_F(LevelSelect, PageButtonsTurnAndLockTouchesForTheTurn) {
    // Level 12 lies in chapter 3, so the map opens there and two turns back reach chapter 1.
    setPlayer(0, bit(0), 12);
    LevelLayer* map = LevelLayer::create();
    ASSERT_NE(map, nullptr);
    scene_->addChild(map);
    frame();
    auto* previous = engine::LayoutReader::find<engine::Button>(map->layoutRoot(), "Button_fanye_1");
    auto* next = engine::LayoutReader::find<engine::Button>(map->layoutRoot(), "Button_fanye_2");
    tap(previous);
    // Looks in the middle of the turn, when the scroll view and the page button must ignore
    // touches. About 0.45 s in all is enough for the turn to end and touches to come back; a
    // second tap sent before that would be lost.
    frames(0.2f);
    EXPECT_FALSE(map->scrollView()->isTouchEnabled());
    EXPECT_FALSE(previous->isTouchEnabled());
    frames(0.25f);
    EXPECT_EQ(map->currentChapter(), 2);
    // Chapter 2 of 3 has a neighbour on both sides, so both buttons show; chapter 1 further down
    // hides the previous one.
    EXPECT_TRUE(previous->isVisible());
    EXPECT_TRUE(next->isVisible());
    EXPECT_TRUE(previous->isTouchEnabled());
    tap(previous);
    frames(0.45f);
    EXPECT_EQ(map->currentChapter(), 1);
    EXPECT_FALSE(previous->isVisible());
    EXPECT_FLOAT_EQ(map->scrollView()->contentOffset().x, 0.0f);
}

TEST_F(LevelSelect, ANormalPickAfterAnAbandonedBossPickIsNotABossBattle) {
    // The last argument opens bosses 0 to 2, apart from the normal levels; 3 and 4 stay locked.
    setPlayer(bit(0), bit(0), 4, 2);
    BossLevelLayer* bosses = BossLevelLayer::create();
    ASSERT_NE(bosses, nullptr);
    bosses->route = [this](YvEvent e) { routed_.push_back(e); };
    scene_->addChild(bosses);
    frame();
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(bosses->levelButton(i), nullptr);
        EXPECT_EQ(bosses->levelButton(i)->childByName("lock") != nullptr, i > 2) << i;
        EXPECT_EQ(bosses->levelButton(i)->isTouchEnabled(), i <= 2) << i;
    }
    tap(bosses->levelButton(3));  // locked
    EXPECT_TRUE(routed_.empty());
    tap(bosses->levelButton(1));
    EXPECT_EQ(routed_, std::vector<YvEvent>{EventChooseHero});
    // Picking a boss sets both the id and the boss flag in LevelBLL, a shared instance that
    // outlives the layer, so both could spill over into a later pick.
    EXPECT_TRUE(LevelBLL::instance()->getIsBossLevel());
    EXPECT_EQ(LevelBLL::instance()->getPlayerSelecLevelID(), 1);
    bosses->removeFromParent();

    // The hero choice's back button, then the normal map.
    ChooseCharacterLayer* heroes = ChooseCharacterLayer::create();
    ASSERT_NE(heroes, nullptr);
    heroes->route = [this](YvEvent e) { routed_.push_back(e); };
    scene_->addChild(heroes);
    frames(1.0f);
    tap(engine::LayoutReader::find<engine::Button>(heroes->layoutRoot(), "Button_fanhui"));
    EXPECT_EQ(routed_.back(), EventMainMap);
    heroes->removeFromParent();

    LevelLayer* map = LevelLayer::create();
    ASSERT_NE(map, nullptr);
    map->route = [this](YvEvent e) { routed_.push_back(e); };
    scene_->addChild(map);
    frame();
    tap(map->levelButton(3));
    EXPECT_EQ(routed_.back(), EventChooseHero);
    EXPECT_EQ(LevelBLL::instance()->getPlayerSelecLevelID(), 3);
    // The flag is looked at only after the normal pick, so the test does not care whether the back
    // button or the pick clears it.
    EXPECT_FALSE(LevelBLL::instance()->getIsBossLevel());
}

TEST_F(LevelSelect, HeroPicksAreSavedAtOnceAndStartTakesAtMostTwoBoughtHeroes) {
    struct Case {
        const char* what;
        int picked;
        int bought;
        std::vector<int> taps;  // hero indices tapped in order
        int pickedAfter;        // stored mask after the taps
        std::vector<std::string> tipsAfterTaps;
        std::vector<int> battle;  // LevelBLL's hero list after Start (empty: refused)
    };
    // In the first row taps on 2 and 0 store 4 | 1 = 5, and the third tap is refused with a tip.
    // The battle list follows the hero index, not the order of taps, hence {0, 2}. Where more than
    // two picks are stored, the two lowest bought ones go: bits 0, 3 and 4 give {0, 3}. A hero
    // picked but not bought is left out.
    const Case cases[] = {
        {"third refused",
         0,
         bit(0) | bit(1) | bit(2),
         {2, 0, 1},
         bit(0) | bit(2),
         {"只能选择2位英雄！"},
         {0, 2}},
        {"unpick and none", bit(1), bit(0) | bit(1), {1}, 0, {}, {}},
        {"stored bits 3 and 4 with a third pick",
         bit(3) | bit(4),
         0x1F,
         {0},
         bit(0) | bit(3) | bit(4),
         {},
         {0, 3}},
        {"three stored picks", bit(0) | bit(2) | bit(3), 0x1F, {}, bit(0) | bit(2) | bit(3), {}, {0, 2}},
        {"a picked hero not bought", bit(1) | bit(2), bit(2), {}, bit(1) | bit(2), {}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setPlayer(c.picked, c.bought, 0);
        routed_.clear();
        // Start has to replace this list, not add to it, and where it refuses for want of a hero
        // the list must end up empty.
        LevelBLL::instance()->getHeroList() = {3, 3, 1};  // left over from an earlier battle
        ChooseCharacterLayer* layer = ChooseCharacterLayer::create();
        ASSERT_NE(layer, nullptr);
        layer->route = [this](YvEvent e) { routed_.push_back(e); };
        scene_->addChild(layer);
        frames(1.0f);
        // A lock marks a hero not bought, and a button that is not bright marks a picked one. Hero
        // 4 can be set in the masks but has no button checked here.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(layer->heroButton(i)->childByName("lock") != nullptr, (c.bought & bit(i)) == 0) << i;
            EXPECT_EQ(layer->heroButton(i)->isBright(), (c.picked & bit(i)) == 0) << i;
        }
        for (int hero : c.taps)
            tap(layer->heroButton(hero));
        // Read back from the file with no frame run since the taps, so each tap must have saved by
        // itself.
        EXPECT_EQ(storedPlayer().pickedHeroes, c.pickedAfter);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(layer->heroButton(i)->isBright(), (c.pickedAfter & bit(i)) == 0) << i;
        EXPECT_EQ(tips(layer), c.tipsAfterTaps);
        frames(1.2f);  // a tip blocks touches while it shows

        tap(engine::LayoutReader::find<engine::Button>(layer->layoutRoot(), "Button_kaishi"));
        EXPECT_EQ(LevelBLL::instance()->getHeroList(), c.battle);
        if (c.battle.empty()) {
            EXPECT_TRUE(routed_.empty());
            EXPECT_EQ(tips(layer).back(), "请选择英雄！");
        } else {
            EXPECT_EQ(routed_, std::vector<YvEvent>{EventLoading});
            EXPECT_FALSE(LevelBLL::instance()->getIsTryGame());
        }
        layer->removeFromParent();
        frame();
    }
}

TEST_F(LevelSelect, AnUnboughtHeroOpensTheOfferWhoseTrialStartsThatHeroAlone) {
    setPlayer(bit(0), bit(0), 0);
    LevelBLL::instance()->getHeroList() = {0};
    ChooseCharacterLayer* layer = ChooseCharacterLayer::create();
    ASSERT_NE(layer, nullptr);
    layer->route = [this](YvEvent e) { routed_.push_back(e); };
    scene_->addChild(layer);
    frames(1.0f);
    // Hero 2 is not bought, so the tap opens the offer over the layer and leaves the stored picks
    // as they were.
    tap(layer->heroButton(2));
    PopBuyHeroLayer* offer = nullptr;
    for (engine::Node* child : layer->children())
        if (auto* pop = dynamic_cast<PopBuyHeroLayer*>(child))
            offer = pop;
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getHeroIndex(), 2);
    EXPECT_EQ(storedPlayer().pickedHeroes, bit(0));
    // The callback is called directly in place of a tap on the offer, so it must be set. The trial
    // replaces the list {0} with hero 2 alone, though that hero is not bought, and sets the trial
    // flag that a normal Start leaves off.
    ASSERT_TRUE(offer->tryCallback);
    offer->tryCallback(offer);
    EXPECT_EQ(routed_, std::vector<YvEvent>{EventLoading});
    EXPECT_TRUE(LevelBLL::instance()->getIsTryGame());
    EXPECT_EQ(LevelBLL::instance()->getHeroList(), std::vector<int>{2});
}

// Draws each screen over a black scene and saves it for a look.
TEST_F(LevelSelect, ScreensDrawForALook) {
    // This record puts both open and locked entries on each screen: levels 8 and 9, bosses from 2
    // on and heroes from 2 on are locked.
    setPlayer(bit(0), bit(0) | bit(1), 7, 1);
    struct Shot {
        const char* file;
        // A plain function pointer, which a lambda without captures converts to; the casts below
        // give the lambdas the same return type.
        engine::Node* (*make)();
    };
    const Shot shots[] = {
        {"level_map.png", [] { return static_cast<engine::Node*>(LevelLayer::create()); }},
        {"boss_level_map.png", [] { return static_cast<engine::Node*>(BossLevelLayer::create()); }},
        {"choose_hero.png", [] { return static_cast<engine::Node*>(ChooseCharacterLayer::create()); }},
    };
    const std::string folder = std::string(QUARRION_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(folder);
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.file);
        engine::Node* layer = shot.make();
        ASSERT_NE(layer, nullptr);
        scene_->addChild(layer);
        frames(1.0f);
        engine::Renderer renderer;
        renderer.beginFrame(engine::ShowAllViewport::compute({1280, 720}, 1280, 720));
        scene_->visit(renderer, engine::Transform2D::identity(), engine::Color::white(), 255);
        renderer.render();
        engine::Image picture = testsupport::TestWindow::get()->readPixels();
        EXPECT_TRUE(picture.savePng(folder + "/" + shot.file));
        // The panel is drawn: the middle of the screen is not the black clear colour.
        EXPECT_NE(picture.pixel(640, 360) & 0xFFFFFF00u, 0u);
        // Removed before the next shot, so that each picture shows one screen only.
        layer->removeFromParent();
        frame();
    }
    EXPECT_TRUE(logLines_.empty()) << logLines_.front();
}

}  // namespace
