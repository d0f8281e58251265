/*
 * Checks that generating assets is repeatable. The generator fills two emptied folders from the
 * same sources, readTree loads both into maps, and each file of the first run is compared with the
 * second run and with the build's resource folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "AssetReaders.h"

namespace {

namespace fs = std::filesystem;

// Keys are paths relative to root, so trees in different folders can be compared by name. An empty
// file fails the test, since readAll reports it.
std::map<std::string, std::string> readTree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file())
            continue;
        std::string bytes;
        EXPECT_EQ(assetcheck::readAll(e.path().string(), &bytes), "");
        files[fs::relative(e.path(), root).string()] = bytes;
    }
    return files;
}

// Runs the generator twice from the same sources into fresh folders: both runs, and the build's own output,
// must hold the same bytes.
TEST(AssetGeneration, SameSourcesGiveSameBytes) {
    const fs::path bin = fs::path(QUARRION_BINARY_DIR);
    const fs::path tool = bin / "tools/assetgen/assetgen";
    const fs::path root = fs::path(QUARRION_TEST_DATA_DIR).parent_path().parent_path();
    ASSERT_TRUE(fs::exists(tool));
    const fs::path a = bin / "determinism/a", b = bin / "determinism/b";
    for (const fs::path& dir : {a, b}) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string cmd = tool.string() + " all --src " + (root / "res/art").string() + " --design " +
                                (root / "res/design").string() + " --out " + dir.string();
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    const auto first = readTree(a), second = readTree(b);
    ASSERT_FALSE(first.empty());
    // Equal counts, together with finding each first-run name in the second, mean that both runs
    // made the same set of files.
    EXPECT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) {
        auto it = second.find(name);
        ASSERT_NE(it, second.end()) << name << " only in the first run";
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing whole binary files.
        EXPECT_TRUE(it->second == bytes) << name << " differs between runs";
        std::string built;
        EXPECT_EQ(assetcheck::readAll((fs::path(QUARRION_RES_DIR) / name).string(), &built), "") << name;
        EXPECT_TRUE(built == bytes) << name << " in the build differs from a fresh run";
    }
}

}  // namespace
