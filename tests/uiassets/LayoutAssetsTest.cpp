// The generated layouts: each has the widgets its screen looks up (the list in res/ui/screens.txt), every
// picture it names is in the build's res/, generation is repeatable, and the generator refuses faulty
// sources.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kRes = QUARRION_RES_DIR;
// parent_path only trims the text of the path, so the folders are found even when the test data
// directory does not exist.
const fs::path kTestsDir = fs::path(QUARRION_TEST_DATA_DIR).parent_path();
const fs::path kRoot = kTestsDir.parent_path();
const fs::path kUiDir = kRoot / "res" / "ui";
const fs::path kUigen = fs::path(QUARRION_BINARY_DIR) / "tools" / "uigen" / "uigen";

// Reads in binary so that comparisons see the exact bytes. A file that cannot be opened gives an
// empty string rather than an exception, so a missing layout shows up later as text that does not
// parse.
std::string readText(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

struct Need {
    std::string name;  // "" for a root child found by tag
    std::string kind;  // JSON kind
    // -1 means that the list asks for no particular tag, and the tag is then not compared.
    int tag = -1;
};

struct Screen {
    bool timeline = false;
    std::vector<Need> needs;
};

// screens.txt, read independently of the generator.
std::map<std::string, Screen> readScreens() {
    // Turns the words of screens.txt into the kinds written in the layout JSON. A word outside
    // this table makes at() throw below, which fails the test instead of skipping the requirement.
    static const std::map<std::string, std::string> kKinds = {{"node", "node"},
                                                              {"panel", "panel"},
                                                              {"image", "image"},
                                                              {"button", "button"},
                                                              {"text", "text"},
                                                              {"bmtext", "bitmapText"},
                                                              {"checkbox", "checkBox"},
                                                              {"loadingbar", "loadingBar"},
                                                              {"scrollview", "scrollView"}};
    std::map<std::string, Screen> out;
    std::istringstream in(readText(kUiDir / "screens.txt"));
    std::string line, current;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream words(line);
        std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
        if (w.empty()) {
            continue;
        }
        // A line that starts in the first column opens a screen; lines indented with a space
        // belong to the screen opened last.
        if (line[0] != ' ') {
            current = w[0];
            // Indexing creates the entry, so a screen listed without any widgets is still loaded
            // and checked.
            out[current];
            continue;
        }
        if (w[0] == "timeline") {
            out[current].timeline = true;
            continue;
        }
        Need n;
        size_t i = 0;
        // With "child" the name stays empty and the tag identifies the widget. For example, "
        // Button_ok button tag=2" gives name Button_ok, kind button and tag 2.
        if (w[0] != "child") {
            n.name = w[0];
        }
        for (i = 1; i < w.size(); ++i) {
            if (w[i].rfind("tag=", 0) == 0) {
                n.tag = std::stoi(w[i].substr(4));
            } else {
                n.kind = kKinds.at(w[i]);
            }
        }
        out[current].needs.push_back(n);
    }
    return out;
}

// A named constant lets the loop over the root's children bind to a reference in both cases. With
// a temporary in its place the conditional would copy the children, and the pointer kept from the
// loop would dangle.
const json kNoChildren = json::array();

// Depth first, the node itself before its children, so the first match wins when a name occurs
// twice. The result points into the caller's document. A node without a name compares as "", which
// is why unnamed requirements are not looked up here.
const json* findByName(const json& node, const std::string& name) {
    if (node.value("name", "") == name) {
        return &node;
    }
    if (node.contains("children")) {
        for (const json& c : node["children"]) {
            if (const json* f = findByName(c, name)) {
                return f;
            }
        }
    }
    return nullptr;
}

void collectPictures(const json& node, std::set<std::string>& out) {
    for (const char* field : {"picture", "normal", "pressed", "disabled", "backgroundPicture", "background",
                              "backgroundSelected", "cross"}) {
        if (node.contains(field) && !node[field].get<std::string>().empty()) {
            out.insert(node[field].get<std::string>());
        }
    }
    if (node.contains("children")) {
        for (const json& c : node["children"]) {
            collectPictures(c, out);
        }
    }
}

TEST(LayoutAssets, EveryScreenFindsItsWidgetsWithTheirKindsAndTags) {
    auto screens = readScreens();
    // Guards against an unreadable or shrunken list, with which the loop below would pass without
    // checking much.
    ASSERT_GE(screens.size(), 23u);
    for (const auto& [file, screen] : screens) {
        SCOPED_TRACE(file);
        // With exceptions turned off, bad JSON comes back as a discarded value, so a missing file
        // (read as "") and a malformed one both end at the next check.
        json doc = json::parse(readText(kRes / file), nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << "missing or not JSON";
        EXPECT_EQ(doc.value("format", ""), "quarrion-layout");
        EXPECT_EQ(doc.value("version", 0), 1);
        const json& root = doc["root"];
        for (const Need& n : screen.needs) {
            const json* w = nullptr;
            // Only direct children of the root are searched by tag, and the first one carrying it
            // is taken.
            if (n.name.empty()) {
                for (const json& c : root.contains("children") ? root.at("children") : kNoChildren) {
                    if (c.value("tag", -1) == n.tag) {
                        w = &c;
                        break;
                    }
                }
            } else {
                w = findByName(root, n.name);
            }
            std::string label = n.name.empty() ? "root child with tag " + std::to_string(n.tag) : n.name;
            ASSERT_NE(w, nullptr) << label;
            EXPECT_EQ(w->value("kind", ""), n.kind) << label;
            if (n.tag >= 0) {
                EXPECT_EQ(w->value("tag", -1), n.tag) << label;
            }
        }
        if (screen.timeline) {
            ASSERT_TRUE(doc.contains("timeline"));
            EXPECT_GT(doc["timeline"].value("duration", 0), 0);
        }
        // Every track animates a node that exists, so no track is dropped when the screen plays it.
        if (doc.contains("timeline")) {
            for (const json& t : doc["timeline"]["tracks"]) {
                EXPECT_NE(findByName(root, t["node"].get<std::string>()), nullptr) << t["node"];
            }
        }
    }
}

TEST(LayoutAssets, EveryPictureAndFontALayoutNamesIsBuilt) {
    // Pictures drawn by the art tool (the portraits the hero records name) are checked like every other.
    int checked = 0;
    for (const auto& [file, screen] : readScreens()) {
        json doc = json::parse(readText(kRes / file), nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << file;
        std::set<std::string> pictures;
        collectPictures(doc["root"], pictures);
        // A std::function, since the lambda has to call itself by name. Fonts go into the same set
        // as pictures and get the same file check, but an empty font name is kept, and fails
        // because it resolves to the folder itself.
        std::function<void(const json&)> fonts = [&](const json& n) {
            for (const char* f : {"font", "titleFont"}) {
                if (n.contains(f)) {
                    pictures.insert(n[f].get<std::string>());
                }
            }
            for (const json& c : n.value("children", json::array())) {
                fonts(c);
            }
        };
        fonts(doc["root"]);
        for (const std::string& p : pictures) {
            EXPECT_TRUE(fs::is_regular_file(kRes / p)) << file << " names " << p;
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}

int run(const std::string& cmd) {
    return std::system(cmd.c_str());
}

TEST(LayoutAssets, RegeneratingGivesTheSameBytes) {
    // The process id keeps concurrent test runs out of each other's folders.
    fs::path scratch = fs::temp_directory_path() / ("quarrion_uigen_" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    std::string base = kUigen.string() + " --ui " + kUiDir.string() + " --res " + scratch.string();
    ASSERT_EQ(run(base + " --pictures > /dev/null"), 0);
    std::string layouts;
    for (const auto& e : fs::directory_iterator(kUiDir)) {
        if (e.path().extension() == ".ui") {
            layouts += ' ';
            layouts += e.path().string();
        }
    }
    ASSERT_EQ(run(base + " --layout" + layouts), 0);
    int compared = 0;
    // The walk follows the scratch folder, so files in the build's res/ that these two runs do not
    // write are left out of the comparison.
    for (const auto& e : fs::recursive_directory_iterator(scratch)) {
        if (e.is_regular_file()) {
            fs::path rel = fs::relative(e.path(), scratch);
            // Compared inside EXPECT_TRUE so that a mismatch does not print two whole binary
            // files.
            EXPECT_TRUE(readText(e.path()) == readText(kRes / rel)) << rel << " differs from the build's";
            ++compared;
        }
    }
    EXPECT_GT(compared, 150);
    fs::remove_all(scratch);
}

// Drawn from the sources, no two touchable widgets of a screen overlap and none is smaller than 44 points.
TEST(LayoutAssets, TouchableWidgetsNeitherOverlapNorAreTooSmall) {
    fs::path scratch = fs::temp_directory_path() / ("quarrion_uigen_preview_" + std::to_string(::getpid()));
    // The log sits beside the scratch folder, not in it, because the shell opens it before the
    // generator has had a chance to create the folder.
    fs::path log = scratch.string() + ".log";
    ASSERT_EQ(run(kUigen.string() + " --ui " + kUiDir.string() + " --res " + kRes.string() + " --preview " +
                  scratch.string() + " > " + log.string()),
              0);
    std::string said = readText(log);
    // The test measures nothing itself: a "note:" anywhere in the generator's standard output is
    // what fails it.
    EXPECT_EQ(said.find("note:"), std::string::npos) << said;
    // Shows that a preview was really drawn, so a quiet log is not just a run that did nothing.
    EXPECT_TRUE(fs::exists(scratch / "GameUILayer.png"));
    fs::remove_all(scratch);
    fs::remove(log);
}

TEST(LayoutAssets, GeneratorRefusesFaultySources) {
    const fs::path dir = kTestsDir / "uiassets" / "data" / "ui_faults";
    fs::path scratch = fs::temp_directory_path() / ("quarrion_uigen_faults_" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    struct Case {
        const char* source;
        const char* message;  // part of the generator's complaint; "" = must succeed
    };
    // Good.ui is the control: it shows that the command line and folders work, so a failure of the
    // others comes from their source. The expected text also ties each refusal to its own fault.
    const Case cases[] = {
        {"Good.ui", ""},
        {"Missing.ui", "no widget named Button_ok"},
        {"WrongKind.ui", "Button_ok is a image, the screen needs a button"},
        {"WrongTag.ui", "has tag 3, needs 2"},
        {"NoTimeline.ui", "plays its timeline, but the layout has none"},
        {"UnknownKey.ui", "UnknownKey.ui:2: button has no key 'titel'"},
        {"UnknownPicture.ui", "names picture ui/not_drawn.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        fs::path log = scratch.string() + ".log";
        int rc = run(kUigen.string() + " --ui " + dir.string() + " --res " + scratch.string() + " --layout " +
                     (dir / c.source).string() + " 2> " + log.string());
        std::string said = readText(log);
        // Swaps the three characters ".ui" for ".csb": Good.ui becomes Good.csb.
        std::string csb = std::string(c.source).substr(0, std::string(c.source).size() - 3) + ".csb";
        if (c.message[0] == '\0') {
            EXPECT_EQ(rc, 0) << said;
            EXPECT_TRUE(fs::exists(scratch / csb));
        } else {
            EXPECT_NE(rc, 0);
            EXPECT_NE(said.find(c.message), std::string::npos) << said;
            EXPECT_FALSE(fs::exists(scratch / csb)) << "a refused layout must not be written";
        }
        fs::remove(log);
    }
    fs::remove_all(scratch);
}

}  // namespace
