#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/armature/Tween.h"
#include "engine/base/Geometry.h"

namespace engine {

// Validated content of an armature description file (docs/formats/armature.md). Plain values, no engine
// objects: the reader fills them, the registry keeps them, armatures read them. Every index stored here has
// been checked against its list by the reader.

// Pose of one bone: a transform in its parent bone's space plus what it shows.
struct BonePose {
    float x = 0.0f;         // points
    float y = 0.0f;         // points
    float rotation = 0.0f;  // degrees, clockwise
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float skewX = 0.0f;  // degrees, clockwise
    float skewY = 0.0f;  // degrees, clockwise
    ColorF color;        // multiplied into the skin
    int display = 0;     // index into the bone's displays, -1 for none
    int z = 0;           // local z-order among sibling bones

    // This pose with `offset` applied the way keyframes apply to the rest pose: positions and angles add,
    // scales and colours multiply; display and z stay this pose's.
    [[nodiscard]] BonePose combinedWith(const BonePose& offset) const;
    // Linear mix towards `to` by `t` (0..1) for the numeric fields; display and z switch to `to`'s at t > 0.
    [[nodiscard]] BonePose mixedWith(const BonePose& to, float t) const;
};

struct DisplayData {
    std::string frame;  // sprite-frame name
    Point offset;       // points, in the bone's space
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    Point anchor{0.5f, 0.5f};
};

struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone, or -1 for a root bone
    BonePose rest;    // rest transform, colour, display index and z
    std::vector<DisplayData> displays;
};

// One keyframe of a bone track. `offset` holds the keyframe's values as an offset from the rest pose; display
// and z are absolute (std::nullopt: the rest pose's).
struct KeyframeData {
    int frame = 0;
    BonePose offset;
    std::optional<int> display;
    std::optional<int> z;
    TweenType tween = TweenType::Linear;
};

struct FrameEventData {
    int frame = 0;
    std::string name;
};

struct BoneTrackData {
    int bone = 0;                         // index into ArmatureData::bones
    std::vector<KeyframeData> keyframes;  // strictly increasing frames
    std::vector<FrameEventData> events;

    // The track's interpolated keyframe at playhead frame `frame` (fractional): numeric values eased between
    // the surrounding keyframes, display and z of the last keyframe at or before `frame`. Before the first
    // keyframe the first holds, after the last the last holds. Requires at least one keyframe.
    [[nodiscard]] KeyframeData sample(float frame) const;
};

// A frame event placed in a movement's timeline, in raising order (frame, then bone order, then listing).
struct TimedEvent {
    int frame = 0;
    int bone = 0;
    std::string name;
};

struct MovementData {
    std::string name;
    float frameRate = 60.0f;  // frames per second, 1..240
    int duration = 1;         // frames, >= 1
    bool loop = false;
    int blendFrames = 0;                // frames of this movement's rate
    std::vector<BoneTrackData> tracks;  // at most one per bone
    std::vector<int> trackOfBone;       // bone index -> index into tracks, or -1
    std::vector<TimedEvent> events;     // all frame events of all tracks, sorted for raising

    // Pose of bone `bone` (whose rest pose is `rest`) at playhead frame `frame`.
    [[nodiscard]] BonePose samplePose(int bone, const BonePose& rest, float frame) const;
};

struct ArmatureData {
    std::string name;
    std::vector<BoneData> bones;  // parents before children
    std::vector<MovementData> movements;

    [[nodiscard]] int boneIndex(std::string_view boneName) const;  // -1 when absent
    [[nodiscard]] int movementIndex(std::string_view movementName) const;
};

struct ArmatureFileData {
    std::string fileName;
    std::vector<std::string> sheets;  // sprite-sheet plists, relative to the resource root
    std::vector<ArmatureData> armatures;
};

}  // namespace engine
