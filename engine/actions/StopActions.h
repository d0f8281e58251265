#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

// Stops actions of the target at once: all of them (this one and any sequence holding it included), or
// the first one with a tag. Useful as the last step of a sequence.
class StopActions : public InstantAction {
  public:
    static StopActions* createAll();
    static StopActions* createByTag(int tag);
    [[nodiscard]] StopActions* clone() const override;

  protected:
    void perform() override;

  private:
    StopActions(bool all, int tag) : all_(all), tag_(tag) {}
    static StopActions* make(bool all, int tag);
    bool all_;
    int tag_;
};

}  // namespace engine
