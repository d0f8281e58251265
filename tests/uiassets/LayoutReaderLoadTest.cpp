// Every generated layout file loads with the engine's layout reader without a single warning, keeps every
// timeline track, and gives the screens the widget kinds they look up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Classes/ResourceManifest.h"
#include "engine/base/Log.h"
#include "engine/ui/LayoutFileReader.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRes = QUARRION_RES_DIR;

// A file that cannot be opened gives an empty string, not an exception.
std::string readText(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Returns the first match, checking a node before its children, as a pointer into the caller's
// tree; it is valid only while that tree lives.
const engine::LayoutNodeData* find(const engine::LayoutNodeData& n, const std::string& name) {
    if (n.name == name) {
        return &n;
    }
    for (const auto& c : n.children) {
        if (const auto* f = find(c, name)) {
            return f;
        }
    }
    return nullptr;
}

TEST(LayoutReaderLoad, EveryGeneratedLayoutReadsCleanly) {
    std::vector<std::string> warnings;
    // Collects warnings and everything more severe, so reading cleanly means silence at those
    // levels.
    engine::setLogSink([&](engine::LogLevel level, const std::string& tag, const std::string& msg) {
        if (level >= engine::LogLevel::Warning) {
            warnings.push_back(tag + ": " + msg);
        }
    });
    // Hands the reader the raw bytes from the build's res/, without going through the engine's
    // file search.
    auto loader = [](const std::string& name) { return readText(kRes / name); };
    int layouts = 0;
    for (const auto& entry : ResourceManifest::entriesOfKind(ResourceManifest::Kind::Layout)) {
        const std::string name = entry.path;
        const fs::path file = kRes / name;
        SCOPED_TRACE(name);
        // Emptied for each layout so that a complaint is charged to the layout that caused it.
        warnings.clear();
        auto data = engine::LayoutFileReader::read(name, loader);
        ASSERT_TRUE(data.has_value());
        // front() is evaluated only when the check fails, that is, when there is at least one
        // warning.
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        nlohmann::json doc = nlohmann::json::parse(readText(file));
        // Counted from the JSON directly, so a track the reader dropped shows as a difference, for
        // example 5 in the file against 4 read. A layout without a timeline must give none.
        size_t tracks = doc.contains("timeline") ? doc["timeline"]["tracks"].size() : 0;
        EXPECT_EQ(data->timeline.tracks.size(), tracks);
        ++layouts;
    }
    engine::setLogSink({});
    // Without a minimum, an empty manifest would pass, since the loop would have nothing to check.
    EXPECT_GE(layouts, 23);
}

// A few lookups in the reader's own terms, one per widget kind the screens rely on.
TEST(LayoutReaderLoad, ReaderSeesTheWidgetKindsScreensLookUp) {
    struct Case {
        const char* file;
        const char* widget;
        engine::WidgetKind kind;
        // Compared exactly: -1 is what the reader must report for that widget, not a sign to skip
        // the check.
        int tag;
    };
    const Case cases[] = {
        {"MainMapScene.csb", "BitmapFontLabel_zhanli", engine::WidgetKind::BitmapText, -1},
        {"MainMapScene.csb", "Button_guanka_3", engine::WidgetKind::Button, 3},
        {"LoadingScene.csb", "LoadingBar_loding", engine::WidgetKind::LoadingBar, -1},
        {"PauseLayer.csb", "CheckBox_yinyue", engine::WidgetKind::CheckBox, -1},
        {"EquipLayer.csb", "Panel_wupin", engine::WidgetKind::Panel, -1},
        {"SkillUpgradeLayer.csb", "ScrollView_jineng", engine::WidgetKind::ScrollView, -1},
        {"GameUILayer.csb", "Image_1", engine::WidgetKind::Image, -1},
        {"GameUILayer.csb", "currHP", engine::WidgetKind::Text, -1},
        {"ComboLayer.csb", "BitmapFontLabel_combo", engine::WidgetKind::BitmapText, 20},
    };
    auto loader = [](const std::string& name) { return readText(kRes / name); };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.widget);
        auto data = engine::LayoutFileReader::read(c.file, loader);
        ASSERT_TRUE(data.has_value());
        const auto* w = find(data->root, c.widget);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->kind, c.kind);
        EXPECT_EQ(w->tag, c.tag);
    }
}

}  // namespace
