#pragma once

#include <new>

#include "Classes/AI/YvBevTreeNodePrioritySelector.h"
#include "Classes/AI/YvBevTreeNodeSequence.h"
#include "engine/base/Log.h"

// Builds nodes, hangs them under their parent and names them. A node its parent refuses (a parent already
// holding MaxChildNodeCount children) is deleted and null is returned, so nothing is left unowned.
class YvBevTreeNodeFactory {
  public:
    YvBevTreeNodeFactory() = delete;

    static YvBevTreeNodePrioritySelector* createPrioritySelectorNode(YvBevTreeNode* parent,
                                                                     const char* debugName) {
        return createNodeCommon(new (std::nothrow) YvBevTreeNodePrioritySelector(parent), parent, debugName);
    }
    static YvBevTreeNodeSequence* createSequenceNode(YvBevTreeNode* parent, const char* debugName) {
        return createNodeCommon(new (std::nothrow) YvBevTreeNodeSequence(parent), parent, debugName);
    }
    // A leaf of kind T, whose constructor takes only the parent.
    template <typename T>
    static T* createTeminalNode(YvBevTreeNode* parent, const char* debugName) {
        return createNodeCommon(new (std::nothrow) T(parent), parent, debugName);
    }

    // Adds `node` to `parent` (when there is one) and names it. Returns `node`, or null when it was refused.
    template <typename T>
    static T* createNodeCommon(T* node, YvBevTreeNode* parent, const char* debugName) {
        if (!node)
            return nullptr;
        if (parent) {
            const unsigned before = parent->childCount();
            parent->addChildNode(node);
            if (parent->childCount() == before) {
                ENGINE_LOG_ERROR("ai", "node '%s' not added: its parent '%s' is full",
                                 debugName ? debugName : "", parent->getDebugName());
                delete node;
                return nullptr;
            }
        }
        node->setDebugName(debugName);
        return node;
    }
};
