// BM_LayoutLoad: a layout file of 200 widgets (buttons with titles, images, texts, panels, loading bars,
// check boxes, a scroll view with content) read, validated and built into a node tree, then released.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "BenchContext.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/platform/Window.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/LayoutFileReader.h"
#include "engine/ui/LayoutReader.h"

namespace {

using namespace engine;
using Json = nlohmann::json;

// Builds the JSON tree from the leaves up, because push_back copies a child list into its parent
// and later additions to the list would be lost. The number made runs on through panels and list
// items: it keeps the numbered widget names unique and tells the list loop how many widgets are
// left to add.
std::string layoutOf200Widgets() {
    Json panels = Json::array();
    int made = 0;
    for (int p = 0; p < 10; ++p) {
        Json children = Json::array();
        // 18 children are three rounds of the six cases, so each panel holds three of each kind.
        // As 18 is a multiple of 6, made % 6 equals i % 6 in every panel; number 1 is therefore an
        // image, the Image_1 that the timeline track names.
        for (int i = 0; i < 18; ++i, ++made) {
            const std::string n = std::to_string(made);
            // Six columns 60 apart and three rows 40 apart: i = 17 is column 5, row 2, so (320,
            // 100), inside the 400 by 200 panel. Two bare numbers in braces become a JSON array; a
            // list of pairs that start with a string becomes an object.
            const Json position = {20 + (i % 6) * 60, 20 + (i / 6) * 40};
            switch (i % 6) {
                case 0:
                    children.push_back({{"kind", "button"},
                                        {"name", "Button_" + n},
                                        {"tag", made},
                                        {"position", position},
                                        {"normal", "bench_a.png"},
                                        {"pressed", "bench_b.png"},
                                        {"title", "按钮"}});
                    break;
                case 1:
                    children.push_back({{"kind", "image"},
                                        {"name", "Image_" + n},
                                        {"position", position},
                                        {"picture", "bench_a.png"},
                                        {"rotation", 10},
                                        {"scale", {1.5, 1.5}}});
                    break;
                case 2:
                    children.push_back({{"kind", "text"},
                                        {"name", "Text_" + n},
                                        {"position", position},
                                        {"text", "12345"},
                                        {"fontSize", 22},
                                        {"color", {255, 200, 0}}});
                    break;
                case 3:
                    children.push_back({{"kind", "loadingBar"},
                                        {"name", "Bar_" + n},
                                        {"position", position},
                                        {"picture", "bench_b.png"},
                                        {"percent", 60}});
                    break;
                case 4:
                    children.push_back({{"kind", "checkBox"},
                                        {"name", "Check_" + n},
                                        {"position", position},
                                        {"background", "bench_a.png"},
                                        {"cross", "bench_b.png"}});
                    break;
                // Reached for remainder 5 only: a plain node with no picture or text.
                default:
                    children.push_back({{"kind", "node"}, {"name", "Node_" + n}, {"position", position}});
                    break;
            }
        }
        // Panels start 120 apart but are 400 wide, so they overlap. That does not matter here, as
        // nothing is drawn.
        panels.push_back({{"kind", "panel"},
                          {"name", "Panel_" + std::to_string(p)},
                          {"position", {p * 120, 0}},
                          {"size", {400, 200}},
                          {"backgroundColor", {0, 0, 0, 100}},
                          {"children", children}});
    }
    Json listItems = Json::array();
    // Enters with made at 180 and stops at 188, which gives 8 items. The separate i restarts at 0
    // for names and heights: Item_7 lies at y = 40 + 7 * 60 = 460, within the inner height of 900.
    for (int i = 0; made < 188; ++i, ++made) {
        listItems.push_back({{"kind", "button"},
                             {"name", "Item_" + std::to_string(i)},
                             {"position", {100, 40 + i * 60}},
                             {"normal", "bench_a.png"}});
    }
    panels.push_back({{"kind", "scrollView"},
                      {"name", "ScrollView_list"},
                      {"size", {200, 300}},
                      {"innerSize", {200, 900}},
                      {"children", listItems}});
    // 1 root + 10 panels + 180 widgets + 1 scroll view + 8 items = 200 nodes.
    Json file = {{"format", "quarrion-layout"},
                 {"version", 1},
                 {"root", {{"kind", "node"}, {"name", "root"}, {"size", {1280, 720}}, {"children", panels}}},
                 {"timeline",
                  {{"duration", 60},
                   {"tracks",
                    {{{"node", "Image_1"},
                      {"property", "opacity"},
                      {"keyframes", {{{"frame", 0}, {"value", 0}}, {{"frame", 60}, {"value", 255}}}}}}}}}};
    // Without an indent argument dump() writes compact text on one line. It throws on strings that
    // are not valid UTF-8, so this source file must stay UTF-8 for the button title.
    return file.dump();
}

// Only parsing, building and releasing are timed; the texture, the sprite frames and the text are
// made before the loop. The library may call this function several times with different iteration
// counts, so each call sets up and clears its own frames.
void BM_LayoutLoad(benchmark::State& state) {
    setLogLevel(LogLevel::Error);
    Window* window = benchGlContext();
    if (!window) {
        // SkipWithError only marks the run as failed and does not leave the function, hence the
        // return.
        state.SkipWithError("no headless GL context");
        return;
    }
    Image image;
    image.width = 40;
    image.height = 30;
    // Four bytes per pixel, 4800 in all, each 255: an opaque white picture.
    image.rgba.assign(40 * 30 * 4, 255);
    Texture* texture = Texture::create(image, "bench_layout");
    // The two frames are the left and right halves of the 40 by 30 texture. Their names must match
    // the picture names written by layoutOf200Widgets.
    SpriteFrameCache::instance().add("bench_a.png",
                                     SpriteFrame::create(texture, Rect(0, 0, 20, 30), {}, {20, 30}));
    SpriteFrameCache::instance().add("bench_b.png",
                                     SpriteFrame::create(texture, Rect(20, 0, 20, 30), {}, {20, 30}));
    const std::string text = layoutOf200Widgets();
    int nodes = 0;
    for (auto _ : state) {
        // A null result is carried through as a null root and a node count of 0, so a failed parse
        // shows in the nodes counter instead of crashing.
        auto data = LayoutFileReader::parse("bench.csb", text, nullptr);
        Node* root = data ? LayoutReader::buildNode(*data) : nullptr;
        benchmark::DoNotOptimize(root);
        nodes = data ? data->nodeCount : 0;
        // Draining inside the loop makes the release part of the measured time and keeps trees
        // from piling up over the iterations.
        ReleasePool::instance().drain();
    }
    state.counters["nodes"] = nodes;
    state.counters["bytes"] = static_cast<double>(text.size());
    // The cache is shared by the whole process, so the bench pictures are taken out before another
    // benchmark runs.
    SpriteFrameCache::instance().clear();
    ReleasePool::instance().drain();
}
BENCHMARK(BM_LayoutLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
