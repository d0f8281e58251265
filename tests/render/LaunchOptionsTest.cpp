#include "engine/platform/LaunchOptions.h"

#include <gtest/gtest.h>

namespace {

using engine::LaunchOptions;

TEST(LaunchOptions, ParsesEveryOption) {
    std::string error;
    auto options = LaunchOptions::parse(
        {"--headless", "--no-render", "--frames", "12", "--seed", "42", "--data-dir", "/tmp/q/", "--script",
         "run.txt", "--screenshot", "shot.png", "--mute", "--audio", "--window", "800x600"},
        error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_TRUE(options->noRender);
    EXPECT_EQ(options->frames, 12);
    EXPECT_EQ(options->seed, 42u);
    EXPECT_EQ(options->dataDir, "/tmp/q/");
    EXPECT_EQ(options->scriptFile, "run.txt");
    EXPECT_EQ(options->screenshotFile, "shot.png");
    EXPECT_TRUE(options->mute);
    EXPECT_TRUE(options->audio);
    EXPECT_EQ(options->windowWidth, 800);
    EXPECT_EQ(options->windowHeight, 600);

    auto defaults = LaunchOptions::parse(std::vector<std::string>{}, error);
    ASSERT_TRUE(defaults);
    EXPECT_FALSE(defaults->headless);
    EXPECT_EQ(defaults->frames, -1);
    EXPECT_FALSE(defaults->seed);
    EXPECT_EQ(defaults->windowWidth, 1280);
    EXPECT_EQ(defaults->windowHeight, 720);
}

TEST(LaunchOptions, BadCommandLinesNameTheOption) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"},        {"--frames", "-3"},    {"--frames", "ten"}, {"--seed", "1.5"},
        {"--window", "800"}, {"--window", "0x600"}, {"--bogus"},         {"--screenshot"},
    };
    for (const auto& arguments : cases) {
        std::string error;
        EXPECT_FALSE(LaunchOptions::parse(arguments, error)) << arguments[0];
        EXPECT_NE(error.find(arguments[0]), std::string::npos) << error;
    }
}

}  // namespace
