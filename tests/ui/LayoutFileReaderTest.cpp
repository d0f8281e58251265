/*
 * Checks what LayoutFileReader makes of layout JSON: the node tree, the timeline and the warnings.
 * read is given a file name and a loader function that returns the text for a name, so a test can
 * take files from the data folder or make up the text on the spot; parse is given the text itself.
 * A LogCapture has to be in place before the reader runs for the test to see its warnings. Nodes
 * are then looked up by name with find, and a layout that could not be built comes back empty.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/LayoutFileReader.h"
#include "support/LogCapture.h"
#include "support/ReadFile.h"

namespace {

using engine::LayoutFileReader;
using engine::LayoutNodeData;
using engine::WidgetKind;
using testsupport::LogCapture;

const std::string kData = std::string(QUARRION_TEST_DATA_DIR) + "/";

// Resolves layout names like "ui/every_kind.csb" inside tests/data.
std::string loadFixture(const std::string& name) {
    return testsupport::readTextFile(kData + name);
}

// Depth-first search by name: the node itself, then the tree of its nested file, then its
// children. The first match wins when a name occurs twice. The pointer leads into the tree passed
// in and dies with it; null means no such node.
const LayoutNodeData* find(const LayoutNodeData& node, const std::string& name) {
    if (node.name == name)
        return &node;
    if (node.nestedRoot) {
        if (auto* found = find(*node.nestedRoot, name))
            return found;
    }
    for (const auto& child : node.children) {
        if (auto* found = find(child, name))
            return found;
    }
    return nullptr;
}

TEST(LayoutFileReader, ReadsEveryKindWithDefaultsAndNestedFiles) {
    LogCapture log;
    auto layout = LayoutFileReader::read("ui/every_kind.csb", loadFixture);
    ASSERT_TRUE(layout) << log.joined();
    EXPECT_TRUE(log.lines().empty()) << log.joined();
    EXPECT_EQ(layout->nodeCount, 16);  // 14 named below plus Node_list and ComboRoot

    struct Expect {
        const char* name;
        WidgetKind kind;
        int tag;
        float x, y;
        float anchorX;
        bool touch;
    };
    const Expect cases[] = {
        {"root", WidgetKind::Node, -1, 0, 0, 0.0f, false},
        {"Sprite_bg", WidgetKind::Sprite, -1, 640, 360, 0.5f, false},
        {"Panel_top", WidgetKind::Panel, 7, 0, 620, 0.0f, false},
        {"Text_jinbishuliang", WidgetKind::Text, -1, 200, 50, 0.5f, false},
        {"BitmapFontLabel_zhanli", WidgetKind::BitmapText, -1, 640, 50, 0.5f, false},
        {"Button_tianjia_1", WidgetKind::Button, 1, 300, 50, 0.5f, true},
        {"Image_yuan_1", WidgetKind::Image, -1, 100, 100, 0.25f, false},
        {"CheckBox_yinyue", WidgetKind::CheckBox, -1, 900, 300, 0.5f, true},
        {"HealthBar", WidgetKind::LoadingBar, -1, 640, 40, 0.5f, false},
        {"ScrollView_menu", WidgetKind::ScrollView, -1, 40, 100, 0.0f, true},
        {"Button_deep", WidgetKind::Button, 42, 150, 740, 0.5f, true},
        {"Progress_cd", WidgetKind::Progress, -1, 1000, 100, 0.5f, false},
        {"Combo", WidgetKind::Layout, -1, 900, 500, 0.0f, false},
        {"Label_combo", WidgetKind::BitmapText, 20, 100, 40, 0.5f, false},
    };
    for (const Expect& c : cases) {
        SCOPED_TRACE(c.name);
        const LayoutNodeData* node = find(layout->root, c.name);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->kind, c.kind);
        EXPECT_EQ(node->tag, c.tag);
        EXPECT_FLOAT_EQ(node->position.x, c.x);
        EXPECT_FLOAT_EQ(node->position.y, c.y);
        EXPECT_FLOAT_EQ(node->anchor.x, c.anchorX);
        EXPECT_EQ(node->touchEnabled, c.touch);
    }
    // Kind fields and their defaults.
    const auto* button = find(layout->root, "Button_tianjia_1");
    EXPECT_EQ(button->picturePressed, "ui/btn_down.png");
    EXPECT_EQ(button->text, "加");
    EXPECT_FLOAT_EQ(button->fontSize, 20.0f);
    EXPECT_TRUE(button->enabled);
    // No null checks on these look-ups: each name used here is also a row of cases, so the loop
    // has already asserted that it can be found.
    const auto* bar = find(layout->root, "HealthBar");
    EXPECT_FLOAT_EQ(bar->percent, 40.0f);
    EXPECT_EQ(bar->barDirection, engine::BarDirection::RightToLeft);
    const auto* scroll = find(layout->root, "ScrollView_menu");
    EXPECT_TRUE(scroll->clipping);  // on by default for scroll views
    EXPECT_TRUE(scroll->bounce);
    EXPECT_EQ(scroll->innerSize, (engine::Size{300, 800}));
    const auto* image = find(layout->root, "Image_yuan_1");
    EXPECT_EQ(image->opacity, 200);
    EXPECT_FLOAT_EQ(image->scale.x, 2.0f);
    EXPECT_FALSE(find(layout->root, "Progress_cd")->visible);
    EXPECT_FLOAT_EQ(find(layout->root, "Progress_cd")->percent, 25.0f);
    EXPECT_EQ(find(layout->root, "Panel_top")->backgroundColor, (engine::Color{0, 0, 0, 128}));

    // The timeline of the top file only; events sorted by frame.
    EXPECT_EQ(layout->timeline.duration, 30);
    ASSERT_EQ(layout->timeline.tracks.size(), 2u);
    EXPECT_EQ(layout->timeline.tracks[0].property, engine::TimelineProperty::Opacity);
    EXPECT_EQ(layout->timeline.tracks[0].keyframes[1].tween, engine::TweenType::QuadOut);
    ASSERT_EQ(layout->timeline.events.size(), 2u);
    EXPECT_EQ(layout->timeline.events[0].name, "half");
}

// Layout text with count children named n0, n1 and so on under an unnamed root. The root is a node
// as well, so count = 2 describes three nodes.
std::string nodesText(int count) {
    std::string text = R"({"format":"quarrion-layout","version":1,"root":{"kind":"node","children":[)";
    for (int i = 0; i < count; ++i)
        text += std::string(i ? "," : "") + R"({"kind":"node","name":"n)" + std::to_string(i) + "\"}";
    return text + "]}}";
}

// Malformed files give a warning naming the file; a fault inside a node skips that node only.
TEST(LayoutFileReader, MalformedCorpusSkipsWhatIsWrongWithALogLine) {
    struct Expect {
        const char* file;
        bool tree;         // a tree is still built
        const char* kept;  // a node that must survive, or ""
        const char* gone;  // a node that must be skipped, or ""
        const char* logText;
    };
    // A fault in the root itself (unknown kind, negative size, tag out of range) leaves no tree at
    // all, while an unknown kind or wrong type in a child costs only that child. In the
    // missing_nested.csb row "gone" is the name of a node that must be kept, not a sign that it
    // was skipped.
    const Expect cases[] = {
        {"empty.csb", false, "", "", "empty or unreadable"},
        {"truncated.csb", false, "", "", "not valid JSON"},
        {"wrong_format.csb", false, "", "", "quarrion-layout"},
        {"no_root.csb", false, "", "", "root: required"},
        {"unknown_root_kind.csb", false, "", "", "unknown kind \"hologram\""},
        {"unknown_child_kind.csb", true, "kept", "x", "root.children[0].kind: unknown kind"},
        {"wrong_type.csb", true, "kept", "bad", "root.children[0].position: expected [x, y]"},
        {"self_nesting.csb", true, "me", "", "a cycle"},
        {"missing_nested.csb", true, "gone", "", "cannot read \"ui/missing.csb\""},
        {"percent_out_of_range.csb", true, "", "bar", "percent: value 250"},
        {"negative_opacity.csb", true, "", "b", "opacity"},
        {"negative_duration.csb", true, "", "", "timeline.duration"},
        {"bad_tracks.csb", true, "", "", "unknown value \"wobble\""},
        {"negative_size.csb", false, "", "", "root.size"},
        {"deep_tree.csb", true, "d79", "leaf", "deeper than 64 levels"},
        {"deep_json.csb", false, "", "", "nested deeper than 200"},
        {"text_number.csb", true, "", "", "text: expected a string"},
        {"huge_integer.csb", false, "", "", "root.tag: value 3.4e+97 outside"},
    };
    std::size_t seen = 0;
    for (const Expect& c : cases) {
        SCOPED_TRACE(c.file);
        // A capture for each row, so a line logged for one file cannot satisfy the check of the
        // next.
        LogCapture log;
        const std::string name = std::string("ui/malformed/") + c.file;
        auto layout = LayoutFileReader::read(name, loadFixture);
        EXPECT_EQ(layout.has_value(), c.tree) << log.joined();
        EXPECT_TRUE(log.contains(name)) << log.joined();
        EXPECT_TRUE(log.contains(c.logText)) << log.joined();
        // Looked up only when there is a tree to search and a name to look for: *c.kept is the
        // first character, which is zero for "".
        if (layout && *c.kept) {
            EXPECT_NE(find(layout->root, c.kept), nullptr);
        }
        if (layout && *c.gone) {
            EXPECT_EQ(find(layout->root, c.gone), nullptr);
        }
        ++seen;
    }
    // Compares the number of rows with the number of files in the folder, so that a new malformed
    // file without a row here fails the test.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kData + "ui/malformed")) {
        if (entry.is_regular_file())
            ++files;
    }
    EXPECT_EQ(files, seen);

    // Bad tracks: both are dropped, the timeline itself stays.
    auto tracks = LayoutFileReader::read("ui/malformed/bad_tracks.csb", loadFixture);
    ASSERT_TRUE(tracks);
    EXPECT_EQ(tracks->timeline.duration, 10);
    EXPECT_TRUE(tracks->timeline.tracks.empty());
}

TEST(LayoutFileReader, NodeLimitStopsReadingWithOneLine) {
    LogCapture log;
    // The text holds 20005 children and a root, six nodes over the limit. The count must stop
    // exactly at the limit, and the single log line shows that the warning is not repeated for
    // each node left out. No loader is needed, as the text names no nested file.
    auto layout = LayoutFileReader::parse("big.csb", nodesText(LayoutFileReader::kMaxNodes + 5), nullptr);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->nodeCount, LayoutFileReader::kMaxNodes);
    EXPECT_EQ(log.lines().size(), 1u) << log.joined();
    EXPECT_TRUE(log.contains("more than 20000 nodes"));
}

TEST(LayoutFileReader, CyclesThroughSeveralFilesAreCut) {
    // a -> b -> a: the second visit of a is refused, everything else is built.
    auto loader = [](const std::string& name) -> std::string {
        // Makes each file point at the other: a.csb yields a root named a.csb with one child, "to
        // b.csb", whose file is b.csb, and b.csb yields the reverse.
        const std::string other = name == "a.csb" ? "b.csb" : "a.csb";
        return R"({"format":"quarrion-layout","version":1,"root":{"kind":"node","name":")" + name +
               R"(","children":[{"kind":"layout","name":"to )" + other + R"(","file":")" + other + "\"}]}}";
    };
    LogCapture log;
    auto layout = LayoutFileReader::read("a.csb", loader);
    ASSERT_TRUE(layout);
    // Root of a, its child, root of b, its child: that last child is kept, and only the file it
    // names is refused.
    EXPECT_EQ(layout->nodeCount, 4);
    EXPECT_TRUE(log.contains("b.csb: root.children[0].file: \"a.csb\" is already being read"))
        << log.joined();
}

}  // namespace
