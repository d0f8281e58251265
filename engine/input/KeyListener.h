#pragma once

#include <functional>
#include <string>

#include "engine/input/EventListener.h"

namespace engine {

// Receives key presses and releases by key name (SDL's key names: "Left", "Right", "Up", "Down", "A" ..
// "Z", "0" .. "9", "Space", "Return", "Escape", "Tab", "Left Shift", ...). Held keys do not repeat.
// A callback returning true consumes the event: listeners behind it do not see it.
class KeyListener : public EventListener {
  public:
    static KeyListener* create();
    [[nodiscard]] Kind kind() const override { return Kind::Key; }

    std::function<bool(const std::string& key)> onKeyDown;
    std::function<bool(const std::string& key)> onKeyUp;

  private:
    KeyListener() = default;
};

}  // namespace engine
