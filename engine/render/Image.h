#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Decoded pixels in memory: 8-bit RGBA, rows top to bottom, no padding.
// Pure data with no GL state, so it can be made on a worker thread.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
    bool premultiplied = false;

    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
    [[nodiscard]] std::uint32_t pixel(int x, int y) const;  // 0xRRGGBBAA; 0 outside
    // Multiplies r, g and b by alpha (once; a second call does nothing).
    void premultiplyAlpha();

    // Decodes a picture file (PNG, and whatever else SDL_image reads). Missing or undecodable file: a log
    // line naming it and nullopt. Thread-safe.
    [[nodiscard]] static std::optional<Image> decodeFile(const std::string& path);
    // Writes a PNG. Returns false with a log line on failure.
    bool savePng(const std::string& path) const;
};

}  // namespace engine
