#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

// Shows, hides or toggles the target at once.
class Visibility : public InstantAction {
  public:
    static Visibility* createShow();
    static Visibility* createHide();
    static Visibility* createToggle();
    [[nodiscard]] Visibility* clone() const override;
    // Show and hide reverse each other; a toggle reverses to a toggle.
    [[nodiscard]] Visibility* reversed() const override;

  protected:
    void perform() override;

  private:
    enum class Kind { Show, Hide, Toggle };
    explicit Visibility(Kind kind) : kind_(kind) {}
    static Visibility* make(Kind kind);
    Kind kind_;
};

}  // namespace engine
