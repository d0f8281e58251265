#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/testing/AutomationCommand.h"

namespace engine {

// A parsed automation script: one command per line, blank lines and lines starting with '#' skipped.
class AutomationScript {
  public:
    // Parses the whole script up front, so a bad line stops the run before anything happens. On error
    // returns nullopt and sets `error` to "script:LINE: reason".
    [[nodiscard]] static std::optional<AutomationScript> parse(std::string_view text, std::string& error);
    // Reads and parses a file; a missing file is an error "script:0: cannot read FILE".
    [[nodiscard]] static std::optional<AutomationScript> load(const std::string& path, std::string& error);

    [[nodiscard]] const std::vector<AutomationCommand>& commands() const { return commands_; }

  private:
    std::vector<AutomationCommand> commands_;
};

}  // namespace engine
