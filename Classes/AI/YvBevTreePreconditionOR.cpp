/*
 * An any-of test over a list of owned conditions, which are deleted with it.
 */
#include "Classes/AI/YvBevTreePreconditionOR.h"

YvBevTreePreconditionOR::~YvBevTreePreconditionOR() {
    for (YvBevTreePrecondition* condition : conditions_)
        delete condition;
    conditions_.clear();
}

void YvBevTreePreconditionOR::addCondition(YvBevTreePrecondition* condition) {
    // Null is dropped here so that externalCondition can call each entry without a check.
    if (condition)
        conditions_.push_back(condition);
}

bool YvBevTreePreconditionOR::externalCondition(const YvBevTreeAnyData& input) const {
    for (const YvBevTreePrecondition* condition : conditions_)
        if (condition->externalCondition(input))
            return true;
    return false;
}
