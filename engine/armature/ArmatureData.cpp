/*
 * Computes bone poses from plain keyframe data. samplePose() finds the bone's track, sample()
 * eases between the two keyframes around the playhead, and combinedWith() lays the result over the
 * rest pose; mixedWith() serves both that easing and the blend between movements. Nothing here
 * changes stored data, so armatures can share one definition.
 */
#include "engine/armature/ArmatureData.h"

#include <algorithm>

namespace engine {

namespace {

float mix(float a, float b, float t) {
    return a + (b - a) * t;
}

ColorF mixColor(const ColorF& a, const ColorF& b, float t) {
    return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)};
}

}  // namespace

// With a rest x of 5 and scale of 2, an offset of 3 and 0.5 gives x 8 and scale 1. A default
// offset leaves position, angles and scales unchanged.
BonePose BonePose::combinedWith(const BonePose& offset) const {
    BonePose out = *this;
    out.x += offset.x;
    out.y += offset.y;
    out.rotation += offset.rotation;
    out.scaleX *= offset.scaleX;
    out.scaleY *= offset.scaleY;
    out.skewX += offset.skewX;
    out.skewY += offset.skewY;
    out.color = {color.r * offset.color.r, color.g * offset.color.g, color.b * offset.color.b,
                 color.a * offset.color.a};
    return out;
}

BonePose BonePose::mixedWith(const BonePose& to, float t) const {
    BonePose out;
    out.x = mix(x, to.x, t);
    out.y = mix(y, to.y, t);
    // Angles mix as plain numbers, not by the shorter way round: 350 to 10 passes 180 at t 0.5.
    // This also lets keyframes describe full turns.
    out.rotation = mix(rotation, to.rotation, t);
    out.scaleX = mix(scaleX, to.scaleX, t);
    out.scaleY = mix(scaleY, to.scaleY, t);
    out.skewX = mix(skewX, to.skewX, t);
    out.skewY = mix(skewY, to.skewY, t);
    out.color = mixColor(color, to.color, t);
    out.display = t > 0.0f ? to.display : display;
    out.z = t > 0.0f ? to.z : z;
    return out;
}

KeyframeData BoneTrackData::sample(float frame) const {
    if (keyframes.empty())
        return {};
    // First keyframe strictly after `frame`.
    auto after =
        std::upper_bound(keyframes.begin(), keyframes.end(), frame,
                         [](float f, const KeyframeData& k) { return f < static_cast<float>(k.frame); });
    if (after == keyframes.begin())
        return keyframes.front();
    if (after == keyframes.end())
        return keyframes.back();
    // The two returns above make both neighbours exist. With keyframes at 0, 10 and 20, frame 10
    // starts the segment 10 to 20 at t 0, and frame 15 gives 0.5 before easing. Strictly
    // increasing frames keep span above zero.
    const KeyframeData& from = *(after - 1);
    const KeyframeData& to = *after;
    const float span = static_cast<float>(to.frame - from.frame);
    const float t = Tween::ease(from.tween, (frame - static_cast<float>(from.frame)) / span);
    KeyframeData out = from;
    out.offset = from.offset.mixedWith(to.offset, t);
    // Display and z switch only at keyframes, not part-way through a segment.
    out.display = from.display;
    out.z = from.z;
    return out;
}

BonePose MovementData::samplePose(int bone, const BonePose& rest, float frame) const {
    if (bone < 0 || static_cast<std::size_t>(bone) >= trackOfBone.size())
        return rest;
    // Bones that the movement doesn't animate have -1 here and stay in their rest pose.
    const int track = trackOfBone[static_cast<std::size_t>(bone)];
    if (track < 0)
        return rest;
    const BoneTrackData& data = tracks[static_cast<std::size_t>(track)];
    if (data.keyframes.empty())
        return rest;
    KeyframeData key = data.sample(frame);
    BonePose pose = rest.combinedWith(key.offset);
    // An explicit -1 counts as a value and hides the bone's display; only an unset one falls back
    // to the rest pose.
    pose.display = key.display.value_or(rest.display);
    pose.z = key.z.value_or(rest.z);
    return pose;
}

// The file reader also calls this while the list is still growing, to find duplicates and to
// require parents first.
int ArmatureData::boneIndex(std::string_view boneName) const {
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == boneName)
            return static_cast<int>(i);
    }
    return -1;
}

int ArmatureData::movementIndex(std::string_view movementName) const {
    for (std::size_t i = 0; i < movements.size(); ++i) {
        if (movements[i].name == movementName)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
