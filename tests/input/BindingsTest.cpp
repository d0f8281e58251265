/*
 * Feeds keys, controller input and a loss of focus into the input singletons and checks which
 * named actions come out, then checks how a text file of bindings replaces the defaults. An
 * ActionListener writes presses and releases to log_, so a test can compare the whole sequence,
 * order included. Key and focus events take the full path through SdlInput, while controller
 * events go straight to the dispatcher. The dispatcher, SdlInput and the bindings outlive a test,
 * so the fixture resets them on both sides of it.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/ReleasePool.h"
#include "engine/input/ActionListener.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputBindings.h"
#include "engine/input/KeyListener.h"
#include "engine/input/SdlInput.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using namespace engine;
using Log = std::vector<std::string>;

// Both the starting bindings and the expected values of the file tests. The sign of an axis
// threshold gives the direction: with -0.5 on leftx, a value of -0.7 holds move_left and -0.2 does
// not.
std::vector<ActionBinding> sampleDefaults() {
    return {
        {"move_left",
         {InputSource::key(SDL_SCANCODE_LEFT), InputSource::key(SDL_SCANCODE_A),
          InputSource::button("dpleft"), InputSource::axis("leftx", -0.5f)},
         "move left"},
        {"attack", {InputSource::key(SDL_SCANCODE_J), InputSource::button("a")}, "attack"},
        {"switch_hero", {InputSource::key(SDL_SCANCODE_Q)}, "switch hero"},
        {"skill_1", {InputSource::key(SDL_SCANCODE_U), InputSource::key(SDL_SCANCODE_1)}, "skill 1"},
    };
}

class BindingsTest : public testing::Test {
  protected:
    void SetUp() override {
        EventDispatcher::instance().reset();
        SdlInput::instance().reset();
        InputBindings::instance().setDefaults(sampleDefaults());
        actions_ = ActionListener::create();
        actions_->onActionDown = [this](const std::string& a) {
            log_.push_back(a + " down");
            return false;
        };
        actions_->onActionUp = [this](const std::string& a) {
            log_.push_back(a + " up");
            return false;
        };
        // Priority 10 places the actions behind the key listeners that tests add at 5 and -1, so
        // those hear a key before it can become an action.
        EventDispatcher::instance().addListener(actions_, 10);
    }
    void TearDown() override {
        // The callbacks hold a pointer to this fixture, so the dispatcher has to let go of the
        // listeners before the fixture is destroyed.
        EventDispatcher::instance().reset();
        SdlInput::instance().reset();
        InputBindings::instance().setDefaults({});
        ReleasePool::instance().drain();
    }

    // A key event as SDL makes it: `scancode` is where the key sits, `sym` what the layout makes it type.
    static void key(bool down, SDL_Scancode scancode, SDL_Keycode sym) {
        // Zeroing the event leaves its repeat field at 0, so SdlInput does not drop the press as
        // an auto-repeat.
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = sym;
        SdlInput::instance().handleEvent(e);
    }

    // Keeps the order in which the sources are bound, and the tests compare that order too. An
    // action that is not bound gives an empty list.
    static std::vector<std::string> sourcesOf(const std::string& action) {
        std::vector<std::string> out;
        for (const ActionBinding& b : InputBindings::instance().bindings()) {
            if (b.action == action) {
                for (const InputSource& s : b.sources)
                    out.push_back(s.describe());
            }
        }
        return out;
    }

    ActionListener* actions_ = nullptr;
    Log log_;
};

// AZERTY swaps A and Q, and Dvorak types H on the key where QWERTY has J: the action follows the key's
// place, the key name follows what it types.
TEST_F(BindingsTest, ActionsFollowThePlaceOfTheKeyOnAnyLayout) {
    Log names;
    KeyListener* keys = KeyListener::create();
    keys->onKeyDown = [&](const std::string& k) {
        names.push_back(k);
        // Returning false lets the key go on to the action listener behind this one; without it
        // log_ would miss the actions.
        return false;
    };
    EventDispatcher::instance().addListener(keys, 5);

    key(true, SDL_SCANCODE_A, SDLK_q);  // AZERTY: the key right of Caps Lock types "q"
    key(false, SDL_SCANCODE_A, SDLK_q);
    key(true, SDL_SCANCODE_Q, SDLK_a);  // AZERTY: the key above it types "a"
    key(false, SDL_SCANCODE_Q, SDLK_a);
    key(true, SDL_SCANCODE_J, SDLK_h);  // Dvorak
    key(false, SDL_SCANCODE_J, SDLK_h);
    EXPECT_EQ(log_, (Log{"move_left down", "move_left up", "switch_hero down", "switch_hero up",
                         "attack down", "attack up"}));
    EXPECT_EQ(names, (Log{"Q", "A", "H"}));
}

// Passes one hold from input to input, with each new one pressed before the last is let go: Left,
// A, dpleft, leftx. A gap between two of them would add an extra up and down to the log.
TEST_F(BindingsTest, AnActionIsDownWhileAnyOfItsInputsIsHeld) {
    EventDispatcher& d = EventDispatcher::instance();
    key(true, SDL_SCANCODE_LEFT, SDLK_LEFT);
    key(true, SDL_SCANCODE_A, SDLK_a);
    key(false, SDL_SCANCODE_LEFT, SDLK_LEFT);
    EXPECT_TRUE(d.isActionDown("move_left"));
    d.controllerButton(3, "dpleft", true);
    key(false, SDL_SCANCODE_A, SDLK_a);
    // -0.7 lies beyond the -0.5 threshold, so the stick already holds the action when dpleft is
    // released on the next line.
    d.controllerAxis(3, "leftx", -0.7f);
    d.controllerButton(3, "dpleft", false);
    EXPECT_TRUE(d.isActionDown("move_left"));
    d.controllerAxis(3, "leftx", -0.2f);  // the stick comes back inside the threshold
    EXPECT_FALSE(d.isActionDown("move_left"));
    d.controllerAxis(3, "leftx", -0.9f);
    d.controllerDisconnected(3);  // nothing stays pressed
    // The first pair spans all four inputs. The second comes from the stick at -0.9 and the
    // disconnect, which releases it without any axis event.
    EXPECT_EQ(log_, (Log{"move_left down", "move_left up", "move_left down", "move_left up"}));

    key(true, SDL_SCANCODE_J, SDLK_j);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SdlInput::instance().handleEvent(focus);
    EXPECT_FALSE(d.isActionDown("attack"));
}

// A pop-up's key listener in front can take a key for itself; the battle then sees no action.
TEST_F(BindingsTest, AConsumedKeyPressesNoAction) {
    KeyListener* popup = KeyListener::create();
    // Takes J alone, by its place on the keyboard. The later release of J logs nothing either, as
    // the action never went down, and U still gets through to skill_1.
    popup->onScancodeDown = [](int scancode) { return scancode == SDL_SCANCODE_J; };
    EventDispatcher::instance().addListener(popup, -1);
    key(true, SDL_SCANCODE_J, SDLK_j);
    key(false, SDL_SCANCODE_J, SDLK_j);
    key(true, SDL_SCANCODE_U, SDLK_u);
    EXPECT_EQ(log_, (Log{"skill_1 down"}));
}

TEST_F(BindingsTest, ControlsFileRebindsAndABadLineKeepsTheDefaults) {
    const std::string path = testsupport::tempDir() + "bindings-bad/controls.txt";
    // Clears what an earlier run left behind, so that the first load finds no file and takes the
    // path that writes one.
    std::remove(path.c_str());
    InputBindings& bindings = InputBindings::instance();
    ASSERT_TRUE(bindings.loadFile(path));  // missing: written with the defaults
    ASSERT_EQ(bindings.bindings().size(), 4u);
    {
        // The inner block closes the stream, which flushes the text to disk before loadFile()
        // reads it. An ofstream creates no folders, so bindings-bad has to exist after the first
        // load.
        std::ofstream out(path);
        out << "# my controls\n"
               "attack key F\n"
               "attack button x\n"
               "skill_1 key NoSuchKey\n"
               "skill_1 key G\n"
               "fly key Space\n"
               "move_left axis leftx 3\n";
    }
    // Starts capturing after the first load, so the count of three below covers the second load
    // alone.
    testsupport::LogCapture logs;
    // Bad lines do not make the load fail: it still returns true, and the trouble shows up in the
    // log.
    ASSERT_TRUE(bindings.loadFile(path));
    EXPECT_EQ(sourcesOf("attack"), (Log{"key F", "button x"}));
    EXPECT_EQ(sourcesOf("skill_1"), (Log{"key U", "key 1"}));  // a bad line: its defaults stay
    EXPECT_EQ(sourcesOf("move_left"), (Log{"key Left", "key A", "button dpleft", "axis leftx -0.5"}));
    EXPECT_EQ(sourcesOf("switch_hero"), (Log{"key Q"}));  // not named: its defaults stay
    EXPECT_TRUE(logs.contains("controls.txt:4: unknown key 'NoSuchKey'")) << logs.joined();
    EXPECT_TRUE(logs.contains("controls.txt:6: unknown action 'fly'")) << logs.joined();
    EXPECT_TRUE(logs.contains("controls.txt:7: axis threshold '3'")) << logs.joined();
    EXPECT_EQ(logs.lines().size(), 3u) << logs.joined();

    key(true, SDL_SCANCODE_F, SDLK_f);
    key(true, SDL_SCANCODE_J, SDLK_j);  // no longer attack
    EXPECT_EQ(log_, (Log{"attack down"}));
}

// Goes full circle: a missing file is written from the defaults, its text is applied again, and
// the bindings must equal sampleDefaults() source by source and in the same order.
TEST_F(BindingsTest, TheWrittenDefaultsReadBackAsTheDefaults) {
    const std::string path = testsupport::tempDir() + "bindings-defaults/controls.txt";
    std::remove(path.c_str());
    InputBindings& bindings = InputBindings::instance();
    ASSERT_TRUE(bindings.loadFile(path));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // Checks the written form, one line for each input with the action first, and stops here if it
    // is missing, since applying a wrong text would prove nothing.
    ASSERT_NE(text.str().find("move_left key Left\n"), std::string::npos) << text.str();
    testsupport::LogCapture logs;
    EXPECT_EQ(bindings.apply(text.str(), path), 0) << logs.joined();
    for (const ActionBinding& b : sampleDefaults()) {
        std::vector<std::string> expected;
        for (const InputSource& s : b.sources)
            expected.push_back(s.describe());
        EXPECT_EQ(sourcesOf(b.action), expected) << b.action;
    }
}

}  // namespace
