#pragma once

#include <optional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

namespace engine {

// What a particle system emits, as read from a dictionary file with the keys of docs/formats/particles.md.
// Every field carries that file's default. Angles are degrees counter-clockwise from +x, times seconds,
// positions and sizes points, colours straight (not premultiplied) 0..1.
struct ParticleDescription {
    std::string texture;            // picture of one particle, with the description's folder in front
    int maxParticles = 100;         // 1..kMaxParticles
    float durationSeconds = -1.0f;  // < 0: emit until removed
    float emissionRate = 100.0f;    // particles per second; default maxParticles / life
    float life = 1.0f, lifeVariance = 0.0f;
    float angle = 90.0f, angleVariance = 0.0f;
    float speed = 0.0f, speedVariance = 0.0f;              // points per second
    Point gravity;                                         // points per second²
    float radialAccel = 0.0f, radialAccelVariance = 0.0f;  // away from the emitter, points per second²
    float tangentialAccel = 0.0f, tangentialAccelVariance = 0.0f;  // counter-clockwise, points per second²
    float startSize = 16.0f, startSizeVariance = 0.0f;
    float endSize = 16.0f, endSizeVariance = 0.0f;  // kSameSize keeps the start size
    ColorF startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
    ColorF endColor{1, 1, 1, 1}, endColorVariance{0, 0, 0, 0};
    Point positionVariance;
    std::string blendSource = "one";  // factor names of docs/formats/particles.md
    std::string blendDestination = "oneMinusSrcAlpha";

    static constexpr int kMaxParticles = 16384;
    static constexpr float kSameSize = -1.0f;

    // Reads the description from a parsed dictionary. `origin` names the file in log lines and gives the
    // folder the texture is relative to. A key of the wrong type or out of range logs and keeps its
    // default; a missing texture logs and gives nullopt.
    [[nodiscard]] static std::optional<ParticleDescription> fromMap(const ValueMap& map,
                                                                    const std::string& origin);
    // Reads a resource such as "imgs/kaipian_lizi_2.plist"; a missing or malformed file logs and gives
    // nullopt.
    [[nodiscard]] static std::optional<ParticleDescription> load(const std::string& name);
    // True for the blend factor names the format allows.
    [[nodiscard]] static bool isBlendFactorName(const std::string& name);
};

}  // namespace engine
