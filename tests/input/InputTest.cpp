/*
 * Checks how touches, keys and controller events travel from SDL or from direct calls through the
 * dispatcher to listeners, and in which order those hear them. Touch tests build small node trees
 * whose listeners write their name and the phase to log_, so one comparison covers who heard what
 * and when. Listeners tied to a node follow the drawing order from front to back, while those with
 * a number stand before or after the nodes. The later tests send raw SDL events through SdlInput
 * and check the mapping to design coordinates, the touch ids and the dead zone of a stick. Runner,
 * dispatcher and SdlInput are shared state, which the fixture resets around each test.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/input/ControllerListener.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyListener.h"
#include "engine/input/SdlInput.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

class InputTest : public testing::Test {
  protected:
    // Ends any scene that is still running and resets the screen before the new scene starts, so
    // that sizes set by an earlier test do not leak into this one.
    void SetUp() override {
        SceneRunner::instance().end();
        EventDispatcher::instance().reset();
        SdlInput::instance().reset();
        resetScreen();
        scene_ = Scene::create();
        SceneRunner::instance().runWithScene(scene_);
    }
    void TearDown() override {
        // Some callbacks capture locals of the test body by reference, and those are gone by now,
        // so no input may reach the listeners from here on.
        EventDispatcher::instance().reset();
        SdlInput::instance().reset();
        SceneRunner::instance().end();
        resetScreen();
    }
    // Drawable and design size are equal, which gives a scale of 1 and no bars. A window size of 0
    // means the same size as the drawable.
    static void resetScreen() {
        SceneRunner::instance().setDesignResolution({1280, 720}, ResolutionPolicy::ShowAll);
        SceneRunner::instance().setFramePixelSize({1280, 720});
        SceneRunner::instance().setWindowSize({0, 0});
    }

    // A node under `parent` with a touch listener that writes "<name>:<phase>" into log_.
    Node* listening(Node* parent, const std::string& name, int z, bool claim = true, bool swallow = false) {
        Node* n = Node::create();
        n->setName(name);
        parent->addChild(n, z);
        TouchListener* l = TouchListener::create();
        l->setSwallowTouches(swallow);
        // Name and claim are captured by value because the callback runs long after this function
        // has returned. The returned claim decides whether the listener hears the rest of the
        // touch.
        l->onBegan = [this, name, claim](const Touch&) {
            log_.push_back(name + ":began");
            return claim;
        };
        l->onMoved = [this, name](const Touch&) { log_.push_back(name + ":moved"); };
        l->onEnded = [this, name](const Touch&) { log_.push_back(name + ":ended"); };
        l->onCancelled = [this, name](const Touch&) { log_.push_back(name + ":cancelled"); };
        EventDispatcher::instance().addListener(l, n);
        // Kept in the order of the calls, so a test can reach a listener by index or as the last
        // one added. The pointers are not owned and go stale once a listener is destroyed.
        listeners_.push_back(l);
        return n;
    }

    Scene* scene_ = nullptr;
    std::vector<std::string> log_;
    std::vector<TouchListener*> listeners_;
};

using Log = std::vector<std::string>;

// Hearing order is the drawing order reversed, parents included: p is drawn after its child at -1
// and before its children at 0 and 2, so it hears between zero and neg.
TEST_F(InputTest, FrontMostNodeHearsFirstAndClaimersGetTheRest) {
    // Drawn in this order: neg, p, zero, pos, q. Listeners are added in a shuffled order.
    Node* p = Node::create();
    scene_->addChild(p, 0);
    listening(p, "zero", 0);
    Node* q = listening(scene_, "q", 1, /*claim=*/false);
    listening(p, "pos", 2);
    listening(p, "neg", -1);
    TouchListener* pl = TouchListener::create();
    pl->onBegan = [this](const Touch&) {
        log_.push_back("p:began");
        return true;
    };
    pl->onEnded = [this](const Touch&) { log_.push_back("p:ended"); };
    EventDispatcher::instance().addListener(pl, p);
    (void)q;

    EventDispatcher& d = EventDispatcher::instance();
    d.touchBegan(3, {10, 10});
    EXPECT_EQ(log_, (Log{"q:began", "pos:began", "zero:began", "p:began", "neg:began"}));
    log_.clear();
    d.touchMoved(3, {20, 15});
    // The delta is the step from the previous position, (20, 15) - (10, 10) = (10, 5), while the
    // start location stays where the touch began.
    EXPECT_EQ(d.activeTouch(3)->delta(), (Point{10, 5}));
    EXPECT_EQ(d.activeTouch(3)->startLocation(), (Point{10, 10}));
    d.touchEnded(3, {30, 30});
    // q did not claim; p has no moved callback.
    EXPECT_EQ(log_, (Log{"pos:moved", "zero:moved", "neg:moved", "pos:ended", "zero:ended", "p:ended",
                         "neg:ended"}));
    EXPECT_EQ(d.activeTouchCount(), 0u);
}

// Swallowing counts only together with a claim. Front asks to swallow but refuses the touch, so
// middle still hears it; middle claims and swallows, so back hears nothing.
TEST_F(InputTest, SwallowingClaimStopsTheOthersButARefusalDoesNot) {
    listening(scene_, "back", 0);
    listening(scene_, "middle", 1, /*claim=*/true, /*swallow=*/true);
    listening(scene_, "front", 2, /*claim=*/false, /*swallow=*/true);
    EventDispatcher& d = EventDispatcher::instance();
    d.touchBegan(1, {0, 0});
    d.touchEnded(1, {0, 0});
    EXPECT_EQ(log_, (Log{"front:began", "middle:began", "middle:ended"}));

    // Fixed priorities: negative before every node, the rest after.
    log_.clear();
    // Index 1 is middle. If it still swallowed, neither back nor the listener at priority 5 would
    // hear the next touch.
    listeners_[1]->setSwallowTouches(false);
    // Added as 5 and then -1, so the expected order can come only from the numbers and not from
    // the order of adding.
    for (int priority : {5, -1}) {
        TouchListener* l = TouchListener::create();
        l->onBegan = [this, priority](const Touch&) {
            log_.push_back("fixed" + std::to_string(priority));
            return false;
        };
        d.addListener(l, priority);
    }
    d.touchBegan(2, {0, 0});
    EXPECT_EQ(log_, (Log{"fixed-1", "front:began", "middle:began", "back:began", "fixed5"}));
}

// Listener b refuses the touch and therefore hears no cancel either; being in front gives it the
// began call and nothing more.
TEST_F(InputTest, CancelledGoesToClaimersAndEndsTheTouch) {
    listening(scene_, "a", 0);
    listening(scene_, "b", 1, /*claim=*/false);
    EventDispatcher& d = EventDispatcher::instance();
    d.touchBegan(0, {1, 1});
    d.touchCancelled(0);
    d.touchEnded(0, {1, 1});  // unknown by now: ignored
    d.touchMoved(0, {2, 2});
    EXPECT_EQ(log_, (Log{"b:began", "a:began", "a:cancelled"}));

    // A new touch with the id of an active one cancels the old one first.
    log_.clear();
    d.touchBegan(4, {1, 1});
    // The dispatcher itself ends the first touch, so its claimer gets a cancel before the second
    // began and is never left with two touches under one id.
    d.touchBegan(4, {2, 2});
    EXPECT_EQ(log_, (Log{"b:began", "a:began", "a:cancelled", "b:began", "a:began"}));
    d.cancelAllTouches();
    EXPECT_EQ(d.activeTouchCount(), 0u);
}

TEST_F(InputTest, PausedHiddenOrDetachedNodesDoNotHear) {
    Node* paused = listening(scene_, "paused", 3);
    Node* hiddenParent = Node::create();
    scene_->addChild(hiddenParent, 2);
    listening(hiddenParent, "hidden", 0);
    Node* detached = Node::create();
    // This node is never added to a parent, so the test holds its own reference to keep it alive
    // and gives it back at the end.
    detached->retain();
    listening(detached, "detached", 0);
    listening(scene_, "plain", 0);
    paused->pause();
    paused->pause();  // a flag, not a counter
    // Hiding the parent is enough to silence the child, whose own visible flag is untouched.
    hiddenParent->setVisible(false);

    EventDispatcher& d = EventDispatcher::instance();
    d.touchBegan(1, {0, 0});
    d.touchEnded(1, {0, 0});
    EXPECT_EQ(log_, (Log{"plain:began", "plain:ended"}));

    log_.clear();
    // One resume undoes both pauses above.
    paused->resume();
    hiddenParent->setVisible(true);
    d.touchBegan(1, {0, 0});
    EXPECT_EQ(log_, (Log{"paused:began", "hidden:began", "plain:began"}));

    // A claimer paused mid-touch misses moves but still hears the end.
    log_.clear();
    // Touch 1 is still active here and all three nodes have claimed it. The end gets through
    // despite the pause, so a claimer can finish what it started.
    paused->pause();
    d.touchMoved(1, {5, 5});
    d.touchEnded(1, {5, 5});
    EXPECT_EQ(log_, (Log{"hidden:moved", "plain:moved", "paused:ended", "hidden:ended", "plain:ended"}));
    detached->release();
}

// Listeners change the dispatcher's lists while it is walking through them. A removed listener
// must hear nothing more, even of the event in progress, and the ones behind it must still get
// their turn.
TEST_F(InputTest, RemovingListenersOrNodesDuringDispatchIsSafe) {
    EventDispatcher& d = EventDispatcher::instance();
    Node* victimNode = listening(scene_, "victim", 0);
    TouchListener* victim = listeners_.back();
    Node* front = Node::create();
    scene_->addChild(front, 5);
    TouchListener* remover = TouchListener::create();
    remover->onBegan = [&](const Touch&) {
        log_.push_back("remover:began");
        // The victim sits behind the remover and has not yet heard this touch, so its began must
        // be missing from the log.
        d.removeListener(victim);
        return true;
    };
    remover->onEnded = [&](const Touch&) {
        log_.push_back("remover:ended");
        // Removes and destroys its own node while the dispatcher is still going.
        front->removeFromParent();
        // Draining the pool here destroys the node at once instead of at some later point, while
        // this callback is still running. The back:ended entry shows that the dispatch goes on
        // afterwards.
        ReleasePool::instance().drain();
    };
    d.addListener(remover, front);
    listening(scene_, "back", -1);

    d.touchBegan(1, {0, 0});
    d.touchEnded(1, {0, 0});
    EXPECT_EQ(log_, (Log{"remover:began", "back:began", "remover:ended", "back:ended"}));
    // Removing a listener leaves its node in the scene. Removing a node takes its listener along,
    // so of victim, remover and back only the last one is counted.
    EXPECT_EQ(scene_->childByName("victim"), victimNode);
    EXPECT_EQ(d.listenerCount(), 1u);  // the victim was removed; the remover went with its node

    // A claimer removed by another claimer's end does not hear it.
    log_.clear();
    listening(scene_, "second", 1);
    TouchListener* second = listeners_.back();
    listening(scene_, "first", 2);
    // Replaces the callback that listening() installed, so it has to write the log entry itself.
    // Second has claimed the touch but loses its listener before its turn comes.
    listeners_.back()->onEnded = [&](const Touch&) {
        log_.push_back("first:ended");
        d.removeListener(second);
    };
    d.touchBegan(2, {0, 0});
    d.touchEnded(2, {0, 0});
    EXPECT_EQ(log_, (Log{"first:began", "second:began", "back:began", "first:ended", "back:ended"}));
}

TEST_F(InputTest, TouchIsInsideFollowsTheNodeTransform) {
    Node* parent = Node::create();
    parent->setPosition({100, 0});
    parent->setScale(2.0f);
    scene_->addChild(parent);
    Node* n = Node::create();
    n->setContentSize({100, 50});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition({50, 50});  // world centre (200, 100)
    n->setRotation(90.0f);     // in the world: 100 wide, 200 tall
    parent->addChild(n);
    // Doubled by the parent and turned by 90 degrees, the node covers x 150 to 250 and y 0 to 200.
    // Without the rotation (200, 195) would be outside and (260, 100) inside, so these two points
    // prove that it counts.
    const struct {
        Point world;
        bool inside;
    } cases[] = {
        {{200, 100}, true}, {{200, 195}, true}, {{245, 100}, true}, {{260, 100}, false}, {{200, 205}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(Touch(0, c.world).isInside(*n), c.inside) << c.world.x << "," << c.world.y;
}

// Position is in window coordinates. The default device 0 stands for a real mouse; passing
// SDL_TOUCH_MOUSEID makes it a click that SDL derived from a finger.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Position is a fraction of the window from 0 to 1, not pixels. The default device differs from
// SDL_MOUSE_TOUCHID, so the finger counts as a real one.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Design points have their origin at the bottom left, so the y axis flips: the mouse at (0, 0) in
// an exact fit becomes (0, 720).
struct ScreenCase {
    const char* what;
    Size drawable;  // pixels
    Size window;    // window coordinates (0: same as drawable)
    Point mouse;    // window coordinates, origin top-left
    Point design;   // expected design point
};

TEST_F(InputTest, MouseAndFingersMapThroughTheLetterboxedView) {
    // Worked by hand: at 1600 wide the bars are (1600 - 1280) / 2 = 160 each, so x 160 is design
    // 0. At 1024 high they are (1024 - 720) / 2 = 152, so y 152 is the top edge, 720. In the
    // high-DPI case y is 720 - 540 = 180, and the larger drawable must not change that.
    const ScreenCase cases[] = {
        {"exact fit", {1280, 720}, {0, 0}, {0, 0}, {0, 720}},
        {"double size", {2560, 1440}, {0, 0}, {1280, 720}, {640, 360}},
        {"wide: bars left and right", {1600, 720}, {0, 0}, {160, 720}, {0, 0}},
        {"tall: bars above and below", {1280, 1024}, {0, 0}, {1280, 152}, {1280, 720}},
        {"high-DPI window", {2560, 1440}, {1280, 720}, {320, 540}, {320, 180}},
    };
    Point seen;
    // Starts at a value that is no touch id, so an event that never arrives cannot pass for touch
    // 0.
    int touchId = -1;
    TouchListener* l = TouchListener::create();
    l->onBegan = [&](const Touch& t) {
        seen = t.location();
        touchId = t.id();
        return true;
    };
    l->onMoved = [&](const Touch& t) { seen = t.location(); };
    l->onEnded = [&](const Touch& t) { seen = t.location(); };
    EventDispatcher::instance().addListener(l, 0);
    SdlInput& input = SdlInput::instance();
    for (const ScreenCase& c : cases) {
        SceneRunner::instance().setFramePixelSize(c.drawable);
        SceneRunner::instance().setWindowSize(c.window);
        input.handleEvent(
            mouseButton(SDL_MOUSEBUTTONDOWN, static_cast<int>(c.mouse.x), static_cast<int>(c.mouse.y)));
        // The mouse uses touch id 0 and fingers start at 1. In later rounds the variable still
        // holds 1 from the finger before, so a 0 shows that this press arrived.
        EXPECT_EQ(touchId, 0) << c.what;
        EXPECT_NEAR(seen.x, c.design.x, 1e-3f) << c.what;
        EXPECT_NEAR(seen.y, c.design.y, 1e-3f) << c.what;
        // Ends the mouse touch before the finger comes down. The end also overwrites the seen
        // position, so the finger checks below cannot pass on the mouse's value.
        input.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 0, 0));

        // The same spot as a normalised finger position.
        const Size w = SceneRunner::instance().windowSize();
        touchId = -1;
        // SDL's finger id 77 is not the touch id; the finger gets 1, the first free one. Dividing
        // by the window size, not the drawable, matters in the high-DPI case, where the two
        // differ.
        input.handleEvent(finger(SDL_FINGERDOWN, 77, c.mouse.x / w.width, c.mouse.y / w.height));
        EXPECT_EQ(touchId, 1) << c.what;
        EXPECT_NEAR(seen.x, c.design.x, 1e-2f) << c.what;
        EXPECT_NEAR(seen.y, c.design.y, 1e-2f) << c.what;
        input.handleEvent(finger(SDL_FINGERUP, 77, 0, 0));
        EXPECT_EQ(EventDispatcher::instance().activeTouchCount(), 0u) << c.what;
    }
}

TEST_F(InputTest, FingersGetFreeIdsAndSyntheticEventsAreIgnored) {
    std::vector<int> began;
    TouchListener* l = TouchListener::create();
    l->onBegan = [&](const Touch& t) {
        began.push_back(t.id());
        return true;
    };
    EventDispatcher::instance().addListener(l, 0);
    SdlInput& input = SdlInput::instance();
    input.handleEvent(finger(SDL_FINGERDOWN, 100, 0.1f, 0.1f));
    input.handleEvent(finger(SDL_FINGERDOWN, 200, 0.2f, 0.2f));
    input.handleEvent(finger(SDL_FINGERUP, 100, 0.1f, 0.1f));
    input.handleEvent(finger(SDL_FINGERDOWN, 300, 0.3f, 0.3f));
    // Made up by SDL: a mouse click from a finger, a finger from the mouse.
    input.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID));
    input.handleEvent(finger(SDL_FINGERDOWN, 400, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    // Finger 100 gets 1 and 200 gets 2; lifting 100 frees 1, which 300 then takes. The two made-up
    // events add no entry, and fingers 200 and 300 remain active.
    EXPECT_EQ(began, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(EventDispatcher::instance().activeTouchCount(), 2u);

    // Losing focus cancels what is down.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.handleEvent(focus);
    EXPECT_EQ(EventDispatcher::instance().activeTouchCount(), 0u);
}

// The front listener hangs on a node drawn over the scene, so it hears each key before the one on
// the scene itself, and a key it consumes stops there.
TEST_F(InputTest, KeysAndControllersReachListeners) {
    Log keys;
    KeyListener* front = KeyListener::create();
    front->onKeyDown = [&](const std::string& k) {
        keys.push_back("front:" + k);
        return k == "Escape";  // consumes Escape only
    };
    KeyListener* back = KeyListener::create();
    back->onKeyDown = [&](const std::string& k) {
        keys.push_back("back:" + k);
        return false;
    };
    back->onKeyUp = [&](const std::string& k) {
        keys.push_back("back-up:" + k);
        return false;
    };
    Node* top = Node::create();
    scene_->addChild(top, 1);
    EventDispatcher::instance().addListener(front, top);
    EventDispatcher::instance().addListener(back, scene_);

    SdlInput& input = SdlInput::instance();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_LEFT;
    input.handleEvent(key);
    key.key.repeat = 1;
    input.handleEvent(key);  // auto-repeat: dropped
    key.key.repeat = 0;
    key.key.keysym.sym = SDLK_ESCAPE;
    input.handleEvent(key);
    key.type = SDL_KEYUP;
    // The same event object is reused, so the key has to be set back to Left. The front listener
    // has no callback for releases, which leaves this one to the back listener.
    key.key.keysym.sym = SDLK_LEFT;
    input.handleEvent(key);
    EventDispatcher::instance().keyDown("J");  // injected by name
    EXPECT_EQ(keys, (Log{"front:Left", "back:Left", "front:Escape", "back-up:Left", "front:J", "back:J"}));
    // Consuming a key hides it from later listeners but not from the key state: Escape counts as
    // down because its press was never followed by a release.
    EXPECT_TRUE(EventDispatcher::instance().isKeyDown("Escape"));
    EXPECT_FALSE(EventDispatcher::instance().isKeyDown("Left"));

    Log pad;
    ControllerListener* c = ControllerListener::create();
    c->onButtonDown = [&](int id, const std::string& b) {
        pad.push_back(std::to_string(id) + " down " + b);
        return true;
    };
    c->onButtonUp = [&](int id, const std::string& b) {
        pad.push_back(std::to_string(id) + " up " + b);
        return true;
    };
    c->onAxis = [&](int id, const std::string& a, float v) {
        // The cast cuts towards zero, so -0.3333 is logged as -333 and the text does not depend on
        // rounding.
        pad.push_back(std::to_string(id) + " " + a + " " + std::to_string(static_cast<int>(v * 1000)));
        return true;
    };
    c->onDisconnected = [&](int id) { pad.push_back(std::to_string(id) + " gone"); };
    EventDispatcher::instance().addListener(c, scene_);

    auto axis = [&](int value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = 9;
        e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        e.caxis.value = static_cast<Sint16>(value);
        input.handleEvent(e);
    };
    // 4000 / 32768 is about 0.12, below the dead zone of 0.25. The axis reports changes only, and
    // it was at 0 before.
    axis(4000);    // inside the dead zone: still 0, nothing reported
    axis(-16384);  // half left: (0.5 - 0.25) / 0.75
    axis(-16384);  // unchanged: not reported again
    axis(32767);
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.which = 9;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    input.handleEvent(b);
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 9;
    input.handleEvent(removed);  // releases what it held
    // Unplugging lets go of the button and returns the stick to 0 before the disconnect is
    // reported, so a listener never has to clean up held input by itself.
    EXPECT_EQ(pad, (Log{"9 leftx -333", "9 leftx 1000", "9 down a", "9 up a", "9 leftx 0", "9 gone"}));
}

}  // namespace
