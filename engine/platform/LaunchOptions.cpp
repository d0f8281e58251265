/*
 * Turns an argument list into options by running CommandLine against string streams, so its text
 * comes back to the caller as a string.
 */
#include "engine/platform/LaunchOptions.h"

#include <sstream>

#include "engine/base/AppIdentity.h"
#include "engine/platform/CommandLine.h"

namespace engine {

std::optional<LaunchOptions> LaunchOptions::parse(const std::vector<std::string>& arguments,
                                                  std::string& error, bool* help) {
    CommandLine line(appIdentity().name, appIdentity().title, "");
    std::ostringstream out;
    std::ostringstream err;
    const std::optional<int> status = line.parse(arguments, out, err);
    if (help)
        *help = status && *status == 0;
    // A status instead of options: 0 selects the help text, any other value the error text, with
    // trailing newlines dropped.
    if (status) {
        error = *status == 0 ? out.str() : err.str();
        while (!error.empty() && error.back() == '\n')
            error.pop_back();
        return std::nullopt;
    }
    return line.options();
}

}  // namespace engine
