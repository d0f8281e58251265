// The settings screen with the built layout in a running scene, driven by touches and key events through
// the event dispatcher; sound settings in the key-value store and keys in the controls file of a temporary
// save folder.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/GameBLL/SoundBLL.h"
#include "Classes/GameControls.h"
#include "Classes/UI/PauseLayer.h"
#include "Classes/UI/SettingsLayer.h"
#include "engine/actions/ActionRunner.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/Log.h"
#include "engine/base/RefCounted.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputBindings.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Image.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShowAllViewport.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelGlyphAtlas.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextWidget.h"
#include "support/GeneratedResources.h"
#include "support/ReadFile.h"
#include "support/TempFolder.h"
#include "support/TestWindow.h"

namespace {

using Names = std::vector<std::string>;

// Each test starts from an empty save folder, so what it reads back is either a default or
// something it stored itself. The key-value store, the bindings and the audio player live as long
// as the process; SetUp and TearDown therefore both bring them back, and a count of live engine
// objects taken before the scene must be met again at the end.
class SettingsScreen : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        ASSERT_NE(testsupport::TestWindow::get(), nullptr);
        if (!std::filesystem::exists(std::string(QUARRION_RES_DIR) + "/SettingsLayer.csb"))
            GTEST_SKIP() << "resources not generated";
        ASSERT_TRUE(folder_.made());
        testsupport::useGeneratedResources(folder_.path() + "/", QUARRION_RES_DIR);
        // Read again after the folder has changed, so values still in memory from another test
        // give way to those of the empty folder.
        store().reload();
        engine::AudioPlayer::instance().reset();
        engine::setLogSink(
            [this](engine::LogLevel level, const std::string& tag, const std::string& message) {
                // Only warnings and worse are kept, so that a test can ask for an empty list
                // without tripping over ordinary messages.
                if (level >= engine::LogLevel::Warning)
                    logLines_.push_back(tag + ": " + message);
            });
        engine::SceneRunner::instance().end();
        engine::EventDispatcher::instance().reset();
        // Installed after the dispatcher is reset and before the baseline is taken. What it starts
        // is part of the baseline, and TearDown accordingly resets the focus navigator only after
        // the count.
        GameControls::install();
        baseline_ = engine::RefCounted::liveObjects();
        scene_ = engine::Scene::create();
        engine::SceneRunner::instance().runWithScene(scene_);
        frame();
    }

    void TearDown() override {
        // TearDown runs after a skip or failed assertion in SetUp as well; with no scene there is
        // no baseline to compare.
        if (!scene_)
            return;
        SoundBLL::destroyInstance();
        engine::SceneRunner::instance().end();
        engine::EventDispatcher::instance().reset();
        engine::ActionRunner::instance().reset();
        engine::SpriteFrameCache::instance().clear();
        engine::TextureCache::instance().clear();
        engine::LabelGlyphAtlas::instance().clear();
        engine::ProgramCache::instance().clear();
        engine::LayoutReader::clearCache();
        engine::TextureCache::instance().setPathResolver({});
        engine::ProgramCache::instance().setPathResolver({});
        // The last step before the count, since objects still waiting in the pool would be taken
        // for leaks.
        engine::ReleasePool::instance().drain();
        EXPECT_EQ(engine::RefCounted::liveObjects(), baseline_) << "objects leaked by the test";
        engine::setLogSink({});
        engine::FocusNavigator::instance().reset();  // started by GameControls::install
        engine::InputBindings::instance().setDefaults({});
        engine::AudioPlayer::instance().reset();
        files().resetSearchPaths();
        files().setWritablePath("");
        // Has to follow the change of folder: the store then drops this test's values from memory
        // instead of reading them from its folder again.
        store().reload();
    }

    static engine::FileSystem& files() { return engine::FileSystem::instance(); }
    static engine::KeyValueStore& store() { return engine::KeyValueStore::instance(); }
    static void frame() { engine::SceneRunner::instance().runFrame(kFrame); }
    static void frames(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame)
            frame();
    }
    static void tap(const engine::Node* widget) {
        // Leaves only this helper, not the test: the failure is recorded and the caller goes on
        // without the tap.
        ASSERT_NE(widget, nullptr);
        const engine::Size size = widget->contentSize();
        // The middle is worked out from the size, so it is right for any anchor. The position is
        // the one at this moment, which is why open() waits for the drop-in to finish.
        const engine::Point at = widget->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
        engine::EventDispatcher::instance().touchBegan(3, at);
        engine::EventDispatcher::instance().touchEnded(3, at);
        frame();
    }
    static void pressKey(const std::string& name) {
        engine::EventDispatcher::instance().keyDown(name);
        // A frame runs while the key is down, so anything that looks at held keys once per frame
        // gets to see it.
        frame();
        engine::EventDispatcher::instance().keyUp(name);
        frame();
    }
    template <typename T>
    static T* find(const engine::Node* root, const std::string& name) {
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        // A missing widget is reported by name and null is returned.
        auto* found = engine::LayoutReader::find<T>(root, name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static std::string text(const engine::Node* root, const std::string& name) {
        const auto* widget = find<engine::TextWidget>(root, name);
        // A missing widget gives an empty string, so the comparison in the test fails instead of a
        // null pointer being followed.
        return widget ? widget->text() : std::string{};
    }
    static Names keys(const std::string& action) {
        Names out;
        // Names in slot order, so the first entry belongs to keyButton(action, 0). This reads the
        // bindings themselves, which lets tests compare them with the titles on the screen.
        for (int scancode : GameControls::keySlots(action))
            out.push_back(engine::InputBindings::scancodeName(scancode));
        return out;
    }
    // The screen, open over the scene after its drop-in.
    SettingsLayer* open() {
        SettingsLayer* screen = SettingsLayer::create();
        EXPECT_NE(screen, nullptr);
        if (!screen)
            return nullptr;
        scene_->addChild(screen);
        // One second lets the drop-in end; taps sent earlier would aim at places the buttons are
        // still moving through.
        frames(1.0f);
        return screen;
    }
    // A new launch: the sound singleton, the player's volumes, the store and the controls file read again.
    static void relaunch() {
        // The sound singleton goes first, so that the next one is built from the store after its
        // reload. The bindings are emptied before install(), so a key found afterwards comes from
        // the file or the defaults and not from memory. The save folder stays the same, which is
        // what makes this a restart.
        SoundBLL::destroyInstance();
        engine::AudioPlayer::instance().reset();
        store().reload();
        engine::InputBindings::instance().setDefaults({});
        GameControls::install();
    }
    [[nodiscard]] std::string controlsFile() const { return folder_.path() + "/controls.txt"; }

    testsupport::TempFolder folder_{"settings"};
    engine::Scene* scene_ = nullptr;
    std::int64_t baseline_ = 0;
    std::vector<std::string> logLines_;
};

// A fresh install: both switches on (not crossed), both levels full, every battle key its default.
TEST_F(SettingsScreen, AFreshInstallShowsEverythingOnAndTheDefaultKeys) {
    SettingsLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_STREQ(screen->popName(), "settings");
    ASSERT_NE(screen->musicBox(), nullptr);
    ASSERT_NE(screen->effectBox(), nullptr);
    EXPECT_FALSE(screen->musicBox()->isSelected());
    EXPECT_FALSE(screen->effectBox()->isSelected());
    EXPECT_EQ(text(screen, "Text_yinyue"), "100");
    EXPECT_EQ(text(screen, "Text_yinxiao"), "100");
    EXPECT_FLOAT_EQ(find<engine::LoadingBar>(screen, "LoadingBar_yinyue")->percent(), 100.0f);
    // Each pair lists slot 0 first and slot 1 second, the order in which the loop below asks for
    // the buttons.
    const std::pair<const char*, Names> defaults[] = {
        {"move_left", {"Left", "A"}}, {"move_right", {"Right", "D"}}, {"attack", {"J", "Space"}},
        {"skill_1", {"U", "1"}},      {"skill_2", {"I", "2"}},        {"skill_3", {"O", "3"}},
        {"skill_4", {"K", "4"}},      {"switch_hero", {"Tab", "Q"}},  {"pause", {"Escape", "P"}}};
    for (const auto& [action, names] : defaults) {
        for (int slot = 0; slot < 2; ++slot) {
            engine::Button* button = screen->keyButton(action, slot);
            ASSERT_NE(button, nullptr) << action;
            EXPECT_EQ(button->titleText(), names[static_cast<std::size_t>(slot)]) << action << " " << slot;
        }
    }
    // Opening the screen must only read: full levels and open switches come from defaults, and
    // nothing is written until the player changes something.
    EXPECT_FALSE(store().has("kFirstRunSoundSet"));
    EXPECT_FALSE(store().has("musicLevel"));
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(logLines_.empty()) << logLines_.front();
}

// The switches store the four keys as the pause pop-up does, and both screens show a muted channel
// crossed; the level buttons step by 10 within 0..100 and are stored under their own keys.
TEST_F(SettingsScreen, SwitchesAndLevelsAreStoredAndShown) {
    SettingsLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    tap(screen->musicBox());
    // -1 as the fallback tells a key that was never written from a stored 0.
    EXPECT_EQ(store().getInt("musicVol", -1), 0);
    EXPECT_EQ(store().getInt("kFirstSoundRunSoundSet", -1), 1);
    EXPECT_TRUE(screen->musicBox()->isSelected());
    // Off and on again: the switch ends where it began, but now the store holds an explicit 1
    // where there was no entry before.
    tap(screen->effectBox());
    tap(screen->effectBox());
    EXPECT_EQ(store().getInt("effectVol", -1), 1);
    EXPECT_EQ(store().getInt("kFirstRunSoundSet", -1), 1);
    EXPECT_FALSE(screen->effectBox()->isSelected());
    PauseLayer* pause = PauseLayer::create();
    ASSERT_NE(pause, nullptr);
    // The pop-up is never added to the scene, so this reference is what keeps it alive; it is
    // released at the end of the test, before the objects are counted.
    const engine::Retained<PauseLayer> keepPause(pause);
    EXPECT_TRUE(pause->musicBox()->isSelected());
    EXPECT_FALSE(pause->effectBox()->isSelected());

    const struct {
        const char* button;
        int taps;
        const char* shown;
        const char* key;
        int stored;
    } steps[] = {
        {"Button_yinyue_jian", 3, "70", "musicLevel", 70},
        {"Button_yinyue_jia", 5, "100", "musicLevel", 100},
        {"Button_yinxiao_jian", 11, "0", "effectLevel", 0},
        {"Button_yinxiao_jia", 1, "10", "effectLevel", 10},
    };
    // The rows build on each other. Music goes 100 - 3 x 10 = 70, then 70 + 5 x 10 = 120, held at
    // 100; effects go 100 - 11 x 10 = -10, held at 0, then up to 10. Reordering them would change
    // the expected figures.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.button);
        for (int i = 0; i < step.taps; ++i)
            tap(find<engine::Button>(screen, step.button));
        // The stored key decides which label and which bar belong to the row.
        const bool music = std::string(step.key) == "musicLevel";
        EXPECT_EQ(text(screen, music ? "Text_yinyue" : "Text_yinxiao"), step.shown);
        EXPECT_FLOAT_EQ(
            find<engine::LoadingBar>(screen, music ? "LoadingBar_yinyue" : "LoadingBar_yinxiao")->percent(),
            static_cast<float>(step.stored));
        EXPECT_EQ(store().getInt(step.key, -1), step.stored);
    }
    EXPECT_EQ(store().getInt("musicVol", -1), 0) << "the levels leave the switches alone";
    // The player takes a fraction, so level 10 of 100 is 0.1. Music is silent although its level
    // is back at 100, because its switch was turned off at the start.
    EXPECT_FLOAT_EQ(engine::AudioPlayer::instance().effectsVolume(), 0.1f);
    EXPECT_FLOAT_EQ(engine::AudioPlayer::instance().musicVolume(), 0.0f);
}

// Picking a slot waits for a key; the key pressed (a real key event) goes into the slot, the action that
// held it takes the old one, nothing in the battle table is pressed by it, and the file is written.
// Escape stops a wait and keeps the key; with no wait it closes the screen.
TEST_F(SettingsScreen, APressedKeyGoesIntoThePickedSlotAndATakenOneSwaps) {
    SettingsLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    // Keeps the screen alive after it has closed itself, so that its parent can still be asked for
    // at the end.
    const engine::Retained<SettingsLayer> keep(screen);
    int closed = 0;
    screen->callback = [&closed] { ++closed; };
    tap(screen->keyButton("attack", 0));
    ASSERT_TRUE(screen->isCapturing());
    EXPECT_EQ(screen->keyButton("attack", 0)->normalPicture(), "ui/btn_key_wait.png");
    // Sent by hand and not through pressKey(), as the next check has to be made while the key is
    // still held down.
    engine::EventDispatcher::instance().keyDown("K");
    // K is the default key of skill_4, so a key event that slipped past the screen would show up
    // here.
    EXPECT_FALSE(engine::EventDispatcher::instance().isActionDown("skill_4")) << "the key was taken";
    frame();
    engine::EventDispatcher::instance().keyUp("K");
    frame();
    EXPECT_FALSE(screen->isCapturing());
    // Slot 0 of attack held J and slot 0 of skill_4 held K; the two trade places, while Space and
    // 4 in the second slots stay where they were.
    EXPECT_EQ(keys("attack"), (Names{"K", "Space"}));
    EXPECT_EQ(keys("skill_4"), (Names{"J", "4"}));
    EXPECT_EQ(screen->keyButton("attack", 0)->titleText(), "K");
    EXPECT_EQ(screen->keyButton("skill_4", 0)->titleText(), "J");
    EXPECT_EQ(screen->keyButton("attack", 0)->normalPicture(), "ui/btn_key.png");
    const std::string saved = testsupport::readTextFile(controlsFile());
    // The line break is part of the search, so a longer key name that merely begins with K would
    // not match.
    EXPECT_NE(saved.find("attack key K\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("skill_4 key J\n"), std::string::npos) << saved;

    tap(screen->keyButton("pause", 0));
    ASSERT_TRUE(screen->isCapturing());
    pressKey("Escape");
    EXPECT_FALSE(screen->isCapturing());
    EXPECT_EQ(keys("pause"), (Names{"Escape", "P"}));
    EXPECT_NE(screen->parent(), nullptr) << "Escape during a wait does not close the screen";
    EXPECT_EQ(closed, 0);
    // The close button (the controller's back) stops a wait too, and leaves the screen open.
    tap(screen->keyButton("skill_2", 1));
    ASSERT_TRUE(screen->isCapturing());
    // The same button closes the screen when no wait is on; here the first press is used up by
    // ending the wait, and the callback must stay uncalled.
    tap(find<engine::Button>(screen, "Button_Close"));
    EXPECT_FALSE(screen->isCapturing());
    EXPECT_NE(screen->parent(), nullptr);
    EXPECT_EQ(keys("skill_2"), (Names{"I", "2"}));
    EXPECT_EQ(closed, 0);

    // No wait is left by now, so this Escape closes the screen, and the callback runs exactly
    // once.
    pressKey("Escape");
    EXPECT_EQ(screen->parent(), nullptr);
    EXPECT_EQ(closed, 1);
}

// "Defaults" puts sound and keys back, and the controls file holds the defaults again.
TEST_F(SettingsScreen, DefaultsRestoreSoundAndKeys) {
    SettingsLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    // Sound and keys are both moved away from their defaults first: music off, effects down to 90,
    // and W in place of A.
    tap(screen->musicBox());
    tap(find<engine::Button>(screen, "Button_yinxiao_jian"));
    // Goes straight to the two capture methods, without a touch or key event. W is held by no
    // action, so nothing is swapped and only slot 1 changes.
    screen->beginCapture("move_left", 1);
    ASSERT_TRUE(screen->captureKey(SDL_SCANCODE_W));
    ASSERT_EQ(keys("move_left"), (Names{"Left", "W"}));
    tap(find<engine::Button>(screen, "Button_moren"));
    EXPECT_FALSE(screen->musicBox()->isSelected());
    // The sound logic is asked as well, since a box could be redrawn without the channel being
    // switched back on.
    EXPECT_FALSE(SoundBLL::getInstance()->isMusicMute());
    EXPECT_EQ(text(screen, "Text_yinxiao"), "100");
    EXPECT_EQ(keys("move_left"), (Names{"Left", "A"}));
    EXPECT_EQ(screen->keyButton("move_left", 1)->titleText(), "A");
    // The whole text is compared, so a leftover line for the W key would fail too.
    EXPECT_EQ(testsupport::readTextFile(controlsFile()), engine::InputBindings::instance().defaultsText());
}

// What was set is what the next launch shows.
TEST_F(SettingsScreen, EverythingSetIsThereAfterARestart) {
    SettingsLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    // Three different kinds of setting are changed, a switch, a level and a key, because they
    // travel through two stores: the key-value store and the controls file.
    tap(screen->effectBox());
    tap(find<engine::Button>(screen, "Button_yinyue_jian"));
    tap(find<engine::Button>(screen, "Button_yinyue_jian"));
    screen->beginCapture("switch_hero", 0);
    ASSERT_TRUE(screen->captureKey(SDL_SCANCODE_E));
    // The old screen goes before the restart, so that the one opened next has to build everything
    // it shows from what was saved.
    screen->removeFromParent(true);

    relaunch();
    screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->effectBox()->isSelected());
    EXPECT_FALSE(screen->musicBox()->isSelected());
    // Two steps down from 100.
    EXPECT_EQ(text(screen, "Text_yinyue"), "80");
    EXPECT_EQ(screen->keyButton("switch_hero", 0)->titleText(), "E");
    EXPECT_EQ(keys("switch_hero"), (Names{"E", "Q"}));
    // The audio player was reset by the restart, so music is started to have the stored level
    // applied: 80 of 100 gives 0.8, with the music switch still on.
    SoundBLL::getInstance()->playbackground("sound/bg1.mp3");
    EXPECT_FLOAT_EQ(engine::AudioPlayer::instance().musicVolume(), 0.8f);
}

// The screen drawn after its drop-in, and again while it waits for a key, saved for a look.
TEST_F(SettingsScreen, Screenshots) {
    SettingsLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    // Gives the picture one crossed box and one bar that isn't full, so both states can be seen
    // side by side.
    tap(screen->musicBox());
    tap(find<engine::Button>(screen, "Button_yinxiao_jian"));
    std::filesystem::create_directories(std::string(QUARRION_BINARY_DIR) + "/screenshots");
    // Draws the scene as it stands, without running a frame, so the picture shows the state the
    // test has just set up. The pixels are read back right after rendering, and a failed save
    // fails the test.
    const auto shoot = [this](const std::string& name) {
        engine::Renderer renderer;
        // Both sizes are 1280 by 720, so a pixel in the picture has the same position as in the
        // layout and (640, 360) is the middle.
        renderer.beginFrame(engine::ShowAllViewport::compute({1280, 720}, 1280, 720));
        scene_->visit(renderer, engine::Transform2D::identity(), engine::Color::white(), 255);
        renderer.render();
        engine::Image shot = testsupport::TestWindow::get()->readPixels();
        EXPECT_TRUE(shot.savePng(std::string(QUARRION_BINARY_DIR) + "/screenshots/" + name));
        return shot;
    };
    const engine::Image still = shoot("settings.png");
    // The panel is drawn: the centre is not the dimmed black.
    EXPECT_NE(still.pixel(640, 360) & 0xFFFFFF00u, 0u);
    screen->beginCapture("attack", 1);
    // A frame passes before the second picture so that the waiting slot is drawn as the running
    // screen would show it.
    frame();
    shoot("settings_waiting.png");
}

}  // namespace
