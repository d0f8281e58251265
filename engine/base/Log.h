#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// printf-style log under a tag, written to stderr as "[level] tag: message".
void logMessage(LogLevel level, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

#define ENGINE_LOG_DEBUG(tag, ...) ::engine::logMessage(::engine::LogLevel::Debug, tag, __VA_ARGS__)
#define ENGINE_LOG_INFO(tag, ...) ::engine::logMessage(::engine::LogLevel::Info, tag, __VA_ARGS__)
#define ENGINE_LOG_WARN(tag, ...) ::engine::logMessage(::engine::LogLevel::Warning, tag, __VA_ARGS__)
#define ENGINE_LOG_ERROR(tag, ...) ::engine::logMessage(::engine::LogLevel::Error, tag, __VA_ARGS__)

// Messages below this level are dropped. Default: Info, or what <PREFIX>_LOG in the environment says
// ("debug", "warning", "error"; the prefix is the application's, see AppIdentity.h).
void setLogLevel(LogLevel level);
// Sets the level from <PREFIX>_LOG again (after the application named itself).
void readLogLevelFromEnvironment();
[[nodiscard]] LogLevel logLevel();

// Reports a programming error with a fixed message. Never aborts: the caller goes on with a safe outcome.
// Every report is counted so tests can check that a guard fired.
void logAssert(const char* message);
#define ENGINE_ASSERT(cond, message)      \
    do {                                  \
        if (!(cond))                      \
            ::engine::logAssert(message); \
    } while (0)

[[nodiscard]] long assertionCount();
[[nodiscard]] std::string lastAssertion();

// Receives every line after it is written (tests capture logs with it). Pass an empty function to remove.
using LogSink = std::function<void(LogLevel, const std::string& tag, const std::string& message)>;
void setLogSink(LogSink sink);

}  // namespace engine
