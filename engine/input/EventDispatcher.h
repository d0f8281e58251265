#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"
#include "engine/input/Touch.h"

namespace engine {

class EventListener;
class Node;

// Hands touches, keys and controller events to listeners, front-most first.
//
// Order: listeners with a negative fixed priority (lower first), then node-bound listeners by the drawing
// order of their nodes in the running scene, front-most first (the tree walked as it is drawn: children
// with negative z-order, the node, the other children; several listeners of one node in the order they
// were added), then listeners with a fixed priority >= 0 (lower first).
//
// Input arrives either from the platform (SdlInput translates SDL events) or from the injection functions
// below, which take design points (origin bottom-left, y up); the automation driver uses them so scripted
// input takes the same path. The mouse is touch 0 and SDL fingers take ids from 1; injected touches may
// use any other ids.
//
// Everything runs on the main thread. Listeners may add or remove listeners, remove or destroy nodes
// and begin or end touches from inside a callback; removed listeners never hear another event.
class EventDispatcher {
  public:
    static EventDispatcher& instance();

    // --- listeners (the dispatcher retains them until removed) ------------------------------------
    // Bound to `node`: ordered by the node's drawing order, paused with the node, dropped when the node
    // is destroyed. The node is not retained.
    void addListener(EventListener* listener, Node* node);
    // Not bound to a node, ordered by `fixedPriority` (see above).
    void addListener(EventListener* listener, int fixedPriority);
    void removeListener(EventListener* listener);
    // Removes the listeners bound to `node` (not those of its children).
    void removeListenersOf(const Node* node);
    // Called by Node's destructor.
    void nodeDestroyed(const Node* node);
    [[nodiscard]] std::size_t listenerCount() const;

    // --- touches (design points) -----------------------------------------------------------------
    // A touch that begins with the id of an active one cancels the old one first.
    void touchBegan(int id, Point location);
    // Moves, ends and cancels of an unknown id are ignored.
    void touchMoved(int id, Point location);
    void touchEnded(int id, Point location);
    void touchCancelled(int id);
    // Cancels every active touch (focus lost, the application goes to the background).
    void cancelAllTouches();
    [[nodiscard]] const Touch* activeTouch(int id) const;
    [[nodiscard]] std::size_t activeTouchCount() const { return touches_.size(); }

    // --- keys ------------------------------------------------------------------------------------
    // A key by its name in the current layout and its scancode (its position). A key-down for a key
    // already down is ignored (no auto-repeat); a key-up for a key not down too. A key-down no key
    // listener consumes presses the actions bound to the scancode (InputBindings).
    void keyDown(const std::string& key, int scancode);
    void keyUp(const std::string& key, int scancode);
    // By name only (scripts): the scancode is the one of the key of that name on a US QWERTY keyboard.
    void keyDown(const std::string& key);
    void keyUp(const std::string& key);
    [[nodiscard]] bool isKeyDown(const std::string& key) const { return keysDown_.count(key) != 0; }
    // Releases every held key (focus lost).
    void releaseAllKeys();

    // --- game controllers ------------------------------------------------------------------------
    void controllerConnected(int controller, const std::string& name);
    void controllerDisconnected(int controller);
    void controllerButton(int controller, const std::string& button, bool down);
    // `value` after the dead zone: -1..1 for sticks, 0..1 for triggers.
    void controllerAxis(int controller, const std::string& axis, float value);

    // --- actions (InputBindings) ---------------------------------------------------------------------
    // Down while at least one of its bound inputs is held.
    [[nodiscard]] bool isActionDown(const std::string& action) const {
        return actionsHeld_.count(action) != 0;
    }

    // Drops every listener and touch (tests).
    void reset();

  private:
    EventDispatcher() = default;
    struct ActiveTouch {
        Touch touch;
        std::vector<Retained<EventListener>> claimers;
    };
    enum class Phase { Moved, Ended, Cancelled };

    void add(EventListener* listener, Node* node, bool bound, int fixedPriority);
    void unregister(EventListener* listener);
    void compact();
    // Listeners of a kind that may hear a new event now, in dispatch order.
    std::vector<Retained<EventListener>> ordered(int kind);
    [[nodiscard]] bool canHear(const EventListener& listener) const;
    void deliver(int id, Phase phase, Point location);
    template <typename Fn>
    void broadcast(int kind, Fn&& call);

    // Retained while listed. Dispatch order comes from each listener's keys, not from this list, so a
    // removal swaps the last entry into the gap.
    std::vector<EventListener*> listeners_;
    std::vector<EventListener*> removed_;  // unregistered, dropped from listeners_ by compact()
    std::map<int, ActiveTouch> touches_;
    // Presses or lets go of `action` through one input (`source` names it); listeners hear the first
    // press and the last release.
    void holdAction(const std::string& action, const std::string& source, bool down);
    void releaseActionsOf(const std::string& sourcePrefix);

    std::map<std::string, int> keysDown_;                       // name -> scancode
    std::map<std::string, std::set<std::string>> actionsHeld_;  // action -> the inputs holding it
    std::uint64_t nextOrder_ = 0;
    int dispatching_ = 0;
    bool needsCompact_ = false;
};

}  // namespace engine
