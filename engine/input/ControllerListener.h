#pragma once

#include <functional>
#include <string>

#include "engine/input/EventListener.h"

namespace engine {

// Receives game-controller events. Controllers are told apart by an id that stays the same while the
// controller is connected. Button names: "a", "b", "x", "y", "back", "guide", "start", "leftstick",
// "rightstick", "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright". Axis names:
// "leftx", "lefty", "rightx", "righty" (-1..1, y down is positive), "lefttrigger", "righttrigger" (0..1).
// Axis values are after the dead zone (0 inside it) and are reported only when they change.
// Button and axis callbacks returning true consume the event.
class ControllerListener : public EventListener {
  public:
    static ControllerListener* create();
    [[nodiscard]] Kind kind() const override { return Kind::Controller; }

    std::function<void(int controller, const std::string& name)> onConnected;
    std::function<void(int controller)> onDisconnected;
    std::function<bool(int controller, const std::string& button)> onButtonDown;
    std::function<bool(int controller, const std::string& button)> onButtonUp;
    std::function<bool(int controller, const std::string& axis, float value)> onAxis;

  private:
    ControllerListener() = default;
};

}  // namespace engine
