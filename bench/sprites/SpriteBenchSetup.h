#pragma once

// The 2000-sprite workload shared by the engine's sprite benchmarks and the SFML comparison, so both draw
// the same pictures at the same places with the same motion. Header-only and free of engine types.

#include <cstdint>
#include <vector>

namespace benchsetup {

constexpr int kSpriteCount = 2000;
constexpr int kAtlasSize = 256;  // pixels, square
constexpr int kFrameSize = 32;   // 64 frames of 32x32 in the atlas
constexpr int kFramesPerRow = kAtlasSize / kFrameSize;
constexpr float kScreenWidth = 1280.0f, kScreenHeight = 720.0f;
constexpr float kStepSeconds = 1.0f / 60.0f;

// Straight-alpha RGBA, rows top to bottom: each frame a coloured disc with a darker rim.
inline std::vector<std::uint8_t> makeAtlas() {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kAtlasSize) * kAtlasSize * 4, 0);
    for (int f = 0; f < kFramesPerRow * kFramesPerRow; ++f) {
        int fx = (f % kFramesPerRow) * kFrameSize, fy = (f / kFramesPerRow) * kFrameSize;
        auto r = static_cast<std::uint8_t>(80 + (f * 37) % 176);
        auto g = static_cast<std::uint8_t>(80 + (f * 91) % 176);
        auto b = static_cast<std::uint8_t>(80 + (f * 53) % 176);
        for (int y = 0; y < kFrameSize; ++y) {
            for (int x = 0; x < kFrameSize; ++x) {
                float dx = x + 0.5f - kFrameSize / 2.0f, dy = y + 0.5f - kFrameSize / 2.0f;
                float d2 = dx * dx + dy * dy;
                if (d2 > 15.0f * 15.0f)
                    continue;
                bool rim = d2 > 12.0f * 12.0f;
                std::uint8_t* p = &rgba[((static_cast<std::size_t>(fy + y)) * kAtlasSize + fx + x) * 4];
                p[0] = rim ? r / 2 : r;
                p[1] = rim ? g / 2 : g;
                p[2] = rim ? b / 2 : b;
                p[3] = 255;
            }
        }
    }
    return rgba;
}

// One sprite: where it starts (centre, points, y up), which frame, how fast it turns, how it moves.
struct SpriteSpec {
    float x, y;
    int frame;
    float degreesPerSecond;  // rotation, positive clockwise
    float moveX, moveY;      // moves by this offset over one second, then back over the next
};

inline std::vector<SpriteSpec> makeSprites() {
    std::vector<SpriteSpec> specs;
    std::uint32_t state = 12345u;
    auto next = [&] {  // small LCG: the same numbers on every platform
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < kSpriteCount; ++i) {
        SpriteSpec s{};
        s.x = 20.0f + next() * (kScreenWidth - 40.0f);
        s.y = 20.0f + next() * (kScreenHeight - 40.0f);
        s.frame = static_cast<int>(next() * (kFramesPerRow * kFramesPerRow));
        s.degreesPerSecond = 90.0f + next() * 270.0f;
        s.moveX = (next() - 0.5f) * 80.0f;
        s.moveY = (next() - 0.5f) * 80.0f;
        specs.push_back(s);
    }
    return specs;
}

}  // namespace benchsetup
