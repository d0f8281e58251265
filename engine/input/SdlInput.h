#pragma once

#include <SDL2/SDL.h>

#include <map>
#include <string>

namespace engine {

// Translates SDL events into the event dispatcher's touches, keys and controller events.
//
// - Mouse: the left button is touch 0. Mouse events SDL makes up from touches are ignored (the fingers
//   arrive as themselves).
// - Fingers: real multi-touch; each finger gets the smallest free id from 1 while it is down. Finger
//   events SDL makes up from the mouse are ignored. Normalised finger coordinates are taken to window
//   coordinates with the window's size, then to design points through SceneRunner::windowToDesign.
// - Keys: SDL key names (what the key types) and scancodes (where it sits); auto-repeat is dropped.
// - Controllers: opened when SDL reports them added and closed when removed (buttons still held and
//   axes off centre are released first). Axes get a dead zone.
// - Losing window focus cancels every touch and releases every held key.
//
// The shell calls handleSdlEvent() for each event it polls; the first call starts SDL's game-controller
// support.
class SdlInput {
  public:
    static SdlInput& instance();

    void handleEvent(const SDL_Event& event);

    // Fraction of an axis's half range, 0..0.95, inside which it reads 0 (default 0.25). Outside it,
    // values are rescaled so the edge of the dead zone reads 0 and full deflection 1.
    void setDeadZone(float fraction);
    [[nodiscard]] float deadZone() const { return deadZone_; }
    // Raw SDL axis value (-32768..32767) to a value after the dead zone.
    [[nodiscard]] float filterAxis(int raw) const;

    // Closes controllers and forgets fingers, mouse state and axis values (tests, shutdown).
    void reset();

  private:
    SdlInput() = default;
    void fingerEvent(const SDL_TouchFingerEvent& e, Uint32 type);
    void mouseEvent(const SDL_Event& event);
    void controllerAdded(int deviceIndex);
    void controllerRemoved(int instanceId);
    void axisMotion(int controller, int axis, int raw);
    void button(int controller, int button, bool down);
    [[nodiscard]] static std::string buttonName(int button);
    [[nodiscard]] static std::string axisName(int axis);

    std::map<SDL_FingerID, int> fingers_;
    bool mouseDown_ = false;
    std::map<int, SDL_GameController*> controllers_;
    std::map<std::pair<int, int>, float> axes_;        // (controller, axis) -> last reported value
    std::map<std::pair<int, int>, bool> buttonsDown_;  // (controller, button)
    float deadZone_ = 0.25f;
    bool controllersStarted_ = false;
};

// The shell's entry point: hands one polled SDL event to the input system.
void handleSdlEvent(const SDL_Event& event);

}  // namespace engine
