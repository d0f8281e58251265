#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Easing curves of keyframe segments, named as in docs/formats/armature.md. Shared by armature movements
// and layout timelines.
enum class TweenType {
    Linear,
    Step,
    SineIn,
    SineOut,
    SineInOut,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    BackIn,
    BackOut,
    BackInOut,
    BounceOut,
    ElasticOut,
};

class Tween {
  public:
    // Eased fraction of a segment. `progress` is clamped to 0..1; every curve maps 0 to 0 and 1 to 1 (Step
    // gives 0 below 1). Back and elastic curves overshoot in between.
    [[nodiscard]] static float ease(TweenType type, float progress);

    // The curve of a file's tween name; nullopt for an unknown name.
    [[nodiscard]] static std::optional<TweenType> fromName(std::string_view name);
    [[nodiscard]] static const char* name(TweenType type);
};

}  // namespace engine
