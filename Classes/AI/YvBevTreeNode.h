#pragma once

#include <string>

#include "Classes/AI/YvBevTreeAnyData.h"
#include "Classes/AI/YvBevTreeDefine.h"

class YvBevTreePrecondition;

// Base of every behaviour-tree node: up to MaxChildNodeCount owned children in priority (slot) order, an
// optional owned precondition, a debug name, and the active-node chain that always names the leaf now
// running somewhere below.
//
// Hooks (subclasses): doEvaluate when the node is asked whether it can run (after its precondition passed),
// doTick to run one step, doTransition when a running node is abandoned because another branch was chosen.
//
// Lifetime: a node owns its children and its precondition and destroys them with itself; the parent is not
// owned. Trees are built once and ticked from the main thread only; evaluating and ticking allocate nothing.
class YvBevTreeNode {
  public:
    // Records the parent (without adding this node to its children) and takes the precondition over.
    explicit YvBevTreeNode(YvBevTreeNode* parent, YvBevTreePrecondition* precondition = nullptr);
    virtual ~YvBevTreeNode();
    YvBevTreeNode(const YvBevTreeNode&) = delete;
    YvBevTreeNode& operator=(const YvBevTreeNode&) = delete;

    // True when the precondition (if any) passes and then doEvaluate does; doEvaluate is not called when the
    // precondition fails.
    [[nodiscard]] bool evaluate(const YvBevTreeAnyData& input);
    void transition(const YvBevTreeAnyData& input);
    BevRunningStatus tick(const YvBevTreeAnyData& input, YvBevTreeAnyData& output);

    // Puts `child` in the next free slot and takes it over; its parent field is left alone. A child beyond
    // MaxChildNodeCount is refused with an assertion report and not stored (the caller keeps it).
    YvBevTreeNode& addChildNode(YvBevTreeNode* child);
    // Replaces the precondition (deleting the old one) unless it is the same one.
    YvBevTreeNode& setNodePrecondition(YvBevTreePrecondition* precondition);
    YvBevTreeNode& setDebugName(const char* name);
    [[nodiscard]] const char* getDebugName() const { return debugName_.c_str(); }

    // Records `node` as the active leaf here and in every ancestor up to the root; the previous value
    // becomes the last active node.
    void setActiveNode(YvBevTreeNode* node);
    [[nodiscard]] YvBevTreeNode* getActiveNode() const { return activeNode_; }
    [[nodiscard]] YvBevTreeNode* oGetLastActiveNode() const { return lastActiveNode_; }

    void setParentNode(YvBevTreeNode* parent) { parent_ = parent; }
    [[nodiscard]] YvBevTreeNode* getParentNode() const { return parent_; }
    [[nodiscard]] bool bCheckIndex(int index) const {
        return index >= 0 && index < static_cast<int>(childCount_);
    }
    [[nodiscard]] unsigned childCount() const { return childCount_; }
    [[nodiscard]] YvBevTreeNode* childAt(int index) const {
        return bCheckIndex(index) ? children_[index] : nullptr;
    }
    [[nodiscard]] YvBevTreePrecondition* getNodePrecondition() const { return precondition_; }

  protected:
    virtual bool doEvaluate(const YvBevTreeAnyData& /*input*/) { return true; }
    virtual void doTransition(const YvBevTreeAnyData& /*input*/) {}
    virtual BevRunningStatus doTick(const YvBevTreeAnyData& /*input*/, YvBevTreeAnyData& /*output*/) {
        return BevRunningFinish;
    }

    YvBevTreeNode* children_[MaxChildNodeCount];  // owned; free slots are null
    YvBevTreeNode* parent_;                       // not owned; null for a root
    YvBevTreeNode* activeNode_ = nullptr;
    YvBevTreeNode* lastActiveNode_ = nullptr;
    YvBevTreePrecondition* precondition_;  // owned; null = no precondition
    unsigned childCount_ = 0;
    std::string debugName_;
};
