// Inputs the fuzz targets found or start from (tests/data/fuzz/READER/): each must be read to a result or
// a refusal with a message, never a crash or an exception.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/uigen/UiSource.h"

namespace {

namespace fs = std::filesystem;

struct Seed {
    std::string name;
    std::string bytes;
};

std::vector<Seed> seedsOf(const std::string& reader) {
    std::vector<Seed> inputs;
    for (const auto& entry : fs::directory_iterator(fs::path(QUARRION_TEST_DATA_DIR) / "fuzz" / reader)) {
        std::ifstream in(entry.path(), std::ios::binary);
        inputs.push_back({entry.path().filename().string(),
                         {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
    }
    EXPECT_FALSE(inputs.empty()) << reader;
    return inputs;
}

TEST(FuzzSeeds, InterfaceSourcesWithBadNumbersAreRefusedWithTheLine) {
    for (const Seed& seed : seedsOf("ui_source")) {
        uigen::StyleBook styles;
        std::string error;
        std::optional<uigen::LayoutSource> layout;
        EXPECT_NO_THROW(layout = uigen::parseLayoutSource(seed.bytes, seed.name, styles, error)) << seed.name;
        EXPECT_FALSE(layout) << seed.name;
        EXPECT_EQ(error.rfind(seed.name + ":", 0), 0u) << seed.name << ": " << error;
    }
}

}  // namespace
