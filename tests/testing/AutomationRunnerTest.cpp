/*
 * Plays short automation scripts inside the test process and checks the input they send, the dumps
 * they write and the failures they report. Script text is parsed into commands, a runner is
 * stepped once per frame, and a recording input notes each event with its frame number. Dumps
 * gather the running scene and the registered state providers; `expect` reads the runner's last
 * dump, while `until` keeps looking at the current state. The scene runner, scheduler and state
 * providers are process-wide, so the fixture resets them around its tests. Parser and UTF-8 cases
 * need no scene and run as plain tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/SceneRunner.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/FileSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/AutomationHooks.h"
#include "engine/testing/AutomationInput.h"
#include "engine/testing/AutomationRunner.h"
#include "engine/testing/AutomationScript.h"
#include "engine/testing/DumpQuery.h"
#include "engine/testing/StateProviders.h"
#include "support/TempFolder.h"

namespace {

using engine::AutomationRunner;
using engine::AutomationScript;
using engine::Point;

// Script seconds turn into frame counts through this step: 0.5 s is 30 frames and 0.25 s is 15.
constexpr float kFrame = 1.0f / 60.0f;

// Records the input the runner sends, with the frame it arrived in.
class RecordingInput : public engine::AutomationInput {
  public:
    // One shape for all kinds of input. Only touches fill `id` and `at`; keys, buttons and axes
    // leave them zero and put their details into `what`.
    struct Event {
        std::string what;
        int id;
        Point at;
        int frame;
    };
    void touchDown(int id, Point p) override { events.push_back({"down", id, p, frame}); }
    void touchMove(int id, Point p) override { events.push_back({"move", id, p, frame}); }
    void touchUp(int id, Point p) override { events.push_back({"up", id, p, frame}); }
    // Knows a single key. Returning false for another name is what makes the runner fail with
    // "unknown key".
    bool key(const std::string& name, bool down) override {
        if (name != "space")
            return false;
        events.push_back({down ? "keydown" : "keyup", 0, {}, frame});
        return true;
    }
    void button(const std::string& name, bool down) override {
        events.push_back({(down ? "button-down " : "button-up ") + name, 0, {}, frame});
    }
    // std::to_string writes six decimals, so -0.75 is recorded as "-0.750000".
    void axis(const std::string& name, float value) override {
        events.push_back({"axis " + name + " " + std::to_string(value), 0, {}, frame});
    }
    std::vector<Event> events;
    // Set by play() before each step; a test that steps the runner itself must set it too if it
    // compares frames.
    int frame = 0;
};

class AutomationTest : public testing::Test {
  protected:
    // Ends whatever scene is still running and resets the scheduler before the new scene starts,
    // so that no callback of an earlier test can fire into this one.
    void SetUp() override {
        engine::SceneRunner::instance().end();
        engine::Scheduler::instance().reset();
        scene = engine::Scene::create();
        engine::SceneRunner::instance().runWithScene(scene);
    }
    // Providers added by the tests capture local variables by reference, so they have to go before
    // another test can make a dump.
    void TearDown() override {
        engine::SceneRunner::instance().end();
        engine::StateProviders::instance().clear();
    }

    // Runs frames until the runner is done (at most `limit`); returns the frames run.
    int play(AutomationRunner& runner, int limit = 1000) {
        int frames = 0;
        // The limit keeps a script that never ends from hanging the suite. Reaching it is no
        // failure here; callers check the status or the returned count.
        while (!runner.isDone() && frames < limit) {
            input.frame = frames;
            // The script acts before the scene runs its frame, so a node that the scheduler adds
            // during frame 10 can first be tapped in frame 11.
            runner.step(kFrame);
            engine::SceneRunner::instance().runFrame(kFrame);
            ++frames;
        }
        return frames;
    }

    // A parse error is reported as a test failure and an empty script takes its place, so that
    // nothing empty is dereferenced. The runner keeps a pointer to the fixture's `input`, which
    // outlives it.
    AutomationRunner make(const std::string& text) {
        std::string error;
        auto script = AutomationScript::parse(text, error);
        EXPECT_TRUE(script) << error;
        AutomationRunner runner(script ? *script : AutomationScript{});
        runner.setInput(&input);
        return runner;
    }

    engine::Scene* scene = nullptr;
    RecordingInput input;
};

TEST(AutomationScript, BadLinesFailWithTheirLineNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"wait 1\njump 3\n", "script:2: unknown command 'jump'"},
        {"# comment\n\nwait soon\n", "script:3: 'soon' is not a number"},
        {"wait -1", "script:1: seconds must be >= 0"},
        {"frames 2.5", "script:1: frames must be a whole number"},
        {"press 10", "script:1: press takes 2 arguments"},
        {"tap", "script:1: tap takes one argument"},
        {"tap a b", "script:1: tap takes one argument"},
        {"key space sideways", "script:1: bad key action 'sideways'"},
        {"expect state.gold ~ 3", "script:1: unknown comparison '~'"},
        {"expect state.gold >=", "script:1: expect needs"},
        {"log fine\ndrag 0 0 1 1\n", "script:2: drag takes 5 arguments"},
        {"touch 99 1 1", "script:1: touch ids"},
        {"wait nan", "script:1: 'nan' is not a number"},
        {"until state.x == 1", "script:1: until needs a path, a comparison, a value and seconds"},
        {"until state.x == 1 soon", "script:1: 'soon' is not a time"},
        {"button jump down", "script:1: unknown controller button 'jump'"},
        {"button a pressed", "script:1: bad button action 'pressed'"},
        {"axis leftx 2", "script:1: axis values are numbers -1..1, not '2'"},
        {"axis wheel 0.5", "script:1: unknown controller axis 'wheel'"},
        {"clock 60", "script:1: clock takes a signed number of seconds"},
        {"clock +soon", "script:1: clock takes a signed number of seconds"},
        {"clock", "script:1: clock takes a signed number of seconds"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AutomationScript::parse(c.text, error)) << c.text;
        // rfind from position 0 can match only at the very start, so the message must begin with
        // the expected text but may go on after it.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
    }
    std::string error;
    // Covers leading spaces, a CRLF line end and a comment between commands.
    auto ok = AutomationScript::parse("  wait 0.5\r\nframes 3\n# note\nkey space tap\nquit\n", error);
    ASSERT_TRUE(ok) << error;
    // Five lines give four commands, because the comment yields none.
    EXPECT_EQ(ok->commands().size(), 4u);
    EXPECT_EQ(ok->commands()[1].line, 2);
    EXPECT_FALSE(AutomationScript::load("/nonexistent/script.txt", error));
    EXPECT_EQ(error, "/nonexistent/script.txt:0: cannot read /nonexistent/script.txt");
}

TEST_F(AutomationTest, TapWaitsForTheNodeThenPressesAndReleasesAtItsCentre) {
    // The button appears 10 frames in, inside a moved parent.
    engine::Node* panel = engine::Node::create();
    panel->setPosition(200, 100);
    scene->addChild(panel);
    // A hidden node with the wanted name is there from the start. A tap that ignored visibility
    // would press at once instead of waiting for the button.
    engine::Node* hidden = engine::Node::create();
    hidden->setName("ok");
    hidden->setVisible(false);
    scene->addChild(hidden);
    panel->scheduleOnce(
        "show",
        [panel](float) {
            engine::Node* button = engine::Node::create();
            button->setName("ok");
            button->setContentSize({80, 40});
            button->setAnchorPoint({0.5f, 0.5f});
            button->setPosition(50, 20);
            panel->addChild(button);
        },
        10 * kFrame);

    AutomationRunner runner = make("tap ok\nframes 2\n");
    int frames = play(runner);
    EXPECT_EQ(runner.status(), AutomationRunner::Status::Finished);
    EXPECT_EQ(runner.exitCode(), 0);
    ASSERT_EQ(input.events.size(), 2u);
    EXPECT_EQ(input.events[0].what, "down");
    EXPECT_NEAR(input.events[0].at.x, 250.0f, 1e-3f);  // 200 + 50, the anchor is the centre
    EXPECT_NEAR(input.events[0].at.y, 120.0f, 1e-3f);
    // A range, because the summed float frame times may let the 10-frame timer fire a frame early
    // or late.
    EXPECT_GE(input.events[0].frame, 10);
    EXPECT_LE(input.events[0].frame, 12);
    EXPECT_EQ(input.events[1].what, "up");
    EXPECT_EQ(input.events[1].frame, input.events[0].frame + 1);
    // Frame numbers start at 0, so the release in frame n ends n + 1 frames; `frames 2` adds two
    // more.
    EXPECT_EQ(frames, input.events[1].frame + 3);
}

// Two list items named after their content share a name; their aliases tell them apart for taps and in the
// dump's node table, where each is found under its name too.
TEST_F(AutomationTest, AliasesFindNodesLikeNames) {
    for (int i = 0; i < 2; ++i) {
        engine::Node* item = engine::Node::create();
        item->setName("sword");
        item->setAlias("item_" + std::to_string(i));
        item->setContentSize({40, 40});
        item->setPosition(100.0f + 100.0f * static_cast<float>(i), 50);
        scene->addChild(item);
    }
    const std::string file = testsupport::tempDir() + "alias.json";
    // Two nodes are named sword, and the table's entry for that name is the first one, at x 100.
    AutomationRunner runner =
        make("tap item_1\nframes 2\ndump " + file +
             "\nexpect nodes.item_0.position.0 == 100\n"
             "expect nodes.item_1.alias == item_1\nexpect nodes.sword.position.0 == 100\n");
    play(runner);
    EXPECT_EQ(runner.status(), AutomationRunner::Status::Finished) << runner.failure();
    ASSERT_EQ(input.events.size(), 2u);
    // Position 200 plus half the width of 40, as this item keeps the default anchor at its corner.
    EXPECT_NEAR(input.events[0].at.x, 220.0f, 1e-3f);  // the second item's centre
    EXPECT_EQ(AutomationRunner::findVisibleByName(scene, "item_0"), scene->children()[0]);
}

TEST_F(AutomationTest, TapOfAMissingNameFailsAfterTheTimeout) {
    AutomationRunner runner = make("log start\ntimeout 0.5\ntap nowhere\nlog never\n");
    int frames = play(runner);
    EXPECT_EQ(runner.status(), AutomationRunner::Status::Failed);
    EXPECT_NE(runner.exitCode(), 0);
    EXPECT_EQ(runner.failure().rfind("script:3: no visible node named 'nowhere'", 0), 0u) << runner.failure();
    // 0.5 s of waiting is 30 frames, and one more gives up. The tolerance of 1 absorbs rounding in
    // the summed times.
    EXPECT_NEAR(frames, 31, 1);
}

TEST_F(AutomationTest, TimingAndTouchCommands) {
    AutomationRunner runner = make(
        "press 10 20\nmove 30 40\nwait 0.5\nrelease\n"
        "drag 0 0 100 0 0.25\n"
        "touch 1 5 5\ntouch 1 6 6\nuntouch 1\n"
        "key space tap\n");
    play(runner);
    ASSERT_EQ(runner.status(), AutomationRunner::Status::Finished) << runner.failure();
    const auto& e = input.events;
    ASSERT_GE(e.size(), 6u);
    EXPECT_EQ(e[0].what, "down");
    EXPECT_EQ(e[1].what, "move");
    EXPECT_EQ(e[1].at, Point(30, 40));
    // `release` takes no position: it lifts the touch where the last `move` left it.
    EXPECT_EQ(e[2].what, "up");
    EXPECT_EQ(e[2].at, Point(30, 40));
    EXPECT_EQ(e[2].frame - e[0].frame, 30);  // wait 0.5 at 60 frames per second
    // The drag: down at the start, moves spread over 15 frames ending at the end point, then up there.
    std::size_t i = 3;
    EXPECT_EQ(e[i].what, "down");
    int dragStart = e[i].frame;
    ++i;
    int moves = 0;
    float lastX = 0;
    while (i < e.size() && e[i].what == "move" && e[i].id == 0) {
        // Strictly greater, so every move must advance, and the first one already leaves the
        // starting x of 0.
        EXPECT_GT(e[i].at.x, lastX);
        lastX = e[i].at.x;
        ++moves;
        ++i;
    }
    EXPECT_EQ(moves, 15);
    EXPECT_FLOAT_EQ(lastX, 100.0f);
    // Guards the reads up to e[i + 5] below.
    ASSERT_LT(i + 5, e.size());
    EXPECT_EQ(e[i].what, "up");
    EXPECT_EQ(e[i].frame - dragStart, 15);
    EXPECT_EQ(e[i + 1].what, "down");
    EXPECT_EQ(e[i + 1].id, 1);
    // A second `touch` with an id that is already down is sent as a move, not as another press.
    EXPECT_EQ(e[i + 2].what, "move");
    EXPECT_EQ(e[i + 3].what, "up");
    EXPECT_EQ(e[i + 4].what, "keydown");
    EXPECT_EQ(e[i + 5].what, "keyup");
    // A key tap holds the key for one frame, so that the press and the release fall in different
    // frames.
    EXPECT_EQ(e[i + 5].frame, e[i + 4].frame + 1);

    // Key names are not checked by the parser, unlike controller buttons; the input object
    // decides, so this script parses and fails only when played.
    AutomationRunner unknownKey = make("key teleport down\n");
    play(unknownKey);
    EXPECT_EQ(unknownKey.failure(), "script:1: unknown key 'teleport'");
    // Whether a press is held is known only while playing, so this also gets past the parser.
    AutomationRunner stray = make("wait 0\nrelease\n");
    play(stray);
    EXPECT_EQ(stray.failure(), "script:2: release without press");
}

TEST_F(AutomationTest, DumpHoldsTreeAndStateAndExpectChecksIt) {
    engine::Node* hero = engine::Node::create();
    hero->setName("hero");
    hero->setTag(7);
    hero->setPosition(300, 200);
    scene->addChild(hero);
    int gold = 40;
    // Called when state is gathered and reads `gold` by reference, so a later change to the
    // variable shows up in the next dump.
    engine::StateProviders::instance().add("purse", [&gold] { return nlohmann::json{{"gold", gold}}; });

    const std::string file = testsupport::tempDir() + "dump.json";
    AutomationRunner runner = make("dump " + file +
                                   "\nexpect state.purse.gold == 40\nexpect nodes.hero.tag == 7\n"
                                   "expect scene.children.0.name == hero\nexpect nodes.hero.visible == true\n"
                                   "expect scene.kind == \"scene\"\nexpect state.purse.gold >= 100\nquit\n");
    play(runner);
    EXPECT_EQ(runner.status(), AutomationRunner::Status::Failed);
    // The value found keeps its integer form, 40, while the number from the script is printed as a
    // floating-point one, 100.0.
    EXPECT_EQ(runner.failure(), "script:7: expect state.purse.gold >= 100: value is 40, expected >= 100.0");
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next line
    // checks.
    auto written = nlohmann::json::parse(engine::FileSystem::instance().readText(file), nullptr, false);
    ASSERT_FALSE(written.is_discarded());
    EXPECT_EQ(written["scene"]["children"][0]["position"], nlohmann::json::array({300.0, 200.0}));
    EXPECT_EQ(written["state"]["purse"]["gold"], 40);

    gold = 150;
    AutomationRunner again =
        make("dump " + file + "\nexpect state.purse.gold >= 100\nexpect state.none == 1\n");
    play(again);
    EXPECT_EQ(again.failure(), "script:3: no value at 'state.none' in the last dump");

    // The last dump belongs to a runner: this one starts without any, although earlier runners
    // have written theirs.
    AutomationRunner early = make("expect state.purse.gold == 1\n");
    play(early);
    EXPECT_EQ(early.failure(), "script:1: expect before any dump");

    AutomationRunner done = make("log only\nquit\nkey teleport down\n");  // quit comes before the bad key
    play(done);
    EXPECT_EQ(done.status(), AutomationRunner::Status::Finished);
    EXPECT_EQ(done.exitCode(), 0);
    // `quit` counts as a command that ran, so `log` and `quit` make 2, and the bad key after them
    // is never reached.
    EXPECT_EQ(done.summary(), "script: passed: 2 commands run, 0 expects passed");

    std::string printed;
    // A dash sends the dump to the callback instead of a file, so the callback is set before
    // playing.
    AutomationRunner toOutput = make("dump -\nexpect state.purse.gold == 150\n");
    toOutput.setDumpOutput([&](const std::string& text) { printed += text; });
    play(toOutput);
    EXPECT_EQ(toOutput.summary(), "script: passed: 2 commands run, 1 expect passed");
    auto parsed = nlohmann::json::parse(printed, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << printed;
    EXPECT_EQ(parsed["state"]["purse"]["gold"], 150);
}

// `until` waits for a state, frame after frame, and fails at its time limit with what it last saw.
TEST_F(AutomationTest, UntilWaitsForAStateAndFailsAtTheTimeLimit) {
    int gold = 0;
    engine::StateProviders::instance().add("purse", [&gold] { return nlohmann::json{{"gold", gold}}; });
    AutomationRunner met = make("until state.purse.gold >= 30 2\nlog met\n");
    int frames = 0;
    // Steps the runner without play() so that `gold` can change before each step; no scene frames
    // are run.
    while (!met.isDone() && frames < 500) {
        gold = frames;  // reaches 30 on frame 30
        met.step(kFrame);
        ++frames;
    }
    EXPECT_EQ(met.status(), AutomationRunner::Status::Finished) << met.failure();
    // `gold` is 30 in step number 30, counted from 0, which is the 31st step. The `log` after it
    // finishes in that same step.
    EXPECT_EQ(frames, 31);
    // An `until` that is met counts as a passed expect.
    EXPECT_EQ(met.expectsPassed(), 1);

    gold = 5;
    AutomationRunner late = make("until state.purse.gold == 6 0.5\n");
    EXPECT_EQ(play(late), 31);  // 30 frames of 1/60 s, then the check that fails
    EXPECT_EQ(late.failure(),
              "script:1: until state.purse.gold == 6: not met after 0.5 s (value is 5, expected == 6.0)");

    // A missing path does not fail at once: it is looked up again until the time limit, and the
    // message then names the path instead of a value.
    AutomationRunner missing = make("frames 1\nuntil state.purse.silver == 1 0.1\n");
    play(missing);
    EXPECT_EQ(
        missing.failure(),
        "script:2: until state.purse.silver == 1: not met after 0.1 s (no value at 'state.purse.silver')");
}

TEST_F(AutomationTest, ControllerButtonsAndAxesReachTheInput) {
    AutomationRunner runner = make("button a down\naxis leftx -0.75\nframes 1\nbutton a up\n");
    play(runner);
    ASSERT_EQ(runner.status(), AutomationRunner::Status::Finished) << runner.failure();
    std::vector<std::string> seen;
    // Button and axis commands take no frame of their own, so the first two share frame 0, and
    // `frames 1` moves the release to frame 1.
    for (const auto& e : input.events)
        seen.push_back(e.what + "@" + std::to_string(e.frame));
    EXPECT_EQ(seen, (std::vector<std::string>{"button-down a@0", "axis leftx -0.750000@0", "button-up a@1"}));
}

// A runner stopped before its end (the shell's frame limit, a closed window) has failed.
TEST_F(AutomationTest, ClockGoesToTheApplicationsHookAndFailsWithoutOne) {
    std::vector<double> moves;
    // The hook answers with an empty string when the clock was moved, or with the reason for
    // refusing, which ends up in the failure message.
    engine::AutomationHooks::instance().setClock([&](double seconds) {
        moves.push_back(seconds);
        return seconds < -1e6 ? std::string("too far back") : std::string();
    });
    AutomationRunner moved = make("clock +90\nclock -3600.5\nclock -1e7\n");
    play(moved);
    // The refused move is listed too, because the hook records the value before it judges it.
    EXPECT_EQ(moves, (std::vector<double>{90, -3600.5, -1e7}));
    EXPECT_EQ(moved.failure(), "script:3: clock: too far back");

    // Removes the hook, which refers to the local `moves` and would otherwise stay set after this
    // test, and sets up the case without a clock.
    engine::AutomationHooks::instance().setClock({});
    AutomationRunner without = make("clock +1\n");
    play(without);
    EXPECT_EQ(without.exitCode(), 1);
    EXPECT_EQ(without.failure(), "script:1: clock: this application has no clock to move");
}

TEST_F(AutomationTest, ARunCutShortFailsWithWhereItStopped) {
    AutomationRunner runner = make("frames 10\n\nexpect state.x == 1\n");
    // Three frames end the play inside `frames 10`, so the runner is not done and cutShort() has
    // something to turn into a failure.
    play(runner, 3);
    ASSERT_FALSE(runner.isDone());
    runner.cutShort("--frames 3 reached");
    EXPECT_EQ(runner.exitCode(), 1);
    EXPECT_EQ(runner.failure(), "script:1: script ended at 1 of 3 (--frames 3 reached)");
}

TEST(DumpQuery, InvalidUtf8IsReplacedAndWellFormedTextKept) {
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    };
    // The UTF-8 form of U+FFFD, the replacement character.
    const std::string bad = "\xEF\xBF\xBD";
    // Each invalid byte gets a replacement of its own, not each broken sequence: the overlong
    // three-byte form gives three. The NUL case passes its length, since a plain literal would end
    // at the NUL.
    const Case cases[] = {
        {"ascii", "gold 12", "gold 12"},
        {"chinese", "拳师", "拳师"},
        {"four-byte", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"stray continuation", "a\x80z", "a" + bad + "z"},
        {"bytes 0xFF", "\xFF\xFF", bad + bad},
        {"cut sequence at the end", "\xE6\x8B", bad + bad},
        {"cut sequence before ASCII", "\xE6\x8Bx", bad + bad + "x"},
        {"overlong slash", "\xC0\xAF", bad + bad},
        {"overlong three-byte", "\xE0\x80\xAF", bad + bad + bad},
        {"surrogate", "\xED\xA0\x80", bad + bad + bad},
        {"past U+10FFFF", "\xF4\x90\x80\x80", bad + bad + bad + bad},
        {"NUL kept", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::DumpQuery::validUtf8(c.in), c.out) << c.name;
        // Puts the text in an object key and in a nested array element, as both have to be
        // repaired.
        nlohmann::json value = {{c.in, nlohmann::json::array({c.in})}};
        engine::DumpQuery::makeValidUtf8(value);
        EXPECT_EQ(value, (nlohmann::json{{c.out, nlohmann::json::array({c.out})}})) << c.name;
        // The JSON library throws by default when it writes out a string that is not valid UTF-8.
        EXPECT_NO_THROW((void)engine::DumpQuery::text(nlohmann::json(c.in))) << c.name;
    }
}

TEST_F(AutomationTest, NamesAndTextsThatAreNotUtf8AreDumpedAndComparedReplaced) {
    engine::Node* hero = engine::Node::create();
    hero->setName("hero\xFF");
    scene->addChild(hero);
    engine::StateProviders::instance().add("heroes", [] { return nlohmann::json{{"name", "\xE6\x8B\xFF"}}; });
    const std::string file = testsupport::tempDir() + "utf8-dump.json";
    // The script holds the same raw bytes as the state, and they compare equal after replacement.
    // \xC0\xAF becomes two replacement characters against three, so it differs. The comparison of
    // a text with the number 3 fails on purpose, to show how the value is printed.
    AutomationRunner runner =
        make("dump " + file + "\nexpect state.heroes.name == \"\xE6\x8B\xFF\"\n" +
             "expect state.heroes.name != \xC0\xAF\n" + "expect state.heroes.name == 3\nquit\n");
    play(runner);
    EXPECT_EQ(runner.failure(),
              "script:4: expect state.heroes.name == 3: value is \"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\", "
              "expected == 3.0");
    auto written = nlohmann::json::parse(engine::FileSystem::instance().readText(file), nullptr, false);
    ASSERT_FALSE(written.is_discarded());
    // Node names serve as keys of the table, so they are repaired there as well.
    EXPECT_TRUE(written["nodes"].contains("hero\xEF\xBF\xBD"));
}

}  // namespace
