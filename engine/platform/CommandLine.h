#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/LaunchOptions.h"

namespace engine {

// The command line of a program built on the engine, read with CLI11: the shell's options (LaunchOptions,
// added by the constructor) and whatever the application adds to app() — its modes and their options.
// Options take their value as "--opt value" or "--opt=value"; --help lists every option with one line
// of description, --version prints the program's name and version.
//
// parse() ends the program early with a status: 0 after --help or --version (printed on `out`); 2 after
// one line on `err`, "PROGRAM: reason (see PROGRAM --help)", for an unknown option, a missing or bad
// value, or options that do not go together (the shell's own: --mute with --audio, --no-render with
// --screenshot; the application adds its own with conflict() and needs()).
class CommandLine {
  public:
    CommandLine(const std::string& program, const std::string& description, const std::string& version);
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // Where the application adds its options (CLI::App::add_flag, add_option, ...).
    [[nodiscard]] CLI::App& app() { return app_; }
    // The shell's options as parsed.
    [[nodiscard]] const LaunchOptions& options() const { return options_; }

    // `a` and `b` cannot be given together: "A cannot be used with B".
    void conflict(const CLI::Option* a, const CLI::Option* b);
    // `option` needs `other`: "OPTION needs OTHER".
    void needs(const CLI::Option* option, const CLI::Option* other);
    // A check of its own after parsing: returns the reason the command line is wrong, or "" when fine.
    void addCheck(std::function<std::string()> check);

    // Returns nothing when the program should go on, else the exit status (see above).
    [[nodiscard]] std::optional<int> parse(const std::vector<std::string>& arguments, std::ostream& out,
                                           std::ostream& err);
    [[nodiscard]] std::optional<int> parse(int argc, char** argv);

    // The --help text.
    [[nodiscard]] std::string help() const { return app_.help(); }

  private:
    CLI::App app_;
    LaunchOptions options_;
    std::string window_;
    std::uint64_t seed_ = 0;
    CLI::Option* seedOption_ = nullptr;
    std::vector<std::function<std::string()>> checks_;
};

}  // namespace engine
