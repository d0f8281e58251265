// Rebinding the battle keys one slot at a time over the game's real defaults: swaps with the action that
// held the key, the controls file written and read back, and the way back to the defaults.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/GameControls.h"
#include "engine/base/ReleasePool.h"
#include "engine/input/InputBindings.h"
#include "engine/platform/FileSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "support/LogCapture.h"
#include "support/ReadFile.h"
#include "support/TempFolder.h"

namespace {

using engine::InputBindings;
using engine::InputSource;
using Names = std::vector<std::string>;

class RebindTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.made());
        engine::FileSystem::instance().setWritablePath(folder_.path() + "/");
        GameControls::install();
    }
    void TearDown() override {
        engine::FocusNavigator::instance().reset();  // started by GameControls::install
        engine::ReleasePool::instance().drain();     // its listeners were made with a deferred release
        InputBindings::instance().setDefaults({});
        engine::FileSystem::instance().setWritablePath("");
    }

    // The keys of an action by place, in slot order.
    static Names keys(const std::string& action) {
        Names out;
        for (int scancode : GameControls::keySlots(action))
            out.push_back(InputBindings::scancodeName(scancode));
        return out;
    }
    // Every input of an action as the controls file writes it.
    static Names sources(const std::string& action) {
        Names out;
        if (const engine::ActionBinding* b = InputBindings::instance().find(action)) {
            for (const InputSource& s : b->sources)
                out.push_back(s.describe());
        }
        return out;
    }
    [[nodiscard]] std::string controlsFile() const { return folder_.path() + "/controls.txt"; }

    testsupport::TempFolder folder_{"rebind"};
};

struct RebindCase {
    const char* what;
    const char* action;
    int slot;
    SDL_Scancode key;
    bool changed;
    Names actionKeys;     // the action's keys afterwards
    const char* other;    // another action to look at ("" none)
    Names otherKeys;      // its keys afterwards
    const char* swapped;  // RebindResult::swappedAction
};

TEST_F(RebindTest, AKeyGoesIntoTheSlotAndATakenOneSwaps) {
    const RebindCase cases[] = {
        {"a free key", "attack", 0, SDL_SCANCODE_L, true, {"L", "Space"}, "skill_4", {"K", "4"}, ""},
        {"another action's first key",
         "attack",
         0,
         SDL_SCANCODE_K,
         true,
         {"K", "Space"},
         "skill_4",
         {"J", "4"},
         "skill_4"},
        {"another action's second key",
         "attack",
         1,
         SDL_SCANCODE_D,
         true,
         {"J", "D"},
         "move_right",
         {"Right", "Space"},
         "move_right"},
        {"the action's other key", "attack", 0, SDL_SCANCODE_SPACE, true, {"Space", "J"}, "", {}, "attack"},
        {"the key the slot holds", "pause", 1, SDL_SCANCODE_P, false, {"Escape", "P"}, "", {}, ""},
        // Return is the pop-ups' confirm, not a battle key: both keep it, as pause and back share Escape.
        {"a pop-up key",
         "skill_1",
         1,
         SDL_SCANCODE_RETURN,
         true,
         {"U", "Return"},
         "confirm",
         {"Return", "Keypad Enter", "Space"},
         ""},
        {"a pop-up action",
         "confirm",
         0,
         SDL_SCANCODE_L,
         false,
         {"Return", "Keypad Enter", "Space"},
         "",
         {},
         ""},
        {"a slot past the second", "attack", 2, SDL_SCANCODE_L, false, {"J", "Space"}, "", {}, ""},
    };
    for (const RebindCase& c : cases) {
        SCOPED_TRACE(c.what);
        InputBindings::instance().restoreDefaults();
        testsupport::LogCapture quiet;
        const GameControls::RebindResult result = GameControls::rebindKey(c.action, c.slot, c.key);
        EXPECT_EQ(result.changed, c.changed);
        EXPECT_EQ(result.swappedAction, c.swapped);
        EXPECT_EQ(keys(c.action), c.actionKeys);
        if (*c.other) {
            EXPECT_EQ(keys(c.other), c.otherKeys);
        }
    }
}

// The swap moves keys only: the controller inputs of both actions stay where they were.
TEST_F(RebindTest, ASwapLeavesTheControllerInputs) {
    ASSERT_TRUE(GameControls::rebindKey("move_left", 0, SDL_SCANCODE_RIGHT).changed);
    EXPECT_EQ(sources("move_left"), (Names{"key Right", "key A", "button dpleft", "axis leftx -0.5"}));
    EXPECT_EQ(sources("move_right"), (Names{"key Left", "key D", "button dpright", "axis leftx 0.5"}));
}

// Slots a controls file left empty: a taken key moves out of its holder into the slot, unless it is the
// holder's only input (which would leave that action dead).
TEST_F(RebindTest, AnEmptySlotTakesAKeyButNeverAnActionsOnlyInput) {
    std::ofstream(controlsFile()) << "attack key J\nswitch_hero key Tab\nskill_4 key K\nskill_4 button y\n";
    GameControls::install();
    ASSERT_EQ(keys("attack"), Names{"J"});

    GameControls::RebindResult taken = GameControls::rebindKey("attack", 1, SDL_SCANCODE_TAB);
    EXPECT_FALSE(taken.changed);
    EXPECT_EQ(taken.swappedAction, "switch_hero");
    EXPECT_FALSE(taken.refusal.empty());
    EXPECT_EQ(keys("switch_hero"), Names{"Tab"});

    taken = GameControls::rebindKey("attack", 1, SDL_SCANCODE_K);
    EXPECT_TRUE(taken.changed);
    EXPECT_EQ(keys("attack"), (Names{"J", "K"}));
    EXPECT_EQ(sources("skill_4"), Names{"button y"});

    // The action's own key into its empty slot: nothing to do.
    const GameControls::RebindResult same = GameControls::rebindKey("switch_hero", 1, SDL_SCANCODE_TAB);
    EXPECT_FALSE(same.changed);
    EXPECT_EQ(keys("switch_hero"), Names{"Tab"});
}

// What is saved is what the next launch reads: rebound keys, the swapped action and the untouched rest.
TEST_F(RebindTest, SavedBindingsAreTheBindingsOfTheNextLaunch) {
    ASSERT_TRUE(GameControls::rebindKey("attack", 0, SDL_SCANCODE_K).changed);
    ASSERT_TRUE(GameControls::rebindKey("pause", 1, SDL_SCANCODE_F1).changed);
    ASSERT_TRUE(GameControls::save());
    std::vector<Names> before;
    for (const engine::ActionBinding& b : InputBindings::instance().bindings())
        before.push_back(sources(b.action));

    InputBindings::instance().setDefaults({});
    testsupport::LogCapture logs;
    GameControls::install();
    EXPECT_TRUE(logs.lines().empty()) << logs.joined();
    std::vector<Names> after;
    for (const engine::ActionBinding& b : InputBindings::instance().bindings())
        after.push_back(sources(b.action));
    EXPECT_EQ(after, before);
    EXPECT_EQ(keys("attack"), (Names{"K", "Space"}));
    EXPECT_EQ(keys("skill_4"), (Names{"J", "4"}));
    EXPECT_EQ(keys("pause"), (Names{"Escape", "F1"}));

    ASSERT_TRUE(GameControls::restoreDefaults());
    EXPECT_EQ(testsupport::readTextFile(controlsFile()), InputBindings::instance().defaultsText());
    EXPECT_EQ(keys("attack"), (Names{"J", "Space"}));
}

// A file with lines the game could not read is kept beside the new one the first time it is rewritten.
TEST_F(RebindTest, AFileWithBadLinesIsKeptBeforeItIsRewritten) {
    const std::string text = "attack key J\nattack key NoSuchKey\n# mine\nskill_1 key Y\n";
    std::ofstream(controlsFile()) << text;
    {
        testsupport::LogCapture logs;
        GameControls::install();
        EXPECT_TRUE(logs.contains("unknown key 'NoSuchKey'")) << logs.joined();
    }
    EXPECT_EQ(keys("skill_1"), Names{"Y"});
    ASSERT_TRUE(GameControls::rebindKey("skill_2", 0, SDL_SCANCODE_H).changed);
    ASSERT_TRUE(GameControls::save());
    EXPECT_EQ(testsupport::readTextFile(controlsFile() + ".bak"), text);
    EXPECT_NE(testsupport::readTextFile(controlsFile()).find("skill_2 key H\n"), std::string::npos);
}

// A save folder that cannot take the file: false and a log line; the bindings in force stay.
TEST_F(RebindTest, AnUnwritableFolderKeepsTheBindingsForTheRun) {
    ASSERT_TRUE(GameControls::rebindKey("attack", 0, SDL_SCANCODE_L).changed);
    std::filesystem::remove(controlsFile());
    std::filesystem::create_directory(controlsFile());  // a folder where the file should go
    testsupport::LogCapture logs;
    EXPECT_FALSE(GameControls::save());
    EXPECT_TRUE(logs.contains("cannot be written")) << logs.joined();
    EXPECT_EQ(keys("attack"), (Names{"L", "Space"}));
}

}  // namespace
