#pragma once

#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace toolcli {

// Adds --version, which prints "<tool> <project version>" and ends the tool with status 0.
inline void addVersion(CLI::App& app) {
    app.set_version_flag("--version", app.get_name() + " " + QUARRION_VERSION, "Print the version and exit");
}

// Checks that a value names an existing folder or file; shown in --help by the option's own type name alone.
inline CLI::Validator existingFolder() {
    CLI::Validator check = CLI::ExistingDirectory;
    check.description("");
    return check;
}
inline CLI::Validator existingFile() {
    CLI::Validator check = CLI::ExistingFile;
    check.description("");
    return check;
}

// Parses the command line into `app`'s options. Returns the status the tool ends with at once: 0 after
// --help or --version (printed to standard output), 2 after one line on standard error naming what is
// wrong (an unknown option, a missing or bad value). Returns nothing when the tool should go on.
inline std::optional<int> parse(CLI::App& app, int argc, char** argv) {
    const auto fail = [&](const std::string& message) {
        std::fprintf(stderr, "%s: %s (see %s --help)\n", app.get_name().c_str(), message.c_str(),
                     app.get_name().c_str());
        return 2;
    };
    // Unknown arguments are collected rather than thrown, so that they are reported before a missing option
    // (which CLI11 would check first).
    app.allow_extras();
    const auto unexpected = [&]() -> std::optional<int> {
        const std::vector<std::string> extra = app.remaining();
        if (extra.empty())
            return std::nullopt;
        std::string list;
        for (const std::string& arg : extra)
            list += (list.empty() ? "" : " ") + arg;
        return fail(std::string(extra.size() == 1 ? "unknown argument " : "unknown arguments ") + list);
    };
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            // --help or --version: CLI11 prints them.
            return app.exit(e);
        }
        if (const auto status = unexpected())
            return status;
        return fail(e.what());
    }
    return unexpected();
}

}  // namespace toolcli
