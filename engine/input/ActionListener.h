#pragma once

#include <functional>
#include <string>

#include "engine/input/EventListener.h"

namespace engine {

// Receives named actions (InputBindings): down when the first of its bound keys, controller buttons or
// axes is pressed, up when the last is let go. A callback returning true consumes the event: listeners
// behind it do not hear it (the action is still down or up for EventDispatcher::isActionDown).
class ActionListener : public EventListener {
  public:
    static ActionListener* create();
    [[nodiscard]] Kind kind() const override { return Kind::Action; }

    std::function<bool(const std::string& action)> onActionDown;
    std::function<bool(const std::string& action)> onActionUp;

  private:
    ActionListener() = default;
};

}  // namespace engine
