/*
 * Formats messages, writes them to stderr and passes them to an optional sink. One mutex guards
 * the level, the sink and the assertion record; it is not recursive, so no function here may call
 * another locking one while holding it. Assertions are recorded first and then take the ordinary
 * message path.
 */
#include "engine/base/Log.h"

#include "engine/base/AppIdentity.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace engine {

namespace {

LogLevel initialLevel() {
    const char* env = appEnvironment("LOG");
    if (env && std::strcmp(env, "debug") == 0)
        return LogLevel::Debug;
    if (env && std::strcmp(env, "warning") == 0)
        return LogLevel::Warning;
    if (env && std::strcmp(env, "error") == 0)
        return LogLevel::Error;
    // An unset variable and any other text, such as "info" or "DEBUG", end up here.
    return LogLevel::Info;
}

std::mutex g_mutex;
LogLevel g_level = initialLevel();
LogSink g_sink;
long g_assertions = 0;
std::string g_lastAssertion;

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void setLogLevel(LogLevel level) {
    std::lock_guard lock(g_mutex);
    g_level = level;
}

void readLogLevelFromEnvironment() {
    setLogLevel(initialLevel());
}

LogLevel logLevel() {
    std::lock_guard lock(g_mutex);
    return g_level;
}

void logMessage(LogLevel level, const char* tag, const char* format, ...) {
    char buffer[2048];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 2047 characters plus the terminator.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);

    LogSink sink;
    {
        std::lock_guard lock(g_mutex);
        // The sink is copied under the lock and called after it is released, so a sink may itself
        // log or replace the sink without deadlocking.
        sink = g_sink;
        // The level filters stderr only; the sink also receives messages below it.
        if (level >= g_level)
            std::fprintf(stderr, "[%s] %s: %s\n", levelName(level), tag ? tag : "", buffer);
    }
    if (sink)
        sink(level, tag ? tag : "", buffer);
}

void logAssert(const char* message) {
    {
        // This scope must close before logMessage, which takes the same mutex.
        std::lock_guard lock(g_mutex);
        ++g_assertions;
        g_lastAssertion = message ? message : "";
    }
    logMessage(LogLevel::Error, "assert", "%s", message ? message : "");
}

long assertionCount() {
    std::lock_guard lock(g_mutex);
    return g_assertions;
}

std::string lastAssertion() {
    std::lock_guard lock(g_mutex);
    return g_lastAssertion;
}

void setLogSink(LogSink sink) {
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

}  // namespace engine
