#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {

// Where the automation driver sends its input. The application's implementation hands every call to the
// same event dispatcher that real mouse, touch and keyboard input reach, so a script exercises the real
// listeners. Points are design coordinates (origin bottom-left, y up).
class AutomationInput {
  public:
    virtual ~AutomationInput() = default;
    virtual void touchDown(int touchId, Point designPoint) = 0;
    virtual void touchMove(int touchId, Point designPoint) = 0;
    virtual void touchUp(int touchId, Point designPoint) = 0;
    // False when the key name is not one the dispatcher knows (the script then fails).
    virtual bool key(const std::string& name, bool down) = 0;
    // A game-controller button (SDL's names: "a", "dpleft", ...) and axis ("leftx", ..., value -1..1) of
    // the scripted controller.
    virtual void button(const std::string& name, bool down) = 0;
    virtual void axis(const std::string& name, float value) = 0;
};

}  // namespace engine
