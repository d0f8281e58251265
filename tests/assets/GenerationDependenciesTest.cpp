#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "AssetReaders.h"

namespace {

// The sources the build's rule for `output` (a path below res/) depends on, read from the Ninja build file;
// empty when there is no such rule.
std::string dependenciesOf(const std::string& ninja, const std::string& output) {
    std::istringstream in(ninja);
    std::string line;
    const std::string wanted = "res/" + output;
    while (std::getline(in, line)) {
        if (line.rfind("build ", 0) != 0)
            continue;
        const size_t start = line.find(": CUSTOM_COMMAND ");
        if (start == std::string::npos)
            continue;
        // The explicit outputs come before " | " (implicit outputs) or the colon.
        const std::string outputs = line.substr(6, std::min(line.find(" | "), start) - 6) + " ";
        if (outputs.find(wanted + " ") == std::string::npos)
            continue;
        const size_t end = line.find(" || ");
        std::string deps =
            line.substr(start, end == std::string::npos ? std::string::npos : end - start) + " ";
        // Paths relative to the checkout, so that the folder the checkout sits in never matches a name.
        std::string root = QUARRION_TEST_DATA_DIR;
        root = root.substr(0, root.size() - std::string("tests/data").size());
        for (size_t at = deps.find(root); at != std::string::npos; at = deps.find(root, at))
            deps.erase(at, root.size());
        return deps;
    }
    return "";
}

// Editing one source regenerates only what depends on it: each generated group's rule names the sources it
// reads and none that belong to other groups.
TEST(GenerationDependencies, EachGroupDependsOnlyOnItsSources) {
    std::string ninja;
    const std::string path = std::string(QUARRION_BINARY_DIR) + "/build.ninja";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "not a Ninja build";
    ASSERT_EQ(assetcheck::readAll(path, &ninja), "");
    struct Case {
        const char* output;
        std::vector<std::string> needs;
        std::vector<std::string> never;
    };
    const Case cases[] = {
        {"guge/kelm_enemy_5.csb",
         {"actors/kelm_enemy_5.json ", "movements/humanoid.json ", "design/actionfile.txt "},
         {"actors/kelm_enemy_6.json", "actors/kelm_hero_1.json", "design/level.txt", "icons.json"}},
        {"guge/kelm_effect_1.csb",
         {"art/effects.json ", "design/enemy.txt "},
         {"ui_effects.json", "actors/"}},
        {"guge/kelm_ui.csb", {"art/ui_effects.json "}, {"art/effects.json", "design/"}},
        {"imgs/juese_1.png",
         {"actors/kelm_hero_1.json ", "actors/kelm_hero_4.json ", "art/icons.json "},
         {"actors/kelm_enemy_", "design/level.txt"}},
        {"imgs/jineng_1.png", {"art/icons.json ", "design/skill.txt "}, {"design/weapon.txt", "actors/"}},
        {"imgs/zhuangbei_1.png", {"art/icons.json ", "design/weapon.txt "}, {"design/skill.txt", "actors/"}},
        {"imgs/changjing_1.png", {"art/backgrounds.json ", "design/level.txt "}, {"icons.json", "actors/"}},
        {"shader/gold.fsh", {"art/shader/gold.fsh "}, {"herored.fsh", "reset.fsh"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const std::string deps = dependenciesOf(ninja, c.output);
        ASSERT_FALSE(deps.empty()) << "no rule";
        for (const std::string& n : c.needs)
            EXPECT_NE(deps.find(n), std::string::npos) << "does not depend on " << n;
        for (const std::string& n : c.never)
            EXPECT_EQ(deps.find(n), std::string::npos) << "depends on " << n;
    }
}

}  // namespace
