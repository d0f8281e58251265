#pragma once

class YvBevTreeAnyData;

// A condition that gates a node. Owned by the node (or combinator) it is attached to.
class YvBevTreePrecondition {
  public:
    YvBevTreePrecondition() = default;
    virtual ~YvBevTreePrecondition() = default;
    YvBevTreePrecondition(const YvBevTreePrecondition&) = delete;
    YvBevTreePrecondition& operator=(const YvBevTreePrecondition&) = delete;

    [[nodiscard]] virtual bool externalCondition(const YvBevTreeAnyData& input) const = 0;
};
