#pragma once

#include "Classes/AI/YvBevTreeNode.h"
#include "engine/base/Log.h"

// Attaches a newly made condition to `node` as its precondition (the node takes it over) and returns it.
// Without a node the condition would belong to nobody: it is deleted and null returned.
template <typename T>
T* attachBevCondition(T* condition, YvBevTreeNode* node) {
    if (!condition)
        return nullptr;
    if (!node) {
        ENGINE_LOG_ERROR("ai", "a condition was created for no node; dropped");
        delete condition;
        return nullptr;
    }
    node->setNodePrecondition(condition);
    return condition;
}
