/*
 * Drives a leaf's enter, execute and exit callbacks from status_ and needExit_, and keeps the
 * active node in step with them.
 */
#include "Classes/AI/YvBevTreeNodeTerminal.h"

void YvBevTreeNodeTerminal::doTransition(const YvBevTreeAnyData& input) {
    // needExit_ is set only after doEnter, so a leaf that was not entered gets no doExit.
    if (needExit_)
        doExit(input, BevRunningTransition);
    setActiveNode(nullptr);
    status_ = TerminalReady;
    needExit_ = false;
}

BevRunningStatus YvBevTreeNodeTerminal::doTick(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) {
    BevRunningStatus status = BevRunningFinish;
    if (status_ == TerminalReady) {
        doEnter(input);
        needExit_ = true;
        status_ = TerminalRunning;
        setActiveNode(this);
    }
    // Separate tests, not else branches, let one call pass from ready through running to finish.
    if (status_ == TerminalRunning) {
        status = doExecute(input, output);
        setActiveNode(this);
        if (status == BevRunningFinish || status < 0)
            status_ = TerminalFinish;
    }
    if (status_ == TerminalFinish) {
        if (needExit_)
            doExit(input, status);
        status_ = TerminalReady;
        needExit_ = false;
        setActiveNode(nullptr);
    }
    return status;
}
