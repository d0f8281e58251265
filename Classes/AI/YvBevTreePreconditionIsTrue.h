#pragma once

#include "Classes/AI/YvBevTreePrecondition.h"

// Passes its inner condition's result through. Owns the inner condition; a null inner condition is false.
class YvBevTreePreconditionIsTrue : public YvBevTreePrecondition {
  public:
    explicit YvBevTreePreconditionIsTrue(YvBevTreePrecondition* inner) : inner_(inner) {}
    ~YvBevTreePreconditionIsTrue() override { delete inner_; }

    [[nodiscard]] bool externalCondition(const YvBevTreeAnyData& input) const override {
        return inner_ && inner_->externalCondition(input);
    }

  private:
    YvBevTreePrecondition* inner_;
};
