#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/testing/AutomationCommand.h"

namespace engine {

// A parsed automation script: one command per line, blank lines and lines starting with '#' skipped.
// `name` is what messages call it ("NAME:LINE: reason"): the file's path as given, or "script".
class AutomationScript {
  public:
    // Parses the whole script up front, so a bad line stops the run before anything happens. On error
    // returns nullopt and sets `error` to "NAME:LINE: reason".
    [[nodiscard]] static std::optional<AutomationScript> parse(std::string_view text, std::string& error,
                                                               const std::string& name = "script");
    // Reads and parses a file; a missing file is an error "FILE:0: cannot read FILE".
    [[nodiscard]] static std::optional<AutomationScript> load(const std::string& path, std::string& error);

    [[nodiscard]] const std::vector<AutomationCommand>& commands() const { return commands_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    // Line of the last command (0 for a script without commands).
    [[nodiscard]] int lastLine() const { return commands_.empty() ? 0 : commands_.back().line; }

  private:
    std::vector<AutomationCommand> commands_;
    std::string name_ = "script";
};

}  // namespace engine
