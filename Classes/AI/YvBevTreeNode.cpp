/*
 * Holds what all tree nodes share: ownership of children and precondition, the gate in front of
 * the evaluate hook, and the record of the active leaf. The public calls forward to virtual hooks,
 * which subclasses override.
 */
#include "Classes/AI/YvBevTreeNode.h"

#include "Classes/AI/YvBevTreePrecondition.h"
#include "engine/base/Log.h"

YvBevTreeNode::YvBevTreeNode(YvBevTreeNode* parent, YvBevTreePrecondition* precondition)
    : children_{}, parent_(parent), precondition_(precondition), debugName_("UNNAMED") {}

YvBevTreeNode::~YvBevTreeNode() {
    for (unsigned i = 0; i < childCount_; ++i) {
        delete children_[i];
        children_[i] = nullptr;
    }
    childCount_ = 0;
    delete precondition_;
    precondition_ = nullptr;
}

bool YvBevTreeNode::evaluate(const YvBevTreeAnyData& input) {
    if (precondition_ && !precondition_->externalCondition(input))
        return false;
    return doEvaluate(input);
}

void YvBevTreeNode::transition(const YvBevTreeAnyData& input) {
    doTransition(input);
}

BevRunningStatus YvBevTreeNode::tick(const YvBevTreeAnyData& input, YvBevTreeAnyData& output) {
    return doTick(input, output);
}

YvBevTreeNode& YvBevTreeNode::addChildNode(YvBevTreeNode* child) {
    // With 16 children stored, the 17th is refused and the count stays at 16.
    if (childCount_ >= static_cast<unsigned>(MaxChildNodeCount)) {
        engine::logAssert(
            "Classes/AI/YvBevTreeNode: YvBevTreeNode& YvBevTreeNode::addChildNode(YvBevTreeNode*): false");
        return *this;
    }
    children_[childCount_] = child;
    ++childCount_;
    return *this;
}

YvBevTreeNode& YvBevTreeNode::setNodePrecondition(YvBevTreePrecondition* precondition) {
    // Setting the same pointer again must do nothing, or the node would delete the condition it
    // keeps.
    if (precondition != precondition_) {
        delete precondition_;
        precondition_ = precondition;
    }
    return *this;
}

YvBevTreeNode& YvBevTreeNode::setDebugName(const char* name) {
    debugName_ = name ? name : "UNNAMED";
    return *this;
}

void YvBevTreeNode::setActiveNode(YvBevTreeNode* node) {
    // Starts at this node and climbs to the root, so siblings keep their old values. Passing null
    // clears the active leaf along the same path.
    for (YvBevTreeNode* at = this; at; at = at->parent_) {
        at->lastActiveNode_ = at->activeNode_;
        at->activeNode_ = node;
    }
}
