#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

// Removes the target from its parent, with cleanup (its actions stop, its updates are unscheduled). The
// node is freed once nothing else holds it; the runner keeps it alive until the current step returns.
class RemoveSelf : public InstantAction {
  public:
    static RemoveSelf* create();
    [[nodiscard]] RemoveSelf* clone() const override { return create(); }

  protected:
    void perform() override;

  private:
    RemoveSelf() = default;
};

}  // namespace engine
