/*
 * Keeps a retained tree of nodes and carries transforms, colours and lifecycle notifications down
 * it. Attaching goes through insertChild and removal through detachChild, which pair retain with
 * release and send enter or exit notifications only when the tree is running. Setters mark the
 * cached matrix or the child order as stale, and localTransform and sortChildren rebuild them when
 * next needed. visit walks the tree for each drawing, handing world matrix, colour and opacity
 * from parent to child. Actions and timers are held by the ActionRunner and Scheduler singletons,
 * keyed by the node, so a dying node must withdraw from them.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/actions/Action.h"
#include "engine/actions/ActionRunner.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Shared by the children of every parent and only ever rising, so a child that is removed and
// added again sorts behind its siblings of equal z-order.
unsigned long long g_arrivalCounter = 0;

// Multiplies two channels as fractions of 255, adding 127 to round to nearest. 128 by 128 gives
// (16384 + 127) / 255 = 64, and 255 by b gives exactly b, so a white or opaque parent changes
// nothing.
unsigned char multiplyChannel(unsigned char a, unsigned char b) {
    return static_cast<unsigned char>((static_cast<unsigned>(a) * b + 127) / 255);
}
}  // namespace

Node::Node() = default;

Node* Node::create() {
    return finishCreate(new (std::nothrow) Node());
}

Node::~Node() {
    // Children were retained by this node; they lose their parent first.
    for (Node* child : children_) {
        // A child that someone else also retains outlives this node, and would otherwise keep a
        // pointer to freed memory.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    if (userObject_)
        userObject_->release();
    // The callback made by scheduleUpdate captures this node's raw pointer, so it has to be gone
    // before the memory is.
    Scheduler::instance().unscheduleAll(this);
    EventDispatcher::instance().nodeDestroyed(this);
}

// --- hierarchy -----------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // A null child is passed on with order 0 so that insertChild can report it.
    addChild(child, child ? child->zOrder_ : 0);
}

void Node::addChild(Node* child, int zOrder) {
    insertChild(child, zOrder);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    // The tag is written before insertChild makes its own null test, so the pointer has to be
    // checked here as well.
    if (!child)
        return;
    child->tag_ = tag;
    insertChild(child, zOrder);
}

void Node::addChild(Node* child, int zOrder, const std::string& name) {
    if (!child)
        return;
    child->name_ = name;
    insertChild(child, zOrder);
}

// Common end of the addChild overloads. A refused child is logged and left unretained, with its
// parent and z-order unchanged.
void Node::insertChild(Node* child, int zOrder) {
    if (!child) {
        logAssert("Node::addChild with a null child");
        return;
    }
    if (child->parent_) {
        logAssert("Node::addChild: the child already has a parent");
        return;
    }
    // The walk starts at this node, so adding a node to itself is refused too. A cycle would make
    // the loops that climb parent_ run for ever.
    for (const Node* p = this; p; p = p->parent_) {
        if (p == child) {
            logAssert("Node::addChild: a node cannot be its own ancestor");
            return;
        }
    }
    child->retain();
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->arrival_ = ++g_arrivalCounter;
    children_.push_back(child);
    // The child is only appended here; its place by z-order is settled when sortChildren next
    // runs.
    childrenNeedSort_ = true;
    // Parent and order are set by now, since onEnter reads the parent's displayed colour. Under a
    // parent that is not running, the child waits for that parent's own onEnter.
    if (running_) {
        child->onEnter();
        child->onEntranceComplete();
    }
}

// Takes out the child at `index`, which must be its place in children_. The exit hooks and cleanup
// run while parent_ is still set, so they can still reach the tree they are leaving.
void Node::detachChild(Node* child, std::size_t index, bool cleanupChild) {
    if (child->running_) {
        child->onExitStart();
        child->onExit();
    }
    if (cleanupChild)
        child->cleanup();
    child->parent_ = nullptr;
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    // Comes last because this may be the final reference, after which `child` must not be touched.
    child->release();
}

// The parent's reference may be the last one, so a caller without its own must not use the node
// afterwards.
void Node::removeFromParent(bool cleanupSelf) {
    if (parent_)
        parent_->removeChild(this, cleanupSelf);
}

void Node::removeChild(Node* child, bool cleanupChild) {
    if (!child)
        return;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i] == child) {
            detachChild(child, i, cleanupChild);
            return;
        }
    }
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
    if (Node* child = childByTag(tag))
        removeChild(child, cleanupChild);
}

// Works from the back, so that no erase has to shift other children. The list is read afresh on
// each pass, so children added by an exit hook are removed as well.
void Node::removeAllChildren(bool cleanupChildren) {
    while (!children_.empty())
        detachChild(children_.back(), children_.size() - 1, cleanupChildren);
}

Node* Node::childByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag)
            return child;
    }
    return nullptr;
}

Node* Node::childByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name)
            return child;
    }
    return nullptr;
}

// Tests each child before its descendants, and those before the next sibling. A match deep under
// the first child therefore wins over a match that is the second child itself.
Node* Node::findByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name)
            return child;
        if (Node* found = child->findByName(name))
            return found;
    }
    return nullptr;
}

// Climbs to the topmost node; in a detached subtree that is usually no Scene, and the cast then
// yields null. A scene returns itself.
Scene* Node::scene() const {
    const Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setUserObject(RefCounted* object) {
    assignRetained(userObject_, object);
}

// --- geometry ------------------------------------------------------------------------------------

void Node::setPosition(Point position) {
    // Setting the same position again keeps the cached matrix, so code may do it every frame at
    // little cost.
    if (position.x == position_.x && position.y == position_.y)
        return;
    position_ = position;
    transformDirty_ = true;
}

void Node::setAnchorPoint(Point anchor) {
    anchor_ = anchor;
    transformDirty_ = true;
}

// The anchor is a fraction of the size, so the pivot moves too: at anchor 0.5, growing the width
// from 100 to 200 shifts it from 50 to 100.
void Node::setContentSize(Size size) {
    size_ = size;
    transformDirty_ = true;
}

void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
    transformDirty_ = true;
}

void Node::setScaleX(float scale) {
    scaleX_ = scale;
    transformDirty_ = true;
}

void Node::setScaleY(float scale) {
    scaleY_ = scale;
    transformDirty_ = true;
}

void Node::setRotation(float degrees) {
    if (degrees == rotation_)
        return;
    rotation_ = degrees;
    transformDirty_ = true;
}

void Node::setSkew(float skewXDegrees, float skewYDegrees) {
    skewX_ = skewXDegrees;
    skewY_ = skewYDegrees;
    transformDirty_ = true;
}

void Node::setPositionIsLowerLeft(bool value) {
    positionIsLowerLeft_ = value;
    transformDirty_ = true;
}

// Builds the matrix that moves the anchor to the origin, skews, scales, rotates, then moves the
// result to the pivot. At 90 degrees cos is 0 and sin is 1, so (1, 0) maps to (0, -1), a clockwise
// quarter turn. An override that depends on further state must call markTransformDirty when that
// state changes, or localTransform keeps returning the old matrix.
Transform2D Node::computeLocalTransform() const {
    const Point anchor = anchorPointInPoints();
    // Sine and cosine only when the rotation changed since they were last taken.
    if (rotation_ != trigDegrees_) {
        const float radians = degreesToRadians(rotation_);
        cos_ = std::cos(radians);
        sin_ = std::sin(radians);
        trigDegrees_ = rotation_;
    }
    const float cs = cos_;
    const float sn = sin_;
    // Rotation is clockwise-positive with y up: (x, y) -> (x cos + y sin, -x sin + y cos).
    Transform2D rs{cs * scaleX_, -sn * scaleX_, sn * scaleY_, cs * scaleY_, 0.0f, 0.0f};
    // Skew is the right-hand factor, so it acts before scale and rotation. A skewX of 45 degrees
    // has tangent 1 and moves (0, 10) to (10, 10).
    if (skewX_ != 0.0f || skewY_ != 0.0f) {
        Transform2D skew{
            1.0f, std::tan(degreesToRadians(-skewY_)), std::tan(degreesToRadians(skewX_)), 1.0f, 0, 0};
        rs = rs * skew;
    }
    // Adding the anchor offset cancels the -anchor shift at scale 1, leaving the corner at
    // position_. With position 0, width 100, anchor 0.5 and scale 2, the pivot is 50 and tx is
    // -100 + 50 = -50, so the node grows evenly about its centre.
    const Point pivot = positionIsLowerLeft_ ? position_ + anchor : position_;
    // translation(pivot) * rs * translation(-anchor), written out (the same arithmetic).
    rs.tx = rs.a * -anchor.x + rs.c * -anchor.y + pivot.x;
    rs.ty = rs.b * -anchor.x + rs.d * -anchor.y + pivot.y;
    return rs;
}

// Recomputes only after a setter has marked the matrix stale. The reference is to the cache
// itself, so its contents change with a later recomputation.
const Transform2D& Node::localTransform() const {
    if (transformDirty_) {
        localTransform_ = computeLocalTransform();
        transformDirty_ = false;
    }
    return localTransform_;
}

Transform2D Node::nodeToWorldTransform() const {
    Transform2D t = localTransform();
    // Each ancestor multiplies from the left, so a point passes through the node's own matrix
    // first and the root's last.
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->localTransform() * t;
    return t;
}

Point Node::convertToWorldSpace(Point nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Point Node::convertToNodeSpace(Point worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

// The anchor offset is added in node space, before the transform, so (0, 0) stands for the anchor:
// (50, 25) in a 100 by 50 node anchored at its centre.
Point Node::convertToWorldSpaceAR(Point nodePoint) const {
    return convertToWorldSpace(nodePoint + anchorPointInPoints());
}

Point Node::convertToNodeSpaceAR(Point worldPoint) const {
    return convertToNodeSpace(worldPoint) - anchorPointInPoints();
}

// Covers only this node's own content size; children reaching outside it are not counted.
Rect Node::boundingBox() const {
    return localTransform().applyToRect(Rect{0.0f, 0.0f, size_.width, size_.height});
}

// --- appearance ----------------------------------------------------------------------------------

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_)
            return false;
    }
    return true;
}

// The parent re-sorts later, not here. arrival_ stays as it was, so a node raised and then lowered
// again returns to its old place among equals.
void Node::setZOrder(int z) {
    if (z == zOrder_)
        return;
    zOrder_ = z;
    if (parent_)
        parent_->childrenNeedSort_ = true;
}

void Node::setColor(Color color) {
    // Alpha is fixed at 255 so that opacity_ remains the only source of transparency.
    color_ = Color{color.r, color.g, color.b, 255};
    updateDisplayed(parent_ ? parent_->displayedColor_ : Color::white(),
                    parent_ ? parent_->displayedOpacity_ : 255);
}

void Node::setOpacity(unsigned char opacity) {
    opacity_ = opacity;
    updateDisplayed(parent_ ? parent_->displayedColor_ : Color::white(),
                    parent_ ? parent_->displayedOpacity_ : 255);
}

Color Node::displayedColor() const {
    return displayedColor_;
}

unsigned char Node::displayedOpacity() const {
    return displayedOpacity_;
}

// Combines own and parent values, then passes the result down. A red of 200 under a parent red of
// 128 becomes (25600 + 127) / 255 = 100. With cascading off, the node's own value is used as it
// is.
void Node::updateDisplayed(Color parentColor, unsigned char parentOpacity) {
    Color c = color_;
    if (cascadeColor_ && !(parentColor.r == 255 && parentColor.g == 255 && parentColor.b == 255)) {
        c = {multiplyChannel(c.r, parentColor.r), multiplyChannel(c.g, parentColor.g),
             multiplyChannel(c.b, parentColor.b), 255};
    }
    unsigned char o =
        cascadeOpacity_ && parentOpacity != 255 ? multiplyChannel(opacity_, parentOpacity) : opacity_;
    // An unchanged result ends the walk here, which keeps the call in every visit cheap. Children
    // need no update, as their input from this node is the same.
    if (c == displayedColor_ && o == displayedOpacity_)
        return;
    displayedColor_ = c;
    displayedOpacity_ = o;
    // The new values are stored before the hook runs, so an override can read them through
    // displayedColor and displayedOpacity.
    displayedColorChanged();
    for (Node* child : children_)
        child->updateDisplayed(displayedColor_, displayedOpacity_);
}

// --- time ----------------------------------------------------------------------------------------

void Node::scheduleUpdate(int priority) {
    Scheduler::instance().scheduleUpdate(this, priority, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    Scheduler::instance().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(const std::string& key, std::function<void(float)> callback, float intervalSeconds,
                    int repeatCount, float delaySeconds) {
    Scheduler::instance().schedule(this, key, std::move(callback), intervalSeconds, repeatCount,
                                   delaySeconds);
}

void Node::scheduleOnce(const std::string& key, std::function<void(float)> callback, float delaySeconds) {
    // A repeat count of 0 means one run, as the count excludes the first; with interval 0 only the
    // delay sets the time.
    Scheduler::instance().schedule(this, key, std::move(callback), 0.0f, 0, delaySeconds);
}

void Node::unschedule(const std::string& key) {
    Scheduler::instance().unschedule(this, key);
}

void Node::unscheduleAll() {
    Scheduler::instance().unscheduleAll(this);
}

Action* Node::runAction(Action* action) {
    if (!action) {
        logAssert("Node::runAction with a null action");
        return nullptr;
    }
    ActionRunner::instance().add(action, this);
    return action;
}

void Node::stopAllActions() {
    ActionRunner::instance().removeAllFrom(this);
}

void Node::stopAction(Action* action) {
    ActionRunner::instance().remove(action);
}

void Node::stopActionByTag(int tag) {
    ActionRunner::instance().removeByTag(this, tag, false);
}

void Node::stopAllActionsByTag(int tag) {
    ActionRunner::instance().removeByTag(this, tag, true);
}

Action* Node::actionByTag(int tag) const {
    return ActionRunner::instance().byTag(this, tag);
}

std::size_t Node::runningActionCount() const {
    return ActionRunner::instance().countFor(this);
}

// --- lifecycle -----------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are told, so that a child added by one of their hooks is entered at
    // once by insertChild.
    running_ = true;
    updateDisplayed(parent_ ? parent_->displayedColor_ : Color::white(),
                    parent_ ? parent_->displayedOpacity_ : 255);
    // Copy: a child's onEnter may add or remove siblings.
    std::vector<Retained<Node>> kids(children_.begin(), children_.end());
    for (auto& child : kids) {
        // Skips a child that an earlier hook removed, and one that insertChild has already entered
        // after it was taken out and added again.
        if (child->parent_ == this && !child->running_)
            child->onEnter();
    }
}

void Node::onEntranceComplete() {
    // The retained copy keeps each child alive through the loop even if a hook removes it; the
    // parent test below then passes it over.
    std::vector<Retained<Node>> kids(children_.begin(), children_.end());
    for (auto& child : kids) {
        if (child->parent_ == this)
            child->onEntranceComplete();
    }
}

// Nothing is marked as stopped yet: detachChild runs this through the whole subtree before onExit
// clears any running_ flag.
void Node::onExitStart() {
    std::vector<Retained<Node>> kids(children_.begin(), children_.end());
    for (auto& child : kids) {
        if (child->parent_ == this)
            child->onExitStart();
    }
}

void Node::onExit() {
    // Cleared first, so a child added by an exit hook is not entered into a tree that is leaving.
    running_ = false;
    std::vector<Retained<Node>> kids(children_.begin(), children_.end());
    for (auto& child : kids) {
        if (child->parent_ == this && child->running_)
            child->onExit();
    }
}

// Leaves the tree and running_ untouched. It walks children_ directly rather than a copy, so an
// override must not add or remove children of this node's parent.
void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    for (Node* child : children_)
        child->cleanup();
}

// --- drawing -------------------------------------------------------------------------------------

void Node::sortChildren() {
    if (!childrenNeedSort_)
        return;
    // Insertion order breaks ties even after earlier sorts have moved nodes about. Children with
    // (z, arrival) of (0, 5), (0, 3) and (-1, 9) end up as 9, 3, 5.
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
    });
    childrenNeedSort_ = false;
}

void Node::visit(Renderer& renderer, const Transform2D& parentWorld, Color parentColor,
                 unsigned char parentOpacity) {
    // A hidden node leaves out its whole subtree, whose displayed colours are then not refreshed
    // by this visit.
    if (!visible_)
        return;
    updateDisplayed(parentColor, parentOpacity);
    const Transform2D world = parentWorld * localTransform();
    if (childrenNeedSort_)
        sortChildren();
    // Both loops share this index and rely on the sorted order. For z-orders -2, -1, 0, 3 the
    // first loop stops at index 2, the node draws itself, and the second loop goes on from there.
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) {
        children_[i]->visit(renderer, world, displayedColor_, displayedOpacity_);
    }
    draw(renderer, world);
    for (; i < children_.size(); ++i)
        children_[i]->visit(renderer, world, displayedColor_, displayedOpacity_);
}

void Node::draw(Renderer&, const Transform2D&) {}

}  // namespace engine
