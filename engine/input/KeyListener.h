#pragma once

#include <functional>
#include <string>

#include "engine/input/EventListener.h"

namespace engine {

// Receives key presses and releases, by key name and by scancode.
// - Names are SDL's key names of what the key types in the current keyboard layout ("Left", "Right", "A"
//   .. "Z", "0" .. "9", "Space", "Return", "Escape", "Tab", "Left Shift", ...): for text-like uses.
// - Scancodes (SDL_Scancode) name the key's position, whatever the layout: for game controls, so the keys
//   sit in the same place on AZERTY or Dvorak. Named actions (InputBindings, ActionListener) build on them.
// Held keys do not repeat. A listener hears the name callback first, then the scancode one; either
// returning true consumes the event: listeners behind it do not see it, and no action is pressed by it.
class KeyListener : public EventListener {
  public:
    static KeyListener* create();
    [[nodiscard]] Kind kind() const override { return Kind::Key; }

    std::function<bool(const std::string& key)> onKeyDown;
    std::function<bool(const std::string& key)> onKeyUp;
    std::function<bool(int scancode)> onScancodeDown;
    std::function<bool(int scancode)> onScancodeUp;

  private:
    KeyListener() = default;
};

}  // namespace engine
