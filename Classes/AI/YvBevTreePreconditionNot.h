#pragma once

#include "Classes/AI/YvBevTreePrecondition.h"

// The negation of its inner condition. Owns the inner condition; a null inner condition counts as false,
// so the negation is true.
class YvBevTreePreconditionNot : public YvBevTreePrecondition {
  public:
    explicit YvBevTreePreconditionNot(YvBevTreePrecondition* inner) : inner_(inner) {}
    ~YvBevTreePreconditionNot() override { delete inner_; }

    [[nodiscard]] bool externalCondition(const YvBevTreeAnyData& input) const override {
        return !(inner_ && inner_->externalCondition(input));
    }

  private:
    YvBevTreePrecondition* inner_;
};
