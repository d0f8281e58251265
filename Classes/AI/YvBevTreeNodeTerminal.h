#pragma once

#include "Classes/AI/YvBevTreeNode.h"

// A leaf. Its life cycle: doEnter on the first tick after it was ready, then doExecute on every tick while
// it runs, then doExit with the ending status in the tick in which doExecute finished (or failed) — enter,
// first execute and exit can all happen in one tick. A leaf abandoned through a transition gets doExit with
// BevRunningTransition. While entered, the leaf is the active node of the whole chain up to the root.
class YvBevTreeNodeTerminal : public YvBevTreeNode {
  public:
    explicit YvBevTreeNodeTerminal(YvBevTreeNode* parent, YvBevTreePrecondition* precondition = nullptr)
        : YvBevTreeNode(parent, precondition) {}

    [[nodiscard]] E_TerminalNodeState terminalState() const { return status_; }

  protected:
    virtual void doEnter(const YvBevTreeAnyData& /*input*/) {}
    virtual BevRunningStatus doExecute(const YvBevTreeAnyData& /*input*/, YvBevTreeAnyData& /*output*/) {
        return BevRunningFinish;
    }
    virtual void doExit(const YvBevTreeAnyData& /*input*/, BevRunningStatus /*exitStatus*/) {}

    void doTransition(const YvBevTreeAnyData& input) override;
    BevRunningStatus doTick(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) override;

  private:
    E_TerminalNodeState status_ = TerminalReady;
    bool needExit_ = false;
};
