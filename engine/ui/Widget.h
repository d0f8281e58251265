#pragma once

#include <functional>
#include <string>

#include "engine/base/RefCounted.h"
#include "engine/scene/Node.h"

namespace engine {

// Base of the layout widgets: a node that can take touches and reports their phases to a callback.
//
// Touch phases: 0 began, 1 moved, 2 ended (released over the widget), 3 cancelled (released elsewhere, or
// the touch was taken away). Locations are world (design) points. A widget takes a touch when it is touch
// enabled, visible with all its ancestors, and the point hits it: inside its content rectangle and inside
// every clipping ancestor (a clipping panel or scroll view), so a button scrolled out of a scroll view's
// window takes nothing. A widget that took a touch swallows it (nothing under it sees it) unless swallowing
// is switched off.
//
// Inside a scroll view, a widget's touch is shared with the view: once the finger has dragged far enough,
// the view scrolls with it and the widget's touch is cancelled (phase 3), so lists of buttons scroll.
class PlainScrollView;
class TouchListener;

class Widget : public Node {
  public:
    enum TouchPhase { kBegan = 0, kMoved = 1, kEnded = 2, kCancelled = 3 };
    using TouchCallback = std::function<void(Widget*, int phase)>;

    static Widget* create();
    ~Widget() override;
    [[nodiscard]] const char* kind() const override { return "widget"; }

    void setTouchEnabled(bool enabled);
    [[nodiscard]] bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    [[nodiscard]] bool swallowsTouches() const { return swallowTouches_; }
    // Replaces the callback; an empty one removes it.
    void setTouchCallback(TouchCallback callback) { touchCallback_ = std::move(callback); }

    // True while a touch that began on this widget is held over it.
    [[nodiscard]] bool isHighlighted() const { return highlighted_; }
    // Whether a touch at this world point would hit the widget (visibility, own rectangle, clipping).
    [[nodiscard]] virtual bool hitTest(Point world) const;
    // Clipping panels and scroll views cut their children (drawing and touches) to their rectangle.
    [[nodiscard]] virtual bool clipsChildren() const { return false; }

    // The touch protocol, called by the widget's touch listener (or by tests). touchBegan returns true when
    // the widget takes the touch; the other calls then follow for that touch only. Subclasses call the base.
    virtual bool touchBegan(Point world);
    virtual void touchMoved(Point world);
    virtual void touchEnded(Point world);
    virtual void touchCancelled();

    // Picture used by timelines' picture tracks; widgets without a picture ignore it.
    virtual void setPicture(const std::string& picture) { (void)picture; }

    // --- keyboard and controller focus (FocusNavigator) -----------------------------------------
    // Whether the focus may rest on this widget when it takes touches. Buttons and check boxes may by
    // default, other widgets not; setFocusable overrides the default either way.
    void setFocusable(bool focusable) { focusable_ = focusable ? 1 : 0; }
    [[nodiscard]] bool isFocusable() const { return focusable_ < 0 ? focusableByDefault() : focusable_ != 0; }
    // True when a touch could press it now (touches on; buttons and check boxes also enabled).
    [[nodiscard]] virtual bool acceptsTouches() const { return touchEnabled_; }
    // The screen's way back (close, back, cancel, resume): the back key presses it.
    void setBackButton(bool on) { backButton_ = on; }
    [[nodiscard]] bool isBackButton() const { return backButton_; }
    // The screen's main button: the focus opens on it, and the confirm key presses it while no focus is
    // shown.
    void setMainButton(bool on) { mainButton_ = on; }
    [[nodiscard]] bool isMainButton() const { return mainButton_; }

    void onEnter() override;
    void onExit() override;
    // Puts the phases of the mouse or a finger held on this widget into touchBegan() and the others.

  protected:
    Widget() = default;
    [[nodiscard]] virtual bool focusableByDefault() const { return false; }
    // Called when the pressed look should change (a touch held over the widget, or not).
    virtual void highlightChanged(bool highlighted) { (void)highlighted; }
    // Reports a phase to the callback. The callback may remove or destroy this widget's owners: the widget
    // stays alive until the end of the frame.
    void report(int phase);

  private:
    void setHighlighted(bool on);
    [[nodiscard]] PlainScrollView* enclosingScrollView() const;
    void updateListener();

    TouchCallback touchCallback_;
    TouchListener* listener_ = nullptr;
    Retained<Widget> scrollOwner_;  // the scroll view (a PlainScrollView) sharing the current touch, if any
                                    // // retained; registered with the dispatcher, bound to this node
    bool touchEnabled_ = false;
    bool swallowTouches_ = true;
    bool highlighted_ = false;
    bool tracking_ = false;
    signed char focusable_ = -1;  // -1: the kind's default
    bool backButton_ = false;
    bool mainButton_ = false;
};

}  // namespace engine
