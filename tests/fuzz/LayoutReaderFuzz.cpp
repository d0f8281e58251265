// Feeds arbitrary bytes to the layout reader. The input is split at "\n--\n" into up to four files named
// "0.csb" .. "3.csb"; the first is the layout read, the others are what its nested layout nodes can load, so
// nesting, cycles and the limits across files are exercised too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/ui/LayoutFileReader.h"

namespace {

int countNodes(const engine::LayoutNodeData& node, int depth) {
    if (depth > engine::LayoutFileReader::kMaxTreeDepth + 2)
        __builtin_trap();
    int n = 1;
    if (node.nestedRoot)
        n += countNodes(*node.nestedRoot, depth + 1);
    for (const auto& child : node.children)
        n += countNodes(child, depth + 1);
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::setLogLevel(engine::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> files;
    while (files.size() < 3) {
        auto cut = text.find("\n--\n");
        if (cut == std::string_view::npos)
            break;
        files.emplace_back(text.substr(0, cut));
        text.remove_prefix(cut + 4);
    }
    files.emplace_back(text);
    auto loader = [&](const std::string& name) -> std::string {
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (name == std::to_string(i) + ".csb")
                return files[i];
        }
        return {};
    };
    auto layout = engine::LayoutFileReader::read("0.csb", loader);
    if (!layout)
        return 0;
    if (countNodes(layout->root, 0) > engine::LayoutFileReader::kMaxNodes)
        __builtin_trap();
    for (const auto& track : layout->timeline.tracks) {
        if (track.keyframes.empty())
            __builtin_trap();
    }
    return 0;
}
