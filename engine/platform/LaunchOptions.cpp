#include "engine/platform/LaunchOptions.h"

#include <charconv>
#include <cstdio>

namespace engine {

namespace {

template <typename T>
bool parseNumber(const std::string& text, T& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

const char* LaunchOptions::usage() {
    return "options: --headless  --no-render  --frames N  --seed N  --data-dir DIR  --script FILE\n"
           "         --screenshot FILE  --mute  --audio  --window WxH";
}

std::optional<LaunchOptions> LaunchOptions::parse(int argc, char** argv, std::string& error) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return parse(arguments, error);
}

std::optional<LaunchOptions> LaunchOptions::parse(const std::vector<std::string>& arguments,
                                                  std::string& error) {
    LaunchOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = arguments[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--no-render") {
            options.noRender = true;
        } else if (arg == "--mute") {
            options.mute = true;
        } else if (arg == "--audio") {
            options.audio = true;
        } else if (arg == "--frames") {
            if (!value(text))
                return std::nullopt;
            if (!parseNumber(text, options.frames) || options.frames < 0) {
                error = "--frames wants a whole number >= 0, not '" + text + "'";
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            if (!value(text))
                return std::nullopt;
            std::uint64_t seed = 0;
            if (!parseNumber(text, seed)) {
                error = "--seed wants a whole number >= 0, not '" + text + "'";
                return std::nullopt;
            }
            options.seed = seed;
        } else if (arg == "--data-dir") {
            if (!value(options.dataDir))
                return std::nullopt;
        } else if (arg == "--script") {
            if (!value(options.scriptFile))
                return std::nullopt;
        } else if (arg == "--screenshot") {
            if (!value(options.screenshotFile))
                return std::nullopt;
        } else if (arg == "--window") {
            if (!value(text))
                return std::nullopt;
            auto x = text.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !parseNumber(text.substr(0, x), w) ||
                !parseNumber(text.substr(x + 1), h) || w < 1 || h < 1 || w > 16384 || h > 16384) {
                error = "--window wants WIDTHxHEIGHT in pixels, not '" + text + "'";
                return std::nullopt;
            }
            options.windowWidth = w;
            options.windowHeight = h;
        } else if (arg == "--help" || arg == "-h") {
            error = usage();
            return std::nullopt;
        } else {
            error = "unknown option '" + arg + "'\n" + usage();
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace engine
