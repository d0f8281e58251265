#pragma once

#include <functional>

#include "engine/actions/InstantAction.h"

namespace engine {

// Calls a function once, with or without the node the action runs on.
//
// The function runs from inside the action runner's step; it may stop actions (this one included), run
// new ones (they start stepping next frame) and remove or destroy nodes.
class Callback : public InstantAction {
  public:
    // Null (with a log line) for an empty function.
    static Callback* create(std::function<void()> fn);
    static Callback* createWithNode(std::function<void(Node*)> fn);
    [[nodiscard]] Callback* clone() const override;
    [[nodiscard]] Callback* reversed() const override { return clone(); }

  protected:
    void perform() override;

  private:
    Callback() = default;
    std::function<void()> plain_;
    std::function<void(Node*)> withNode_;
};

}  // namespace engine
