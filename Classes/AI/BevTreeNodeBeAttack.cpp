/*
 * Leaves the output untouched, so this node requests no movement, facing or state.
 */
#include "Classes/AI/BevTreeNodeBeAttack.h"

void BevTreeNodeBeAttack::doEnter(const YvBevTreeAnyData& /*input*/) {}

BevRunningStatus BevTreeNodeBeAttack::doExecute(const YvBevTreeAnyData& /*input*/,
                                                YvBevTreeAnyData& /*output*/) {
    return BevRunningExecuting;
}
