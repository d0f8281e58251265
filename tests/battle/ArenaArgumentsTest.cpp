/*
 * Feeds argument lists to ArenaApplication::takeArguments and checks what comes back: the optional
 * settings, the error text and the list itself, which the call edits in place. Settings mean an
 * arena was asked for and every value was good. No settings with an empty error means the line has
 * no arena options, and no settings with an error means it was refused. Both tests walk a table of
 * cases, the first for level and heroes, the second for the remaining options.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/ArenaApplication.h"

namespace {

TEST(ArenaArguments, LevelAndHeroesAreTakenOutAndBadValuesAreRefused) {
    struct Case {
        std::vector<std::string> arguments;
        bool arena;
        std::string error;  // a part of the message, "" for none
        int level;
        std::vector<int> heroes;
        std::vector<std::string> rest;  // what is left for the shell's options
    };
    // Without --heroes the list is {0}, and "3,1" keeps its order. A trailing comma as in "0," is
    // refused as a bad index, while "0,1,2" and "1,1" hold good indices and fail on their count or
    // the repeat.
    const Case cases[] = {
        {{"--headless"}, false, "", 0, {}, {}},
        {{"--arena", "1", "--headless"}, true, "", 1, {0}, {"--headless"}},
        {{"--heroes", "3,1", "--arena", "50"}, true, "", 50, {3, 1}, {}},
        {{"--arena", "0"}, false, "1 to 50", 0, {}, {}},
        {{"--arena", "51"}, false, "1 to 50", 0, {}, {}},
        {{"--arena"}, false, "1 to 50", 0, {}, {}},
        {{"--arena", "x"}, false, "1 to 50", 0, {}, {}},
        {{"--arena", "2", "--heroes", "4"}, false, "0..3", 0, {}, {}},
        {{"--arena", "2", "--heroes", "0,"}, false, "0..3", 0, {}, {}},
        {{"--arena", "2", "--heroes", "0,1,2"}, false, "one or two", 0, {}, {}},
        {{"--arena", "2", "--heroes", "1,1"}, false, "one or two", 0, {}, {}},
        {{"--heroes", "1"}, false, "--arena", 0, {}, {}},
    };
    for (const Case& c : cases) {
        // Works on a copy: the call removes the options it takes, and the trace below still needs
        // the full line.
        std::vector<std::string> arguments = c.arguments;
        std::string error;
        const auto settings = ArenaApplication::takeArguments(arguments, error);
        // The second argument is shown where there is one, since the first is "--arena" in nearly
        // all rows.
        SCOPED_TRACE(c.arguments.size() > 1 ? c.arguments[1] : c.arguments[0]);
        EXPECT_EQ(settings.has_value(), c.arena);
        if (c.error.empty()) {
            EXPECT_TRUE(error.empty()) << error;
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
        // Refused rows leave level, heroes and rest at placeholders, so these are compared only
        // when settings came back.
        if (settings) {
            EXPECT_EQ(settings->level, c.level);
            EXPECT_EQ(settings->heroes, c.heroes);
            EXPECT_EQ(arguments, c.rest);
        }
    }
}

TEST(ArenaArguments, BossHeroLevelAutoplayAndLimit) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;  // a part of the message, "" for none
        ArenaApplication::Settings expected;
    };
    // A hero level or limit of 0 here stands for an option that was not given. The same 0 typed on
    // the command line is refused, as rows below show.
    const auto settings = [](int level, bool boss, int heroLevel, bool autoplay, float limit) {
        ArenaApplication::Settings s;
        s.level = level;
        s.boss = boss;
        s.heroLevel = heroLevel;
        s.autoplay = autoplay;
        s.limitSeconds = limit;
        return s;
    };
    // --boss narrows the level range: 6 is refused with it, though the test above accepts levels
    // up to 50 without it.
    const Case cases[] = {
        {{"--arena", "5", "--boss"}, "", settings(5, true, 0, false, 0)},
        {{"--autoplay", "--arena", "12", "--hero-level", "20", "--limit", "90"},
         "",
         settings(12, false, 20, true, 90)},
        {{"--arena", "6", "--boss"}, "1 to 5", {}},
        {{"--arena", "1", "--hero-level", "0"}, "1 to 99", {}},
        {{"--arena", "1", "--hero-level", "100"}, "1 to 99", {}},
        {{"--arena", "1", "--limit", "0"}, "1 to 999", {}},
        {{"--arena", "1", "--limit", "-5"}, "1 to 999", {}},
        {{"--boss"}, "need --arena", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments.back());
        std::vector<std::string> arguments = c.arguments;
        std::string error;
        const auto taken = ArenaApplication::takeArguments(arguments, error);
        if (!c.error.empty()) {
            EXPECT_FALSE(taken.has_value());
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            // A refused row has no settings to read, so the comparisons below must be skipped.
            continue;
        }
        ASSERT_TRUE(taken.has_value()) << error;
        EXPECT_TRUE(arguments.empty());
        EXPECT_EQ(taken->level, c.expected.level);
        EXPECT_EQ(taken->boss, c.expected.boss);
        EXPECT_EQ(taken->heroLevel, c.expected.heroLevel);
        EXPECT_EQ(taken->autoplay, c.expected.autoplay);
        EXPECT_EQ(taken->limitSeconds, c.expected.limitSeconds);
    }
}

}  // namespace
