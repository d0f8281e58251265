/*
 * Registers the shell's options with CLI11 in the constructor, most of them bound straight to
 * fields of options_, and turns a parse into "go on" or an exit status. The application adds its
 * own options and checks between construction and parse(). In parse(), CLI11 fills the bound
 * variables first, --seed and --window are then carried over from their holding members, and the
 * registered checks run last, ending at the first one that gives a reason.
 */
#include "engine/platform/CommandLine.h"

#include <charconv>
#include <iostream>
#include <sstream>

namespace engine {

namespace {

// Reads "WIDTHxHEIGHT" (1..16384 each).
bool parseWindowSize(const std::string& text, int& width, int& height) {
    // The first 'x' splits the text: "1280x720" gives 1280 and 720. "1280x720x2" fails, because
    // from_chars stops at the second 'x', short of the end.
    const auto x = text.find('x');
    if (x == std::string::npos)
        return false;
    auto number = [](std::string_view digits, int& out) {
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
        return ec == std::errc() && ptr == digits.data() + digits.size() && !digits.empty();
    };
    const std::string_view all(text);
    // from_chars reads a minus sign into an int, so the lower bounds are what turn away "-5x10". A
    // number too big for int has already failed through ec. After a failure, width and height may
    // have been changed.
    return number(all.substr(0, x), width) && number(all.substr(x + 1), height) && width >= 1 &&
           height >= 1 && width <= 16384 && height <= 16384;
}

// A whole number >= 0 (digits only), checked before CLI11 converts it, so the message is ours.
CLI::Validator wholeNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // With an unsigned target from_chars stops at the sign of "-1", and a number beyond 64
            // bits sets ec. An empty result tells CLI11 that the text is valid.
            std::uint64_t value = 0;
            auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || ec != std::errc() || ptr != text.data() + text.size())
                return "wants a whole number >= 0, not '" + text + "'";
            return {};
        },
        "");
}

}  // namespace

CommandLine::CommandLine(const std::string& program, const std::string& description,
                         const std::string& version)
    : app_(description, program) {
    app_.set_version_flag("--version", program + " " + version, "Print the version and exit");
    app_.set_help_flag("-h,--help", "Print this help and exit");
    app_.get_formatter()->column_width(34);
    app_.get_formatter()->label("REQUIRED", "");

    LaunchOptions& o = options_;
    app_.add_flag("--headless", o.headless, "Run without a display (offscreen GL surface)");
    CLI::Option* noRender = app_.add_flag("--no-render", o.noRender, "Run the frame loop without drawing");
    app_.add_option("--frames", o.frames, "Stop after N frames (default: run until quit)")
        ->type_name("N")
        ->check(wholeNumber());
    seedOption_ =
        app_.add_option("--seed", seed_, "Starting value of the random numbers (default: a fresh one)")
            ->type_name("N")
            ->check(wholeNumber());
    app_.add_option("--data-dir", o.dataDir, "Folder for saves and settings (default: the XDG data folder)")
        ->type_name("DIR");
    app_.add_option("--script", o.scriptFile, "Play an automation script (docs/automation.md)")
        ->type_name("FILE");
    CLI::Option* screenshot =
        app_.add_option("--screenshot", o.screenshotFile, "Save the last frame drawn as a PNG")
            ->type_name("FILE");
    CLI::Option* mute = app_.add_flag("--mute", o.mute, "No sound");
    CLI::Option* audio = app_.add_flag("--audio", o.audio, "Open the sound device even when headless");
    app_.add_option("--window", window_, "Window size in pixels (default 1280x720)")
        ->type_name("WxH")
        ->check(CLI::Validator(
            [](std::string& text) {
                // w and h are thrown away: the validator just judges the text, and parse() reads
                // window_ again later.
                int w = 0;
                int h = 0;
                return parseWindowSize(text, w, h) ? std::string{}
                                                   : "wants WIDTHxHEIGHT in pixels, not '" + text + "'";
            },
            ""));
    app_.add_flag("--fullscreen", o.fullscreen, "Start in full screen (F11 or Alt+Enter toggles it)");
    conflict(mute, audio);
    conflict(noRender, screenshot);
}

void CommandLine::conflict(const CLI::Option* a, const CLI::Option* b) {
    // The option pointers are captured and their counts read when parse() runs the check, since
    // nothing has been counted at registration. The options must still exist by then.
    checks_.push_back([a, b]() -> std::string {
        if (a->count() > 0 && b->count() > 0)
            return a->get_name() + " cannot be used with " + b->get_name();
        return {};
    });
}

// The rule runs one way: `other` without `option` passes.
void CommandLine::needs(const CLI::Option* option, const CLI::Option* other) {
    checks_.push_back([option, other]() -> std::string {
        if (option->count() > 0 && other->count() == 0)
            return option->get_name() + " needs " + other->get_name();
        return {};
    });
}

void CommandLine::addCheck(std::function<std::string()> check) {
    checks_.push_back(std::move(check));
}

std::optional<int> CommandLine::parse(const std::vector<std::string>& arguments, std::ostream& out,
                                      std::ostream& err) {
    const std::string program = app_.get_name();
    // Returns the status so that a caller can print the reason and leave in one statement.
    const auto fail = [&](const std::string& message) {
        err << program << ": " << message << " (see " << program << " --help)" << std::endl;
        return 2;
    };
    // Unknown arguments are collected rather than thrown, so that they are named even when CLI11 would
    // complain about something else first.
    app_.allow_extras();
    // CLI11 takes a vector's arguments from its back, so {"--frames", "5"} has to be handed over
    // as {"5", "--frames"}.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app_.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help and --version by throwing as well; their exit code of success tells
        // them from real errors.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            // --help or --version
            if (dynamic_cast<const CLI::CallForVersion*>(&e))
                out << e.what() << std::endl;
            else
                out << app_.help();
            return 0;
        }
        if (!app_.remaining().empty())
            return fail("unknown option '" + app_.remaining().front() + "'");
        return fail(e.what());
    }
    if (!app_.remaining().empty())
        return fail("unknown option '" + app_.remaining().front() + "'");
    // The count, not the value, shows whether a seed was given, so "--seed 0" is passed on like
    // any other number.
    if (seedOption_->count() > 0)
        options_.seed = seed_;
    // A window_ that is not empty has passed the validator, so the result needs no test. Without
    // --window the sizes in options_ stay as they were.
    if (!window_.empty())
        parseWindowSize(window_, options_.windowWidth, options_.windowHeight);
    for (const auto& check : checks_) {
        const std::string reason = check();
        if (!reason.empty())
            return fail(reason);
    }
    return std::nullopt;
}

std::optional<int> CommandLine::parse(int argc, char** argv) {
    std::vector<std::string> arguments;
    // Starts at 1, since argv[0] is the program and not an argument.
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return parse(arguments, std::cout, std::cerr);
}

}  // namespace engine
