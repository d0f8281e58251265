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
        std::vector<std::string> arguments = c.arguments;
        std::string error;
        const auto settings = ArenaApplication::takeArguments(arguments, error);
        SCOPED_TRACE(c.arguments.size() > 1 ? c.arguments[1] : c.arguments[0]);
        EXPECT_EQ(settings.has_value(), c.arena);
        if (c.error.empty()) {
            EXPECT_TRUE(error.empty()) << error;
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
        if (settings) {
            EXPECT_EQ(settings->level, c.level);
            EXPECT_EQ(settings->heroes, c.heroes);
            EXPECT_EQ(arguments, c.rest);
        }
    }
}

}  // namespace
