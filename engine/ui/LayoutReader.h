#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/ui/LayoutData.h"

namespace engine {

class Node;
class Timeline;

// Builds node trees and timelines from layout files (docs/formats/layout.md), read by resource name through
// the file system. A file is read and validated once and kept; every createNode() builds a new tree.
// Main thread only.
class LayoutReader {
  public:
    // A new tree of the file (returned with a deferred release like every create), or null with a log line
    // naming the file when it gives no tree. The sprite sheets the file names are loaded first.
    static Node* createNode(const std::string& fileName);
    // A new timeline action of the file (not started; see Timeline), or null when the file cannot be read.
    // A file without a timeline gives an empty one of 0 frames.
    static Timeline* createTimeline(const std::string& fileName);

    // Builds a tree from data already read (tests, benchmarks).
    static Node* buildNode(const LayoutFileData& data);
    // The file's validated data, read now or earlier; null when it cannot be read.
    static std::shared_ptr<const LayoutFileData> fileData(const std::string& fileName);
    // Forgets the files read so far.
    static void clearCache();

    // The first node named `name` below `root` (depth-first, `root` excluded) that is a T; null when there is
    // none or the node of that name is of another kind.
    template <typename T>
    static T* find(const Node* root, const std::string& name);
};

}  // namespace engine

#include "engine/scene/Node.h"

namespace engine {

template <typename T>
T* LayoutReader::find(const Node* root, const std::string& name) {
    return root ? dynamic_cast<T*>(root->findByName(name)) : nullptr;
}

}  // namespace engine
