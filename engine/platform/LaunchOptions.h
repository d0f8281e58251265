#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What the command line asked for. Unknown options and bad values are reported by parse().
struct LaunchOptions {
    bool headless = false;              // --headless: SDL's offscreen video driver (EGL), no display needed
    bool noRender = false;              // --no-render: run the frame loop without drawing
    int frames = -1;                    // --frames N: stop after N frames; < 0 runs until quit
    std::optional<std::uint64_t> seed;  // --seed N: starting value of engine::Random
    std::string dataDir;                // --data-dir DIR: the writable path (empty: the platform default)
    std::string scriptFile;             // --script FILE: automation script
    std::string screenshotFile;         // --screenshot FILE: PNG of the last frame drawn
    bool mute = false;                  // --mute: no sound
    bool audio = false;                 // --audio: open the audio device even when headless
    int windowWidth = 1280;             // --window WxH: initial window size, pixels
    int windowHeight = 720;

    // Parses argv[1..]. On an error returns nullopt and sets `error` to a one-line reason naming the option.
    // "--help" is an error whose reason is the usage text.
    [[nodiscard]] static std::optional<LaunchOptions> parse(const std::vector<std::string>& arguments,
                                                            std::string& error);
    [[nodiscard]] static std::optional<LaunchOptions> parse(int argc, char** argv, std::string& error);
    [[nodiscard]] static const char* usage();
};

}  // namespace engine
