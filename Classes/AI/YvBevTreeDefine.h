#pragma once

// Constants and status values shared by every behaviour-tree node.

// Most children a node can hold; the same number is the "no child selected" index of every composite.
inline constexpr int MaxChildNodeCount = 16;

// Result of one tick. Any negative value is an error end; BevRunningTransition is what a leaf's doExit
// receives when it is abandoned because another branch was chosen.
enum BevRunningStatus : int {
    BevRunningTransition = -1,
    BevRunningExecuting = 0,
    BevRunningFinish = 1,
};

// When a parallel node ends.
enum E_ParallelFinishCondition : int {
    ParallelFinishOnAny = 1,  // as soon as one child ends
    ParallelFinishOnAll = 2,  // when every child has ended
};

// Life cycle of a leaf.
enum E_TerminalNodeState : int {
    TerminalReady = 1,    // enters on its next tick
    TerminalRunning = 2,  // entered and executing
    TerminalFinish = 3,   // ended; its exit runs in the same tick
};

// Loop count of a loop node that never finishes on its own.
inline constexpr int BevLoopForever = -1;
