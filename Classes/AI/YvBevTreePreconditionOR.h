#pragma once

#include <vector>

#include "Classes/AI/YvBevTreePrecondition.h"

// True at the first listed condition that is true, tested in insertion order (the rest are not tested);
// false when none is, and for an empty list. Owns every listed condition.
class YvBevTreePreconditionOR : public YvBevTreePrecondition {
  public:
    YvBevTreePreconditionOR() = default;
    ~YvBevTreePreconditionOR() override;

    // Appends `condition` (null is ignored) and takes it over.
    void addCondition(YvBevTreePrecondition* condition);
    [[nodiscard]] bool externalCondition(const YvBevTreeAnyData& input) const override;
    [[nodiscard]] int conditionCount() const { return static_cast<int>(conditions_.size()); }

  private:
    std::vector<YvBevTreePrecondition*> conditions_;
};
