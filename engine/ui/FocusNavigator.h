#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"

namespace engine {

class ActionListener;
class Node;
class TouchListener;
class Widget;

// Moves a visible focus over the buttons of the screen with the keyboard or a game controller, and presses
// them.
//
// Where it works (the root): the front-most modal scope in the running scene when one is shown (a pop-up
// registers itself as one while it is in the scene), else the running scene itself. When the front-most
// scope is one that keeps the keys to itself (a battle's controls), the navigator does nothing at all and
// lets every action through.
//
// What can take the focus: widgets inside the root that are focusable (buttons and check boxes unless told
// otherwise), accept touches, are visible with all their ancestors and have a size; a widget cut away by a
// clipping ancestor counts only when that ancestor is a scroll view, which is scrolled to show it when it
// gets the focus (PlainScrollView::revealChild: a paging delegate may turn the page instead).
//
// Keys come as named actions (InputBindings), heard before any node's listener:
// - the four directions move the focus to the nearest candidate that way (measured between centres, the
//   sideways distance counting double), first among the candidates of the scroll view holding the focus,
//   if any, then among all; nothing that way leaves it where it is;
// - next and previous cycle through the candidates in reading order (rows from the top, left to right in
//   a row) and wrap; next with a Shift key held goes back;
// - confirm presses the focused widget as a touch at its centre would, through the widget's own touch
//   path (began when the action goes down, ended when it comes up), so it runs the same handler with the
//   same look and sound;
// - back presses the root's back button (Widget::setBackButton) the same way; without one the action goes
//   on to the listeners behind.
// The focus is drawn (a frame round the widget, see frameNode()) while it is shown: from the first of these
// actions on, until a touch begins anywhere. The first direction or cycle action only shows it. While it
// is hidden, confirm puts the focus on the root's main button (Widget::setMainButton) and presses it; a root
// without one only shows the focus.
//
// A focused widget that stops accepting touches for a while keeps the focus (a press on it does nothing); one
// that is hidden hands it to the nearest candidate; one scrolled out of its view's window shows no frame.
// When the root changes (a pop-up opens or closes, a new scene runs), the focus goes back to where it last
// was in that root, else to its main button, else to the first candidate in reading order that is not its
// back button, else to its back button. A root without candidates leaves every action through except the ones
// it used.
class FocusNavigator {
  public:
    struct Actions {
        std::string up, down, left, right;
        std::string next, previous;
        std::string confirm, back;
    };
    enum class Direction { Up, Down, Left, Right };
    enum class Scope {
        Modal,     // navigation stays inside this node while it is the front-most scope
        KeysOwned  // while this node is the front-most scope, navigation is off
    };

    static FocusNavigator& instance();

    // Listens for `actions` (a fixed priority ahead of every node) and for touch beginnings, and puts the
    // focus frame over every scene of the running application (when there is one). Calling it again
    // replaces the action names.
    void install(Actions actions);
    // Stops listening and forgets every scope and focus (tests).
    void reset();
    [[nodiscard]] bool isInstalled() const { return actionListener_ != nullptr; }

    // A node marks itself while it is in the scene: enterScope from onEnter, leaveScope from onExit.
    void enterScope(Node* node, Scope scope);
    void leaveScope(Node* node);

    // The node the navigator works on now, or null (nothing running, or a scope keeping the keys).
    [[nodiscard]] Node* root() const;
    // The widgets that can take the focus in the root, in reading order.
    [[nodiscard]] std::vector<Widget*> candidates() const;
    // The focused widget in the root (settled as described above), or null when the root has none.
    Widget* focus();
    // The focused widget while the focus is shown, else null.
    Widget* shownFocus();
    // The shown focus's node name, or "" (state providers).
    std::string focusedName();
    [[nodiscard]] bool isShown() const { return shown_; }
    // The focus frame's rectangle in design points (the focused widget's box, a little larger); empty when
    // no focus is shown.
    Rect frameRect();

    // The actions' effects, also reachable without input (tests). Each returns whether it acted.
    bool move(Direction direction);
    bool cycle(bool forward);
    bool confirmDown();
    bool confirmUp();
    bool backDown();
    bool backUp();
    // Hides the focus (a touch began); a press in progress is cancelled.
    void hide();
    // Puts the focus on `widget` when it is a candidate of the root, showing it. Returns whether it did.
    bool setFocus(Widget* widget);

    // Called by Widget's destructor: the navigator forgets the widget (it never retains one).
    void widgetDestroyed(const Widget* widget);

    // Drawn over the scene: the frame round the shown focus.
    [[nodiscard]] Node* frameNode();

    static constexpr float kFramePadding = 6.0f;  // points around the widget's box
    static constexpr float kFrameWidth = 4.0f;    // points

  private:
    FocusNavigator() = default;
    bool onActionDown(const std::string& action);
    bool onActionUp(const std::string& action);
    // Focus memory for the current root; settles the focus when it is not a candidate there.
    Widget* settle(Node* root, const std::vector<Widget*>& candidates);
    void remember(Node* root, Widget* widget);
    // Starts a press of `widget` as a touch at its centre.
    bool pressDown(Widget* widget, int kind);
    bool pressUp(int kind);
    void cancelPress();
    // The pressed widget when it is still in the scene, else null; the press is forgotten.
    Widget* takePressed();

    Actions actions_;
    ActionListener* actionListener_ = nullptr;  // retained while installed
    TouchListener* touchListener_ = nullptr;    // retained while installed
    Retained<Node> frame_;
    std::vector<std::pair<Node*, Scope>> scopes_;  // nodes in the scene, by entrance
    // The widgets below are not retained (the navigator never keeps a screen alive); a widget's destructor
    // takes it out (widgetDestroyed). The last focus in each root (roots only compared, never followed).
    std::vector<std::pair<const Node*, Widget*>> memory_;
    Widget* focus_ = nullptr;
    bool shown_ = false;
    // A press in progress: the widget, where it was touched, and which action holds it (1 confirm, 2 back).
    Widget* pressed_ = nullptr;
    Point pressPoint_;
    int pressKind_ = 0;
    // Actions whose press the navigator took, so their release is taken too.
    std::set<std::string> taken_;
};

}  // namespace engine
