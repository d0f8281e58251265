/*
 * Takes a JSON snapshot of the scene for scripts to query. capture() walks the nodes with tree(),
 * which calls describe() for the fields of one node and nests the children below it. The same walk
 * fills a flat index, so that a node can be reached by name or alias without knowing its place in
 * the tree. The frame count and the registered state are added beside them.
 */
#include "engine/testing/SceneDump.h"

#include "engine/actions/ProgressTarget.h"
#include "engine/core/SceneRunner.h"
#include "engine/scene/LabelText.h"
#include "engine/scene/Node.h"
#include "engine/testing/DumpQuery.h"
#include "engine/testing/StateProviders.h"
#include "engine/ui/CheckBox.h"

namespace engine {

namespace {

nlohmann::json pair(float a, float b) {
    return nlohmann::json::array({a, b});
}

// `parentShown` carries the visibility of all ancestors down, so `shown` is false for a visible
// node under a hidden one.
nlohmann::json tree(const Node& node, nlohmann::json& named, bool parentShown) {
    nlohmann::json out = SceneDump::describe(node);
    bool shown = parentShown && node.isVisible();
    // A node is listed under its name and under its alias.
    for (const std::string* key : {&node.name(), &node.alias()}) {
        if (key->empty())
            continue;
        auto it = named.find(*key);
        // The first node met keeps a name, unless it is hidden and a later one is shown. Nodes are
        // entered before their children, so a parent wins over a child of equal standing.
        bool replace = it == named.end() || (shown && !it->value("shown", false));
        if (replace) {
            // Copied before the children are added: index entries hold the node's own fields, not
            // its subtree.
            nlohmann::json entry = out;
            entry["shown"] = shown;
            named[*key] = std::move(entry);
        }
    }
    nlohmann::json children = nlohmann::json::array();
    for (const Node* child : node.children())
        children.push_back(tree(*child, named, shown));
    out["children"] = std::move(children);
    return out;
}

}  // namespace

nlohmann::json SceneDump::describe(const Node& node) {
    nlohmann::json out;
    out["kind"] = node.kind();
    out["name"] = node.name();
    if (!node.alias().empty())
        out["alias"] = node.alias();
    out["tag"] = node.tag();
    out["position"] = pair(node.position().x, node.position().y);
    Point world = node.convertToWorldSpace(node.anchorPointInPoints());
    out["world"] = pair(world.x, world.y);
    out["size"] = pair(node.contentSize().width, node.contentSize().height);
    out["visible"] = node.isVisible();
    // These fields exist only on nodes of the matching type; on others a path to them finds
    // nothing.
    if (const auto* label = dynamic_cast<const LabelText*>(&node))
        out["text"] = label->text();
    if (const auto* bar = dynamic_cast<const ProgressTarget*>(&node))
        out["percentage"] = bar->percentage();
    if (const auto* box = dynamic_cast<const CheckBox*>(&node))
        out["selected"] = box->isSelected();
    return out;
}

nlohmann::json SceneDump::capture(const Node* root) {
    nlohmann::json dump;
    dump["frame"] = SceneRunner::instance().frameCount();
    nlohmann::json named = nlohmann::json::object();
    // Without a root the scene is null and the index empty, but the state is still captured.
    dump["scene"] = root ? tree(*root, named, true) : nlohmann::json();
    dump["nodes"] = std::move(named);
    dump["state"] = StateProviders::instance().capture();
    // Names and texts come from saves and scripts as raw bytes.
    DumpQuery::makeValidUtf8(dump);
    return dump;
}

}  // namespace engine
