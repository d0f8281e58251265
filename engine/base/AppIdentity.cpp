/*
 * Keeps one process-wide identity, merges non-empty fields into it, and builds environment
 * variable names from its prefix.
 */
#include "engine/base/AppIdentity.h"

#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {

namespace {
// Function-local, so it is already constructed when Log.cpp reads the environment during static
// initialisation.
AppIdentity& current() {
    static AppIdentity identity;
    return identity;
}
}  // namespace

void setAppIdentity(const AppIdentity& identity) {
    AppIdentity& now = current();
    if (!identity.name.empty())
        now.name = identity.name;
    if (!identity.title.empty())
        now.title = identity.title;
    if (!identity.envPrefix.empty())
        now.envPrefix = identity.envPrefix;
    readLogLevelFromEnvironment();
}

const AppIdentity& appIdentity() {
    return current();
}

const char* appEnvironment(const char* suffix) {
    const std::string variable = current().envPrefix + "_" + suffix;
    return std::getenv(variable.c_str());
}

}  // namespace engine
