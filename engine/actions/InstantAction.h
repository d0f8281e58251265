#pragma once

#include "engine/actions/Action.h"

namespace engine {

// A zero-length action: perform() runs exactly once per start, in the step in which the action starts
// (or when a sequence reaches it). Hide, show, place, call-backs and the like derive from it.
class InstantAction : public TimedAction {
  public:
    void start(Node* target) override;
    void update(float fraction) final;

  protected:
    InstantAction() : TimedAction(0.0f) {}
    // Called once with target() bound.
    virtual void perform() = 0;

  private:
    bool performed_ = false;
};

}  // namespace engine
