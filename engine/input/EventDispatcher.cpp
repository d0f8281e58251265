/*
 * Routes touches, keys, controller input and the actions derived from them to registered
 * listeners. Each new event gets a freshly sorted, retained snapshot from ordered(), and canHear()
 * is asked again just before each call because an earlier callback may have changed things. A
 * touch differs after its beginning: moves, ends and cancels go only to the listeners that claimed
 * it. Removal happens in two steps: unregister() silences a listener at once, and compact() drops
 * it from the list when no dispatch is running. Keys, buttons and axes feed holdAction(), which
 * merges several inputs into one down and one up per action.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/input/ActionListener.h"
#include "engine/input/ControllerListener.h"
#include "engine/input/InputBindings.h"
#include "engine/input/KeyListener.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// Numbers every visible node of the tree in drawing order (later = drawn on top).
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, int>& order, int& next) {
    // Skips the whole subtree, so nodes under an invisible parent get no number and ordered()
    // leaves their listeners out.
    if (!node->isVisible())
        return;
    // The two loops below split the children at the first z-order >= 0, which works only if the
    // negative ones come first.
    node->sortChildren();
    const auto& kids = node->children();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->zOrder() < 0; ++i)
        numberInDrawOrder(kids[i], order, next);
    // With children at z-order -1 and 2, the first child gets 0, the node itself 1 and the second
    // child 2.
    order[node] = next++;
    for (; i < kids.size(); ++i)
        numberInDrawOrder(kids[i], order, next);
}

// Keeps a dispatch depth count balanced on every path out of a dispatch.
struct DispatchScope {
    // While the count is above zero compact() returns at once, so nested dispatches keep every
    // removed listener listed until the outermost one ends.
    explicit DispatchScope(int& depth) : depth_(depth) { ++depth_; }
    ~DispatchScope() { --depth_; }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
    int& depth_;
};

}  // namespace

EventDispatcher& EventDispatcher::instance() {
    // Never destroyed: nodes destroyed during static destruction still report here.
    static EventDispatcher* dispatcher = new EventDispatcher();
    return *dispatcher;
}

// --- listeners -----------------------------------------------------------------------------------

void EventDispatcher::add(EventListener* listener, Node* node, bool bound, int fixedPriority) {
    if (!listener) {
        logAssert("EventDispatcher::addListener with a null listener");
        return;
    }
    if (bound && !node) {
        logAssert("EventDispatcher::addListener with a null node");
        return;
    }
    if (listener->registered_) {
        logAssert("EventDispatcher::addListener: the listener is already registered");
        return;
    }
    // Still listed but not registered means it was removed during a dispatch and compact() has not
    // run yet. Its stale entry in removed_ is harmless, since compact() skips registered
    // listeners.
    if (listener->listed_) {
        // Removed and added again before it was dropped: it keeps its place (and the list's reference).
        if (listener->boundToNode_ && listener->node_) {
            // Takes it off the previous node's list; otherwise the push at the end would leave a
            // duplicate there, or an entry on a node it no longer belongs to.
            auto& own = listener->node_->boundListeners_;
            if (auto it = std::find(own.begin(), own.end(), listener); it != own.end())
                own.erase(it);
        }
    } else {
        listener->retain();
        listener->listed_ = true;
        // The listener remembers its slot so that compact() can drop it without searching the
        // list.
        listener->index_ = listeners_.size();
        listeners_.push_back(listener);
    }
    listener->registered_ = true;
    listener->boundToNode_ = bound;
    listener->node_ = bound ? node : nullptr;
    listener->fixedPriority_ = fixedPriority;
    // A fresh number on each registration puts a listener that was removed and added again behind
    // its equals.
    listener->order_ = nextOrder_++;
    if (bound)
        node->boundListeners_.push_back(listener);
}

void EventDispatcher::addListener(EventListener* listener, Node* node) {
    add(listener, node, true, 0);
}

void EventDispatcher::addListener(EventListener* listener, int fixedPriority) {
    add(listener, nullptr, false, fixedPriority);
}

// Only marks the listener and queues it. listeners_ and the node's list stay untouched, so callers
// may be iterating over either; they call compact() afterwards.
void EventDispatcher::unregister(EventListener* listener) {
    listener->registered_ = false;
    removed_.push_back(listener);
    needsCompact_ = true;
}

void EventDispatcher::compact() {
    if (dispatching_ > 0 || !needsCompact_)
        return;
    needsCompact_ = false;
    std::vector<EventListener*> removed;
    // Works on a swapped-out copy, so removals triggered by the releases at the end queue into a
    // fresh removed_ and can run their own compact().
    removed.swap(removed_);
    std::vector<EventListener*> gone;
    for (EventListener* l : removed) {
        // Added again since (it keeps its place), or already dropped by an earlier entry.
        if (l->registered_ || !l->listed_)
            continue;
        gone.push_back(l);
        const std::size_t index = l->index_;
        // Fills the gap with the last entry: dropping slot 1 of 4 moves slot 3 into slot 1 and
        // updates its index. If the listener is itself the last, it is assigned to itself and then
        // popped.
        listeners_[index] = listeners_.back();
        listeners_[index]->index_ = index;
        listeners_.pop_back();
        l->listed_ = false;
        if (l->boundToNode_ && l->node_) {
            auto& own = l->node_->boundListeners_;
            if (auto it = std::find(own.begin(), own.end(), l); it != own.end())
                own.erase(it);
        }
    }
    // Released after the lists are consistent: a listener's destruction may run arbitrary code.
    for (EventListener* l : gone)
        l->release();
}

void EventDispatcher::removeListener(EventListener* listener) {
    if (!listener || !listener->registered_)
        return;
    unregister(listener);
    compact();
}

void EventDispatcher::removeListenersOf(const Node* node) {
    if (!node)
        return;
    // Safe to iterate directly because unregister() leaves boundListeners_ alone; compact() edits
    // it only after the loop.
    for (EventListener* l : node->boundListeners_) {
        if (l->registered_)
            unregister(l);
    }
    compact();
}

void EventDispatcher::nodeDestroyed(const Node* node) {
    if (node->boundListeners_.empty())
        return;
    std::vector<EventListener*> bound;
    // Empties the node's list first, and the loop clears each node_, so neither compact() nor a
    // later dispatch touches the dying node.
    bound.swap(const_cast<Node*>(node)->boundListeners_);
    for (EventListener* l : bound) {
        l->node_ = nullptr;
        // A listener already unregistered is waiting in removed_, so it only needs its node
        // pointer cleared.
        if (l->registered_)
            unregister(l);
    }
    compact();
}

std::size_t EventDispatcher::listenerCount() const {
    // Counts registered entries rather than taking the list's size, because removed listeners stay
    // listed until compact() runs.
    return static_cast<std::size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                                  [](const EventListener* l) { return l->registered_; }));
}

// A node-bound listener depends on its node's state at the moment of asking, so pausing or hiding
// the node silences it without unregistering it.
bool EventDispatcher::canHear(const EventListener& l) const {
    if (!l.registered_ || !l.enabled_)
        return false;
    if (!l.boundToNode_)
        return true;
    const Node* node = l.node_;
    return node && node->isRunning() && !node->isPaused() && node->isVisibleInTree();
}

std::vector<Retained<EventListener>> EventDispatcher::ordered(int kind) {
    std::unordered_map<const Node*, int> drawIndex;
    int next = 0;
    // The tree is walked at most once per call, and only if a node-bound listener of this kind can
    // hear; otherwise the cost is skipped.
    bool walked = false;
    using Key = std::tuple<int, int, std::uint64_t>;
    // Keys sort ascending by group, rank, then registration order. Fixed priority -5 gives (0,
    // -5), a node drawn 7th gives (1, -7) and sorts before one drawn 3rd at (1, -3), and fixed
    // priority 0 gives (2, 0) and comes last.
    std::vector<std::pair<Key, EventListener*>> keyed;
    for (EventListener* l : listeners_) {
        if (static_cast<int>(l->kind()) != kind || !canHear(*l))
            continue;
        if (!l->boundToNode_) {
            keyed.push_back({{l->fixedPriority_ < 0 ? 0 : 2, l->fixedPriority_, l->order_}, l});
            continue;
        }
        if (!walked) {
            walked = true;
            if (Scene* scene = SceneRunner::instance().runningScene())
                numberInDrawOrder(scene, drawIndex, next);
        }
        auto it = drawIndex.find(l->node_);
        if (it == drawIndex.end())
            continue;  // running, but not in the running scene's visible tree
        keyed.push_back({{1, -it->second, l->order_}, l});
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The result retains its listeners, so a callback that removes or releases one cannot destroy
    // it while the caller still walks the snapshot.
    std::vector<Retained<EventListener>> out;
    out.reserve(keyed.size());
    for (auto& k : keyed)
        out.emplace_back(k.second);
    return out;
}

// --- touches -------------------------------------------------------------------------------------

void EventDispatcher::touchBegan(int id, Point location) {
    if (touches_.count(id)) {
        ENGINE_LOG_DEBUG("input", "touch %d began again while active; cancelling the old one", id);
        touchCancelled(id);
    }
    // Stored before any listener is asked, so a callback can already find the touch with
    // activeTouch() or end it.
    touches_.insert_or_assign(id, ActiveTouch{Touch(id, location), {}});
    // A separate copy for the callbacks, since the stored entry may be erased while they run.
    const Touch touch(id, location);
    {
        DispatchScope scope(dispatching_);
        for (Retained<EventListener>& l : ordered(static_cast<int>(EventListener::Kind::Touch))) {
            auto* listener = static_cast<TouchListener*>(l.get());
            if (!canHear(*listener) || !listener->onBegan)
                continue;
            auto began = listener->onBegan;  // the callback may replace its own function
            if (!began(touch))
                continue;
            // Looked up anew after each callback, because the callback may have changed touches_
            // and made an earlier iterator invalid.
            auto it = touches_.find(id);
            if (it == touches_.end())
                break;  // the touch was ended or cancelled from inside the callback
            it->second.claimers.push_back(l);
            // A claim alone lets listeners further back claim the same touch too; only a
            // swallowing claimer stops the search.
            if (listener->swallowsTouches())
                break;
        }
    }
    auto it = touches_.find(id);
    if (it != touches_.end() && it->second.claimers.empty())
        touches_.erase(it);  // nobody wants it: later moves and ends are ignored
    compact();
}

void EventDispatcher::deliver(int id, Phase phase, Point location) {
    auto it = touches_.find(id);
    if (it == touches_.end())
        return;
    // A cancel carries no position of its own, so the touch keeps its last known location.
    if (phase != Phase::Cancelled)
        it->second.touch.moveTo(location);
    const Touch touch = it->second.touch;
    // Copied because a callback may end this touch and erase the entry that owns the list; the
    // copy also keeps the claimers alive.
    const std::vector<Retained<EventListener>> claimers = it->second.claimers;
    // An end or cancel erases the entry before the callbacks, so they see the touch as inactive
    // and may begin a new one with the same id.
    if (phase != Phase::Moved)
        touches_.erase(it);
    DispatchScope scope(dispatching_);
    for (const Retained<EventListener>& l : claimers) {
        auto* listener = static_cast<TouchListener*>(l.get());
        if (!listener->registered_)
            continue;
        if (phase == Phase::Moved) {
            // Moves are withheld while the node is paused or hidden, but ends and cancels below
            // check only registration, so a claimer still learns that its touch is over.
            if (canHear(*listener) && listener->onMoved) {
                auto fn = listener->onMoved;
                fn(touch);
            }
        } else if (phase == Phase::Ended) {
            if (listener->onEnded) {
                auto fn = listener->onEnded;
                fn(touch);
            }
        } else if (listener->onCancelled) {
            auto fn = listener->onCancelled;
            fn(touch);
        }
    }
}

void EventDispatcher::touchMoved(int id, Point location) {
    deliver(id, Phase::Moved, location);
    compact();
}

void EventDispatcher::touchEnded(int id, Point location) {
    deliver(id, Phase::Ended, location);
    compact();
}

void EventDispatcher::touchCancelled(int id) {
    deliver(id, Phase::Cancelled, {});
    compact();
}

void EventDispatcher::cancelAllTouches() {
    // Ids are gathered first because each cancel erases from touches_ and runs callbacks that may
    // change it further.
    std::vector<int> ids;
    for (const auto& [id, t] : touches_)
        ids.push_back(id);
    for (int id : ids)
        touchCancelled(id);
}

const Touch* EventDispatcher::activeTouch(int id) const {
    auto it = touches_.find(id);
    return it == touches_.end() ? nullptr : &it->second.touch;
}

// --- keys and controllers ------------------------------------------------------------------------

template <typename Fn>
void EventDispatcher::broadcast(int kind, Fn&& call) {
    {
        // The inner block ends this scope before compact() is called; inside it the depth would
        // still be above zero and nothing would be dropped.
        DispatchScope scope(dispatching_);
        for (Retained<EventListener>& l : ordered(kind)) {
            if (canHear(*l) && call(l.get()))
                break;
        }
    }
    compact();
}

void EventDispatcher::keyDown(const std::string& key) {
    keyDown(key, InputBindings::scancodeFromName(key));
}

void EventDispatcher::keyUp(const std::string& key) {
    auto it = keysDown_.find(key);
    // Passes the scancode recorded at key-down when there is one. For a key that is not down the
    // looked-up value has no effect, as the overload returns early.
    keyUp(key, it == keysDown_.end() ? InputBindings::scancodeFromName(key) : it->second);
}

void EventDispatcher::keyDown(const std::string& key, int scancode) {
    // emplace() fails when the name is already present, which filters repeats. The key is recorded
    // before listeners run, so isKeyDown() is true inside their callbacks.
    if (!keysDown_.emplace(key, scancode).second)
        return;
    bool consumed = false;
    broadcast(static_cast<int>(EventListener::Kind::Key), [&](EventListener* l) {
        auto* k = static_cast<KeyListener*>(l);
        auto byName = k->onKeyDown;
        auto byScancode = k->onScancodeDown;
        // The name callback is asked first; if it consumes the key, the scancode callback of the
        // same listener is not called.
        consumed = (byName && byName(key)) || (byScancode && byScancode(scancode));
        return consumed;
    });
    // A consumed key is still recorded as down but presses no action. Scancode 0 is never looked
    // up in the bindings.
    if (consumed || scancode == 0)
        return;
    for (const std::string& action : InputBindings::instance().actionsForKey(scancode))
        holdAction(action, "key:" + std::to_string(scancode), true);
}

void EventDispatcher::keyUp(const std::string& key, int scancode) {
    auto it = keysDown_.find(key);
    if (it == keysDown_.end())
        return;
    // The scancode the key went down with: the layout cannot change what is let go.
    scancode = it->second;
    keysDown_.erase(it);
    // The result only decides whether listeners further back hear the release; actions are let go
    // below even when the key-up is consumed.
    broadcast(static_cast<int>(EventListener::Kind::Key), [&](EventListener* l) {
        auto* k = static_cast<KeyListener*>(l);
        auto byName = k->onKeyUp;
        auto byScancode = k->onScancodeUp;
        return (byName && byName(key)) || (byScancode && byScancode(scancode));
    });
    if (scancode != 0)
        releaseActionsOf("key:" + std::to_string(scancode));
}

void EventDispatcher::releaseAllKeys() {
    // Iterates over a copy because keyUp() erases each key from keysDown_.
    const std::map<std::string, int> held = keysDown_;
    for (const auto& [key, scancode] : held)
        keyUp(key, scancode);
}

void EventDispatcher::holdAction(const std::string& action, const std::string& source, bool down) {
    if (down) {
        std::set<std::string>& holders = actionsHeld_[action];
        // Read before the insert: only the change from no holder to one is announced. With
        // "key:44" already holding an action, a press from "button:0:a" adds a second holder
        // silently.
        const bool first = holders.empty();
        holders.insert(source);
        if (!first)
            return;
        broadcast(static_cast<int>(EventListener::Kind::Action), [&](EventListener* l) {
            auto fn = static_cast<ActionListener*>(l)->onActionDown;
            return fn && fn(action);
        });
        return;
    }
    auto it = actionsHeld_.find(action);
    // The middle test also does the removal. Nothing is announced if this input was not holding
    // the action, or if another input still is.
    if (it == actionsHeld_.end() || it->second.erase(source) == 0 || !it->second.empty())
        return;
    // The entry must go, not just its holders, because isActionDown() tests for its presence.
    // Erasing it first also makes the action read as up inside the callbacks.
    actionsHeld_.erase(it);
    broadcast(static_cast<int>(EventListener::Kind::Action), [&](EventListener* l) {
        auto fn = static_cast<ActionListener*>(l)->onActionUp;
        return fn && fn(action);
    });
}

void EventDispatcher::releaseActionsOf(const std::string& sourcePrefix) {
    // Pairs are copied out first, since holdAction() edits actionsHeld_ and runs callbacks while
    // releasing.
    std::vector<std::pair<std::string, std::string>> held;
    for (const auto& [action, holders] : actionsHeld_) {
        for (const std::string& source : holders) {
            if (source.compare(0, sourcePrefix.size(), sourcePrefix) == 0)
                held.emplace_back(action, source);
        }
    }
    for (const auto& [action, source] : held)
        holdAction(action, source, false);
}

void EventDispatcher::controllerConnected(int controller, const std::string& name) {
    broadcast(static_cast<int>(EventListener::Kind::Controller), [&](EventListener* l) {
        auto fn = static_cast<ControllerListener*>(l)->onConnected;
        if (fn)
            fn(controller, name);
        // Never consumes, so every controller listener able to hear gets the news; onDisconnected
        // works the same way.
        return false;
    });
}

void EventDispatcher::controllerDisconnected(int controller) {
    // The closing colon keeps controller 1 from matching the inputs of controller 12. Releasing
    // before the broadcast lets action listeners hear the up before onDisconnected runs.
    releaseActionsOf("button:" + std::to_string(controller) + ":");
    releaseActionsOf("axis:" + std::to_string(controller) + ":");
    broadcast(static_cast<int>(EventListener::Kind::Controller), [&](EventListener* l) {
        auto fn = static_cast<ControllerListener*>(l)->onDisconnected;
        if (fn)
            fn(controller);
        return false;
    });
}

void EventDispatcher::controllerButton(int controller, const std::string& button, bool down) {
    bool consumed = false;
    broadcast(static_cast<int>(EventListener::Kind::Controller), [&](EventListener* l) {
        auto* c = static_cast<ControllerListener*>(l);
        auto fn = down ? c->onButtonDown : c->onButtonUp;
        consumed = fn && fn(controller, button);
        return consumed;
    });
    const std::string source = "button:" + std::to_string(controller) + ":" + button;
    // Releases come before the consumed check, so a listener that consumes the button-up cannot
    // leave an action held.
    if (!down) {
        releaseActionsOf(source);
        return;
    }
    if (consumed)
        return;
    for (const std::string& action : InputBindings::instance().actionsForButton(button))
        holdAction(action, source, true);
}

void EventDispatcher::controllerAxis(int controller, const std::string& axis, float value) {
    bool consumed = false;
    broadcast(static_cast<int>(EventListener::Kind::Controller), [&](EventListener* l) {
        auto fn = static_cast<ControllerListener*>(l)->onAxis;
        consumed = fn && fn(controller, axis, value);
        return consumed;
    });
    for (const auto& [action, threshold] : InputBindings::instance().bindingsForAxis(axis)) {
        char source[160];
        // The threshold is part of the source, so opposite bindings on one axis hold separately,
        // such as "axis:0:leftx:-0.5" and "axis:0:leftx:0.5".
        std::snprintf(source, sizeof source, "axis:%d:%s:%g", controller, axis.c_str(),
                      static_cast<double>(threshold));
        // The threshold's sign gives the direction: at -0.5 a value of -0.8 presses and -0.3 does
        // not, while at 0.5 a value of 0.7 presses. Repeated values on the same side change
        // nothing in holdAction().
        const bool beyond = threshold < 0.0f ? value <= threshold : value >= threshold;
        // A consumed move presses nothing new, but a stick coming back always lets go.
        holdAction(action, source, beyond && !consumed);
    }
}

void EventDispatcher::reset() {
    // Held touches, keys and actions are forgotten without any cancel or up callbacks.
    touches_.clear();
    keysDown_.clear();
    actionsHeld_.clear();
    std::vector<EventListener*> all;
    all.swap(listeners_);
    removed_.clear();
    // Every listener is detached before the first release below, so code run by a destructor finds
    // no half-cleared links.
    for (EventListener* l : all) {
        if (l->boundToNode_ && l->node_)
            l->node_->boundListeners_.clear();
        l->registered_ = false;
        l->listed_ = false;
        l->node_ = nullptr;
    }
    needsCompact_ = false;
    for (EventListener* l : all)
        l->release();
}

}  // namespace engine
