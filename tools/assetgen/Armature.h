#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The armature description model (docs/formats/armature.md) as assetgen builds and writes it, and reads it
// back for previews. Units: points, degrees clockwise, frames.
namespace arm {

using Rgba = std::array<int, 4>;
constexpr Rgba kWhite{255, 255, 255, 255};

struct Display {
    std::string frame;
    double anchorX = 0.5, anchorY = 0.5;
    double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct Bone {
    std::string name, parent;
    double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    int z = 0;
    Rgba color = kWhite;
    std::vector<Display> displays;
    int display = 0;
};

// Offsets from the bone's rest pose.
struct Key {
    int frame = 0;
    double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    Rgba color = kWhite;
    std::optional<int> display;
    std::string tween = "linear";
};

struct Track {
    std::string bone;
    std::vector<Key> keys;                            // strictly increasing frames
    std::vector<std::pair<int, std::string>> events;  // (frame, name)
};

struct Movement {
    std::string name;
    double frameRate = 60;
    int duration = 1;
    bool loop = false;
    int blend = 0;
    std::vector<Track> tracks;
};

struct Armature {
    std::string name;
    std::vector<Bone> bones;
    std::vector<Movement> movements;

    [[nodiscard]] const Bone* bone(const std::string& n) const;
    [[nodiscard]] const Movement* movement(const std::string& n) const;
};

struct File {
    std::vector<std::string> sheets;
    std::vector<Armature> armatures;

    // The file text: JSON with numbers rounded to two decimals, same model -> same text.
    [[nodiscard]] std::string text() const;
    // Reads what text() writes (and any file of the format, without validation beyond types).
    static bool parse(const std::string& text, File* out, std::string* error);
};

// The pose of every bone at a playhead frame: world transform as (a, b, c, d, tx, ty) in points, y up,
// plus the display shown and the colour.
struct BonePose {
    double m[6] = {1, 0, 0, 1, 0, 0};
    int display = -1;
    Rgba color = kWhite;
};
std::vector<BonePose> pose(const Armature& a, const Movement* m, double frame);

}  // namespace arm
