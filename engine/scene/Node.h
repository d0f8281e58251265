#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"

namespace engine {

class Action;
class ActionRunner;
class EventDispatcher;
class EventListener;
class Renderer;
class Scheduler;
class Scene;

// A node of the scene graph.
//
// Space: a node's own space has its origin at its lower-left corner; `position` is where its anchor point
// sits in the parent's space (for nodes whose position places the lower-left corner, see
// setPositionIsLowerLeft). Rotation is in degrees, positive turns clockwise. Scale 1 is natural size.
//
// Ownership: a parent retains its children; a node retains its user object; the action runner retains a
// node while it has running actions. Nodes are created with `create()` functions that hand the creator's
// reference to the release pool.
//
// Lifecycle notifications, in order: onEnter (the node joined the running scene), onEntranceComplete,
// onExitStart, onExit (the node left). Actions and updates of a node run only between onEnter and onExit
// and while the node is not paused.
class Node : public RefCounted {
  public:
    static Node* create();
    ~Node() override;

    // --- hierarchy -------------------------------------------------------------------------------
    // Adds a child retained by this node. Among children of equal z-order, the earlier added draws first.
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    void addChild(Node* child, int zOrder, const std::string& name);
    // Removes this node from its parent. With cleanup, its actions stop and its updates are unscheduled.
    void removeFromParent(bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);

    [[nodiscard]] Node* parent() const { return parent_; }
    [[nodiscard]] const std::vector<Node*>& children() const { return children_; }
    [[nodiscard]] std::size_t childCount() const { return children_.size(); }
    // First direct child with the tag or name; null when none.
    [[nodiscard]] Node* childByTag(int tag) const;
    [[nodiscard]] Node* childByName(const std::string& name) const;
    // Depth-first search of the whole subtree below this node (not the node itself); null when none.
    [[nodiscard]] Node* findByName(const std::string& name) const;
    // The scene at the root of this node's tree, or null.
    [[nodiscard]] Scene* scene() const;

    // --- identity --------------------------------------------------------------------------------
    static constexpr int kNoTag = -1;
    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] int tag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    [[nodiscard]] const std::string& name() const { return name_; }
    // A second name for automation scripts and dumps only (a list item named after its content, say, with
    // a stable alias); the node lookups above use name() alone.
    void setAlias(const std::string& alias) { alias_ = alias; }
    [[nodiscard]] const std::string& alias() const { return alias_; }
    // A short word naming the node's class for dumps ("node", "sprite", "label", ...).
    [[nodiscard]] virtual const char* kind() const { return "node"; }
    // Retained until replaced or the node is destroyed.
    void setUserObject(RefCounted* object);
    [[nodiscard]] RefCounted* userObject() const { return userObject_; }

    // --- geometry --------------------------------------------------------------------------------
    void setPosition(Point position);
    void setPosition(float x, float y) { setPosition(Point{x, y}); }
    void setPositionX(float x) { setPosition(Point{x, position_.y}); }
    void setPositionY(float y) { setPosition(Point{position_.x, y}); }
    [[nodiscard]] Point position() const { return position_; }
    // Anchor as a fraction of the content size: (0,0) lower-left, (0.5,0.5) centre.
    void setAnchorPoint(Point anchor);
    [[nodiscard]] Point anchorPoint() const { return anchor_; }
    [[nodiscard]] Point anchorPointInPoints() const {
        return {anchor_.x * size_.width, anchor_.y * size_.height};
    }
    virtual void setContentSize(Size size);
    [[nodiscard]] Size contentSize() const { return size_; }
    void setScale(float scale);
    void setScaleX(float scale);
    void setScaleY(float scale);
    [[nodiscard]] float scaleX() const { return scaleX_; }
    [[nodiscard]] float scaleY() const { return scaleY_; }
    // Degrees, positive clockwise.
    void setRotation(float degrees);
    [[nodiscard]] float rotation() const { return rotation_; }
    // Degrees; positive skewX leans the top to the right.
    void setSkew(float skewXDegrees, float skewYDegrees);
    [[nodiscard]] float skewX() const { return skewX_; }
    [[nodiscard]] float skewY() const { return skewY_; }
    // When set (scenes and layers), `position` is where the lower-left corner goes whatever the anchor;
    // the anchor stays the pivot of scale and rotation, so moving the anchor of an unscaled node does not
    // move it.
    void setPositionIsLowerLeft(bool value);
    [[nodiscard]] bool positionIsLowerLeft() const { return positionIsLowerLeft_; }

    // Parent space <- node space.
    [[nodiscard]] const Transform2D& localTransform() const;
    // World (scene) space <- node space, through the parent chain.
    [[nodiscard]] Transform2D nodeToWorldTransform() const;
    [[nodiscard]] Transform2D worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    [[nodiscard]] Point convertToWorldSpace(Point nodePoint) const;
    [[nodiscard]] Point convertToNodeSpace(Point worldPoint) const;
    // Like the above, but node points are measured from the anchor point.
    [[nodiscard]] Point convertToWorldSpaceAR(Point nodePoint) const;
    [[nodiscard]] Point convertToNodeSpaceAR(Point worldPoint) const;
    // The content rectangle in the parent's space, including scale and rotation.
    [[nodiscard]] virtual Rect boundingBox() const;

    // --- appearance ------------------------------------------------------------------------------
    void setVisible(bool visible) { visible_ = visible; }
    [[nodiscard]] bool isVisible() const { return visible_; }
    // True when this node and all its ancestors are visible.
    [[nodiscard]] bool isVisibleInTree() const;
    void setZOrder(int z);
    [[nodiscard]] int zOrder() const { return zOrder_; }
    // Colour multiplies the node's pixels; alpha of the colour is ignored, use opacity.
    virtual void setColor(Color color);
    [[nodiscard]] Color color() const { return color_; }
    virtual void setOpacity(unsigned char opacity);
    [[nodiscard]] unsigned char opacity() const { return opacity_; }
    // Cascading (on by default): with it on, this node multiplies its own colour and opacity by its parent's
    // displayed ones; turn it off on a node that must keep its own colour whatever its parent shows.
    void setCascadeColor(bool on) { cascadeColor_ = on; }
    void setCascadeOpacity(bool on) { cascadeOpacity_ = on; }
    // Colour and opacity after cascading, as of the last computation (each visit, or on request).
    [[nodiscard]] Color displayedColor() const;
    [[nodiscard]] unsigned char displayedOpacity() const;

    // --- time ------------------------------------------------------------------------------------
    // Calls update(dt) every frame while running and not paused. Lower priority values run first.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    // Called every frame after scheduleUpdate(); dt in seconds of scaled game time.
    virtual void update(float dtSeconds);
    // Calls `callback` every `intervalSeconds` (0: every frame) under `key`; repeat forever unless
    // `repeatCount` >= 0 (then it runs repeatCount + 1 times). Replaces an earlier callback with the same
    // key.
    void schedule(const std::string& key, std::function<void(float)> callback, float intervalSeconds = 0.0f,
                  int repeatCount = -1, float delaySeconds = 0.0f);
    void scheduleOnce(const std::string& key, std::function<void(float)> callback, float delaySeconds);
    void unschedule(const std::string& key);
    void unscheduleAll();

    // Runs an action on this node; the node is retained while it runs. Returns the action.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    [[nodiscard]] Action* actionByTag(int tag) const;
    [[nodiscard]] std::size_t runningActionCount() const;

    // Pauses this node's actions, updates and scheduled callbacks. Idempotent: pausing twice and resuming
    // once leaves the node running.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    [[nodiscard]] bool isPaused() const { return paused_; }
    // In the running scene (between onEnter and onExit).
    [[nodiscard]] bool isRunning() const { return running_; }
    // True when the node's actions and updates should run now.
    [[nodiscard]] bool isActive() const { return running_ && !paused_; }

    // --- lifecycle hooks (subclasses call the base) ---------------------------------------------
    virtual void onEnter();
    virtual void onEntranceComplete();
    virtual void onExitStart();
    virtual void onExit();
    // Stops actions and unschedules everything, for this node and its subtree.
    virtual void cleanup();

    // --- drawing ---------------------------------------------------------------------------------
    // Draws the subtree: children with negative z-order first, then this node, then the others.
    virtual void visit(Renderer& renderer, const Transform2D& parentWorld, Color parentColor,
                       unsigned char parentOpacity);
    // Draws only this node; `world` maps node space to world space. Nothing by default.
    virtual void draw(Renderer& renderer, const Transform2D& world);
    // Sorts children by z-order (stable) when an order changed; called before visiting or hit testing.
    void sortChildren();

  protected:
    Node();
    // Hook for subclasses that need the final displayed colour and opacity (after cascading).
    virtual void displayedColorChanged() {}
    virtual Transform2D computeLocalTransform() const;
    void markTransformDirty() { transformDirty_ = true; }

  private:
    friend class ActionRunner;
    friend class EventDispatcher;
    friend class Scheduler;

    void insertChild(Node* child, int zOrder);
    void detachChild(Node* child, std::size_t index, bool cleanup);
    void updateDisplayed(Color parentColor, unsigned char parentOpacity);

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    bool childrenNeedSort_ = false;
    int tag_ = kNoTag;
    std::string name_;
    std::string alias_;
    RefCounted* userObject_ = nullptr;

    Point position_;
    Point anchor_;
    Size size_;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    float skewX_ = 0.0f, skewY_ = 0.0f;
    bool positionIsLowerLeft_ = false;
    mutable Transform2D localTransform_;
    mutable bool transformDirty_ = true;
    // Cosine and sine of trigDegrees_, the rotation they were last taken for.
    mutable float trigDegrees_ = 0.0f;
    mutable float cos_ = 1.0f, sin_ = 0.0f;

    bool visible_ = true;
    int zOrder_ = 0;
    unsigned long long arrival_ = 0;  // order of insertion among siblings, for a stable sort
    Color color_ = Color::white();
    unsigned char opacity_ = 255;
    Color displayedColor_ = Color::white();
    unsigned char displayedOpacity_ = 255;
    bool cascadeColor_ = true;
    bool cascadeOpacity_ = true;

    bool paused_ = false;
    bool running_ = false;

    // What the engine's registries hold for this node, kept here so that removing the node costs what it
    // holds rather than a walk over everything registered: its running actions (runner slots, in run
    // order), its timed callbacks and per-frame update (scheduler slots) and its bound listeners.
    std::vector<std::uint32_t> actionSlots_;
    std::vector<std::uint32_t> timerSlots_;
    std::int32_t updateSlot_ = -1;
    std::vector<EventListener*> boundListeners_;
};

}  // namespace engine
