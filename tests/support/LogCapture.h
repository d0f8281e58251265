/*
 * Takes over the engine's log sink for the lifetime of an object and keeps lines of warning level
 * and above as "tag: message", for tests to search or print.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace testsupport {

// Collects warning and error lines while alive (and still lets them through to stderr).
class LogCapture {
  public:
    LogCapture() {
        engine::setLogSink(
            [this](engine::LogLevel level, const std::string& tag, const std::string& message) {
                if (level >= engine::LogLevel::Warning)
                    lines_.push_back(tag + ": " + message);
            });
    }
    // Leaves an empty sink, not the one that was there before, so a fixture's own sink stops
    // collecting once a capture has been used.
    ~LogCapture() { engine::setLogSink({}); }
    // The sink holds this object's address, so a copy would get no lines and would remove the sink
    // when destroyed.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
    [[nodiscard]] bool contains(const std::string& text) const {
        for (const auto& line : lines_) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    [[nodiscard]] std::string joined() const {
        std::string all;
        for (const auto& line : lines_)
            all += line + "\n";
        return all;
    }

  private:
    std::vector<std::string> lines_;
};

}  // namespace testsupport
