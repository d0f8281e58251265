/*
 * Joins an AutomationRunner to the application's frame loop. The runner steps before a frame; its
 * input goes through DispatcherInput to the EventDispatcher, and the screenshots it asks for wait
 * in pending_ until afterDraw hands them to the writer. A write that fails is reported back to the
 * runner under the line that asked for it.
 */
#include "engine/testing/AutomationDriver.h"

#include <SDL.h>

#include <cstdio>

#include "engine/input/EventDispatcher.h"

namespace engine {

std::unique_ptr<AutomationDriver> AutomationDriver::load(const std::string& path) {
    std::string error;
    std::optional<AutomationScript> script = AutomationScript::load(path, error);
    if (!script) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return nullptr;
    }
    return std::unique_ptr<AutomationDriver>(new AutomationDriver(std::move(*script)));
}

AutomationDriver::AutomationDriver(AutomationScript script) : runner_(std::move(script)) {
    // The runner is given a pointer to this object's own input_, so the driver must stay at one
    // address.
    runner_.setInput(&input_);
}

void AutomationDriver::setScreenshotWriter(ScreenshotWriter writer) {
    writer_ = std::move(writer);
    if (!writer_) {
        // An empty function makes the runner fail the screenshot command at once instead of
        // queueing a shot that has no writer.
        runner_.setScreenshotFunction({});
        return;
    }
    runner_.setScreenshotFunction([this](const std::string& file, std::string&) {
        // The line is stored now because the runner may have moved on by the time the file is
        // written.
        pending_.push_back({file, runner_.currentLine()});
        return true;
    });
}

void AutomationDriver::beforeFrame(float dtSeconds) {
    runner_.step(dtSeconds);
}

void AutomationDriver::afterDraw() {
    std::vector<PendingShot> shots;
    // Empties the queue first, so shots left after a failure are dropped and not tried again next
    // frame.
    shots.swap(pending_);
    for (const PendingShot& shot : shots) {
        if (!writer_ || !writer_(shot.file)) {
            runner_.failAt(shot.line, "screenshot " + shot.file + " could not be written");
            return;
        }
    }
}

void AutomationDriver::DispatcherInput::touchDown(int touchId, Point designPoint) {
    EventDispatcher::instance().touchBegan(touchId, designPoint);
}

void AutomationDriver::DispatcherInput::touchMove(int touchId, Point designPoint) {
    EventDispatcher::instance().touchMoved(touchId, designPoint);
}

void AutomationDriver::DispatcherInput::touchUp(int touchId, Point designPoint) {
    EventDispatcher::instance().touchEnded(touchId, designPoint);
}

bool AutomationDriver::DispatcherInput::key(const std::string& name, bool down) {
    // SDL ignores case here, so "space" is found and passed on as "Space"; an unknown name sends
    // nothing and fails the script.
    SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
    if (code == SDLK_UNKNOWN)
        return false;
    // The dispatcher hears SDL's own spelling of the name, as real key events give it.
    const std::string canonical = SDL_GetKeyName(code);
    if (down)
        EventDispatcher::instance().keyDown(canonical);
    else
        EventDispatcher::instance().keyUp(canonical);
    return true;
}

}  // namespace engine

namespace engine {

void AutomationDriver::DispatcherInput::button(const std::string& name, bool down) {
    EventDispatcher::instance().controllerButton(kScriptedController, name, down);
}

void AutomationDriver::DispatcherInput::axis(const std::string& name, float value) {
    EventDispatcher::instance().controllerAxis(kScriptedController, name, value);
}

}  // namespace engine
