#pragma once

#include <functional>
#include <set>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class ActionListener;
class TimedAction;
class Widget;
}  // namespace engine

// The modal pop-up: a layer over the running screen that dims what lies below (black, alpha 125) and
// swallows every touch, so nothing under it reacts until it is closed. Pop-ups remove themselves.
//
// Keys and controller buttons: while a pop-up is in the scene it is the keyboard focus's scope
// (engine::FocusNavigator): the arrows, the d-pad and the stick move the focus over its buttons, "confirm"
// (Enter, Space, controller A) presses the focused one and "back" (Escape, controller B) the one marked as
// the way back (a pop-up without such a mark: its "Button_Close"); the focus opens on the button marked as
// the main one (PopHelpers::markButton). Behind the navigator, the pop-up takes every named action before
// the screen below hears it (the layer is drawn above it): released after a press it saw, a "confirm" the
// navigator left alone calls onConfirmKey and a "back" onBackKey, so a pop-up without marks or buttons
// still answers them. Other actions are swallowed so the battle below does not move.
class PopBase : public engine::Layer {
  public:
    // Z-order of the dimming layer below the pop-up's own content.
    static constexpr int kDimZOrder = -10000000;
    static constexpr unsigned char kDimAlpha = 125;

    virtual void setIsTopTouch(bool top) { isTopTouch_ = top; }
    virtual void setIsRunAction(bool run) { isRunAction_ = run; }
    [[nodiscard]] bool isTopTouch() const { return isTopTouch_; }
    [[nodiscard]] engine::Size screenSize() const { return screenSize_; }

    void onEnter() override;
    void onEntranceComplete() override;
    void onExitStart() override;
    void onExit() override;

    // Keyboard / controller: the main button and the way back. The default does nothing.
    virtual void onConfirmKey() {}
    virtual void onBackKey() {}

    // The name the battle dump shows for the open pop-up.
    [[nodiscard]] virtual const char* popName() const { return "pop"; }

  protected:
    PopBase() = default;
    // Dimming, swallowing touch listener and the key listener.
    bool init();

    // Remembers `node`'s position, puts it one screen height higher and drops it back in 0.8 s with an
    // elastic bounce; `first` (may be null) runs before the drop in the same sequence.
    void runAppear(engine::Node* node, engine::TimedAction* first = nullptr);

    engine::Size screenSize_{};
    engine::TimedAction* runningAction_ = nullptr;  // not owned
    bool isTopTouch_ = true;
    bool isRunAction_ = true;
    std::set<std::string> heldKeys_;  // actions pressed while this pop-up listened
};

namespace PopHelpers {

// Touch sound and close sound of the pop-up buttons.
void playTouchSound();
void playCloseSound();
// A held button glows red, white again when let go.
void tint(engine::Widget* widget, int phase);
// The layout `file` (null with a log line when it cannot be read).
engine::Node* loadLayout(const std::string& file);
// The button `name` below `root`, made touchable and handed `onTouch` (widget, touch phase); null, and
// skipped, when the layout has no such button.
engine::Widget* bindButton(engine::Node* root, const std::string& name,
                           std::function<void(engine::Widget*, int)> onTouch);
// Marks `button` (may be null) for the keyboard focus: `main` the focus opens on it and confirm presses it
// while no focus is shown; `back` the back key presses it. Returns `button`.
engine::Widget* markButton(engine::Widget* button, bool main, bool back);

}  // namespace PopHelpers
