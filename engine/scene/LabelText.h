#pragma once

#include <string>

namespace engine {

// Implemented by every node that shows text (text labels, bitmap-font labels, text widgets), so that tools
// such as the automation dump can read what a node says without knowing its class.
class LabelText {
  public:
    virtual ~LabelText() = default;
    // The text as set, UTF-8.
    [[nodiscard]] virtual const std::string& text() const = 0;
};

}  // namespace engine
