#pragma once

#include <string>

namespace engine {

// Who the running program is, as the application tells the engine before anything else runs. The engine
// derives from it the names it would otherwise have to invent:
// - `name`: the folder under the data and config homes ($XDG_DATA_HOME/<name>/, $XDG_CONFIG_HOME/<name>/);
// - `title`: the window title;
// - `envPrefix`: the prefix of the engine's environment variables (<PREFIX>_LOG, <PREFIX>_GL).
struct AppIdentity {
    std::string name = "engine-app";
    std::string title = "Engine";
    std::string envPrefix = "ENGINE";
};

// Sets the identity (empty fields keep their current value) and re-reads the log level from
// <PREFIX>_LOG.
void setAppIdentity(const AppIdentity& identity);
[[nodiscard]] const AppIdentity& appIdentity();

// The value of <PREFIX>_<suffix> in the environment, or null.
[[nodiscard]] const char* appEnvironment(const char* suffix);

}  // namespace engine
