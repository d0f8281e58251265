#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

namespace engine {

// What a sprite sheet's dictionary file (docs/formats/spritesheet.md) says, before its picture is loaded.
struct SpriteSheetDescription {
    struct Frame {
        std::string name;
        Rect rect;      // in the picture, pixels
        Point offset;   // of the trimmed centre from the original centre
        Size original;  // size before trimming
    };
    std::string picture;  // the picture's name with the sheet's folder in front
    std::vector<Frame> frames;

    // The picture and frames of the parsed dictionary file `root` of the sheet `plistFile`; nothing (with
    // a log line naming the file) when the 'texture' or 'frames' entry is missing or of the wrong kind.
    [[nodiscard]] static std::optional<SpriteSheetDescription> read(const ValueMap& root,
                                                                    const std::string& plistFile);
};

}  // namespace engine
