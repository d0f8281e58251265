#pragma once

#include <functional>

#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"

namespace engine {

// Receives touches one by one. `onBegan` returning true claims the touch: its moved, ended and cancelled
// events then go to this listener (and to every other claimer). A swallowing listener that claims a touch
// stops the listeners behind it from seeing its began. A listener without onBegan never claims.
//
// Claimers hear moved only while they would hear new touches (node running, not paused, visible); ended
// and cancelled always reach a claimer that is still registered, so a press is never left hanging.
class TouchListener : public EventListener {
  public:
    static TouchListener* create();
    [[nodiscard]] Kind kind() const override { return Kind::Touch; }

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    [[nodiscard]] bool swallowsTouches() const { return swallow_; }

    std::function<bool(const Touch&)> onBegan;
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    std::function<void(const Touch&)> onCancelled;

  private:
    TouchListener() = default;
    bool swallow_ = false;
};

}  // namespace engine
