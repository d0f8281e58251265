#pragma once

#include <optional>
#include <string_view>

#include "engine/armature/ArmatureData.h"

namespace engine {

// Turns the text of an armature description file (docs/formats/armature.md) into validated data.
//
// The text is untrusted: every fault gives one warning naming the file and the place. A faulty movement is
// dropped, a faulty armature (bad bone, bad display, duplicate name) is dropped, and a file without any
// valid armature gives nullopt. Sizes are bounded before anything is allocated for them.
class ArmatureFileReader {
  public:
    static constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;
    static constexpr int kMaxJsonDepth = 32;
    static constexpr std::size_t kMaxArmatures = 64;
    static constexpr std::size_t kMaxBones = 512;
    static constexpr std::size_t kMaxDisplays = 256;
    static constexpr std::size_t kMaxMovements = 1024;
    static constexpr std::size_t kMaxKeyframes = 10000;
    static constexpr std::size_t kMaxEvents = 10000;
    static constexpr std::size_t kMaxSheets = 64;
    static constexpr int kMaxDuration = 100000;  // frames

    // `fileName` is the name the file was registered by; it names the file in log lines and is the base of
    // the default sheet names.
    [[nodiscard]] static std::optional<ArmatureFileData> parse(std::string_view fileName,
                                                               std::string_view text);
};

}  // namespace engine
