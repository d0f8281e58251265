/*
 * Turns polled SDL events into calls on the event dispatcher, with positions converted to design
 * points. It remembers the mouse button, the fingers, the controller buttons and the last axis
 * values, so that only real changes are passed on and input with no known start is dropped. That
 * memory is updated before the dispatcher is called. On focus loss or controller removal it is
 * also used to let go of what was held.
 */
#include "engine/input/SdlInput.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/input/EventDispatcher.h"

namespace engine {

namespace {
// Finger ids start at 1, so the mouse never shares an id with a finger.
constexpr int kMouseTouchId = 0;
}  // namespace

SdlInput& SdlInput::instance() {
    static SdlInput* input = new SdlInput();
    return *input;
}

void handleSdlEvent(const SDL_Event& event) {
    SdlInput::instance().handleEvent(event);
}

void SdlInput::setDeadZone(float fraction) {
    // NaN fails every comparison, so the range tests alone would let it in. The upper limit keeps
    // the divisor 1 - deadZone_ in filterAxis() at 0.05 or more.
    if (!std::isfinite(fraction) || fraction < 0.0f || fraction > 0.95f) {
        ENGINE_LOG_WARN("input", "dead zone %g outside 0..0.95; kept %g", static_cast<double>(fraction),
                        static_cast<double>(deadZone_));
        return;
    }
    deadZone_ = fraction;
}

// The clamp is for -32768, which would come out just below -1. With a dead zone of 0.25, raw 16384
// is about 0.5 and gives (0.5 - 0.25) / 0.75, about 0.33; raw 3000 is about 0.09 and gives 0.
float SdlInput::filterAxis(int raw) const {
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    const float magnitude = std::fabs(v);
    if (magnitude < deadZone_)
        return 0.0f;
    const float scaled = (magnitude - deadZone_) / (1.0f - deadZone_);
    return v < 0.0f ? -scaled : scaled;
}

void SdlInput::handleEvent(const SDL_Event& event) {
    if (!controllersStarted_) {
        // Set before the attempt, so a failure is logged once and not tried again on each event.
        controllersStarted_ = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            ENGINE_LOG_WARN("input", "no game-controller support: %s", SDL_GetError());
    }
    EventDispatcher& d = EventDispatcher::instance();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            mouseEvent(event);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            fingerEvent(event.tfinger, event.type);
            break;
        case SDL_KEYDOWN:
            if (!event.key.repeat)
                d.keyDown(SDL_GetKeyName(event.key.keysym.sym), event.key.keysym.scancode);
            break;
        case SDL_KEYUP:
            d.keyUp(SDL_GetKeyName(event.key.keysym.sym), event.key.keysym.scancode);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            controllerAdded(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            controllerRemoved(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            button(event.cbutton.which, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            axisMotion(event.caxis.which, event.caxis.axis, event.caxis.value);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Forgetting the button and the fingers makes their later motion and release
                // events fall through, so a cancelled touch is not moved or ended afterwards.
                mouseDown_ = false;
                fingers_.clear();
                d.cancelAllTouches();
                d.releaseAllKeys();
            }
            break;
        default:
            break;
    }
}

void SdlInput::mouseEvent(const SDL_Event& event) {
    EventDispatcher& d = EventDispatcher::instance();
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_)
            return;
        d.touchMoved(kMouseTouchId,
                     SceneRunner::instance().windowToDesign(
                         Point{static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}));
        return;
    }
    const SDL_MouseButtonEvent& b = event.button;
    if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT)
        return;
    const Point at =
        SceneRunner::instance().windowToDesign(Point{static_cast<float>(b.x), static_cast<float>(b.y)});
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        mouseDown_ = true;
        d.touchBegan(kMouseTouchId, at);
    } else if (mouseDown_) {
        // Reached only when the press was seen, so each end sent from here has a matching begin.
        mouseDown_ = false;
        d.touchEnded(kMouseTouchId, at);
    }
}

void SdlInput::fingerEvent(const SDL_TouchFingerEvent& e, Uint32 type) {
    if (e.touchId == SDL_MOUSE_TOUCHID)
        return;
    // Normalised 0..1 of the window -> window coordinates -> design points.
    Size window = SceneRunner::instance().windowSize();
    // The event's own window gives the size when it is found and not empty; otherwise the scene
    // runner's size stands. In a window 800 wide, x = 0.5 becomes 400.
    if (SDL_Window* w = SDL_GetWindowFromID(e.windowID)) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(w, &width, &height);
        if (width > 0 && height > 0)
            window = Size(static_cast<float>(width), static_cast<float>(height));
    }
    const Point at = SceneRunner::instance().windowToDesign(Point{e.x * window.width, e.y * window.height});
    EventDispatcher& d = EventDispatcher::instance();
    auto it = fingers_.find(e.fingerId);
    if (type == SDL_FINGERDOWN) {
        if (it != fingers_.end()) {
            d.touchBegan(it->second, at);  // the dispatcher cancels the stale touch first
            return;
        }
        // Takes the lowest id not in use: with fingers 1 and 2 down, lifting 1 makes the next
        // finger 1 again.
        int id = 1;
        while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; }))
            ++id;
        fingers_[e.fingerId] = id;
        d.touchBegan(id, at);
        return;
    }
    // Motion or release of a finger whose press is not on record, for instance one held while
    // focus was lost.
    if (it == fingers_.end())
        return;
    const int id = it->second;
    if (type == SDL_FINGERMOTION) {
        d.touchMoved(id, at);
    } else {
        // The id was copied above because the erase invalidates `it`; it is already free again
        // when the dispatcher hears the end.
        fingers_.erase(it);
        d.touchEnded(id, at);
    }
}

std::string SdlInput::buttonName(int button) {
    const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    return name ? name : "button" + std::to_string(button);
}

std::string SdlInput::axisName(int axis) {
    const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(axis));
    return name ? name : "axis" + std::to_string(axis);
}

void SdlInput::controllerAdded(int deviceIndex) {
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
        ENGINE_LOG_WARN("input", "cannot open game controller %d: %s", deviceIndex, SDL_GetError());
        return;
    }
    // SDL gives a device index when a controller is added but the instance id in its later events,
    // so the instance id is the key.
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    if (controllers_.count(id)) {
        SDL_GameControllerClose(gc);  // SDL reports a controller once per open; drop the extra reference
        return;
    }
    controllers_[id] = gc;
    const char* name = SDL_GameControllerName(gc);
    ENGINE_LOG_INFO("input", "game controller %d connected: %s", id, name ? name : "unnamed");
    EventDispatcher::instance().controllerConnected(id, name ? name : "");
}

// The order matters: releases and centred axes go out first, through the usual change checks, then
// the records are erased and the controller closed, and the disconnection is reported last.
void SdlInput::controllerRemoved(int instanceId) {
    EventDispatcher& d = EventDispatcher::instance();
    // Let go of what the controller held, so nothing stays pressed.
    std::vector<int> held;
    for (const auto& [key, down] : buttonsDown_) {
        if (key.first == instanceId && down)
            held.push_back(key.second);
    }
    // The held buttons are listed beforehand because button() writes to the map and calls the
    // dispatcher, which should not happen in the middle of a walk over it.
    for (int b : held)
        button(instanceId, b, false);
    std::vector<int> tilted;
    for (const auto& [key, value] : axes_) {
        if (key.first == instanceId && value != 0.0f)
            tilted.push_back(key.second);
    }
    for (int a : tilted)
        axisMotion(instanceId, a, 0);
    std::erase_if(buttonsDown_, [&](const auto& e) { return e.first.first == instanceId; });
    std::erase_if(axes_, [&](const auto& e) { return e.first.first == instanceId; });

    auto it = controllers_.find(instanceId);
    if (it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
    }
    ENGINE_LOG_INFO("input", "game controller %d disconnected", instanceId);
    d.controllerDisconnected(instanceId);
}

void SdlInput::axisMotion(int controller, int axis, int raw) {
    const float value = filterAxis(raw);
    // A new entry starts at 0, so an axis that first reads inside the dead zone reports nothing.
    // Jitter there is silent too, as each reading filters to 0.
    float& last = axes_[{controller, axis}];
    if (value == last)
        return;
    last = value;
    EventDispatcher::instance().controllerAxis(controller, axisName(axis), value);
}

void SdlInput::button(int controller, int button, bool down) {
    // A new entry starts as not held, so a release without a press is dropped, as is a repeated
    // press.
    bool& held = buttonsDown_[{controller, button}];
    if (held == down)
        return;
    held = down;
    EventDispatcher::instance().controllerButton(controller, buttonName(button), down);
}

// Sends the dispatcher nothing, so touches and buttons it holds are not released here. The dead
// zone is kept.
void SdlInput::reset() {
    for (auto& [id, gc] : controllers_)
        SDL_GameControllerClose(gc);
    controllers_.clear();
    fingers_.clear();
    axes_.clear();
    buttonsDown_.clear();
    mouseDown_ = false;
}

}  // namespace engine
