#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What the command line asked of the shell (engine/platform/CommandLine.h reads it).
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
    bool fullscreen = false;  // --fullscreen: start in full screen (not headless)

    // The shell's options alone (programs without options of their own, tests). On an error returns
    // nullopt and sets `error` to the one-line message; for --help, `error` is the help text and `help`
    // is set.
    [[nodiscard]] static std::optional<LaunchOptions> parse(const std::vector<std::string>& arguments,
                                                            std::string& error, bool* help = nullptr);
};

}  // namespace engine
