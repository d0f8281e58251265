#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/LayoutData.h"

namespace engine {

// Turns layout files (docs/formats/layout.md) into validated data, nested layout files included.
//
// The files are untrusted: a fault in a node skips that node and its subtree, a fault in a timeline track
// drops the track, and a fault at the top level gives nullopt; each fault writes one warning naming the file
// and the place. Nesting of files is bounded and cycles are refused; sizes are bounded before anything is
// allocated for them.
class LayoutFileReader {
  public:
    // Returns the whole text of a named file, or "" when it cannot be read.
    using FileLoader = std::function<std::string(const std::string& name)>;

    static constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;
    static constexpr int kMaxJsonDepth = 200;
    static constexpr int kMaxTreeDepth = 64;
    static constexpr int kMaxNodes = 20000;
    static constexpr int kMaxNestedFiles = 8;
    static constexpr std::size_t kMaxNestedBytes = 32 * 1024 * 1024;  // all nested files' text together
    static constexpr std::size_t kMaxTracks = 4096;
    static constexpr std::size_t kMaxKeyframes = 10000;
    static constexpr std::size_t kMaxEvents = 10000;
    static constexpr std::size_t kMaxSheets = 64;
    static constexpr int kMaxDuration = 100000;

    // Reads `fileName` through `loader`, and nested layout files through it too.
    [[nodiscard]] static std::optional<LayoutFileData> read(const std::string& fileName,
                                                            const FileLoader& loader);
    // Parses `text` as the content of `fileName`; nested layout files are read through `loader`.
    [[nodiscard]] static std::optional<LayoutFileData> parse(const std::string& fileName,
                                                             std::string_view text, const FileLoader& loader);
};

}  // namespace engine
