/*
 * Moves a focus among the touchable widgets on named input actions and turns confirm and back into
 * simulated touches. onActionDown() leads to a move or a press, and each of these asks root() for
 * the part of the scene in charge, candidates() for its widgets and mostly settle() for the
 * current one, so the list is built afresh for each action. onActionUp() ends the press, and a
 * real touch hides the focus. Focused, pressed and remembered widgets are not retained, so
 * widgetDestroyed() has to clear them before they go.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/Factory.h"
#include "engine/core/Application.h"
#include "engine/core/SceneRunner.h"
#include "engine/input/ActionListener.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/PlainScrollView.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {

// Listeners with a negative fixed priority hear input before every node.
constexpr int kListenerPriority = -1000;
// Rows of the reading order are bands of this height (centres closer than this count as one row).
constexpr float kRowBand = 16.0f;
// A candidate must lie at least this far along the direction to count as "that way".
constexpr float kMinimumStep = 1.0f;

// The widget's content rectangle in world space (the box round its four corners).
Rect worldBox(const Widget& widget) {
    const Size size = widget.contentSize();
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The first corner seeds the box; starting from zeros would stretch it to the world's origin.
    bool first = true;
    for (const Point corner :
         {Point{0, 0}, Point{size.width, 0}, Point{0, size.height}, Point{size.width, size.height}}) {
        const Point p = widget.convertToWorldSpace(corner);
        x0 = first ? p.x : std::min(x0, p.x);
        y0 = first ? p.y : std::min(y0, p.y);
        x1 = first ? p.x : std::max(x1, p.x);
        y1 = first ? p.y : std::max(y1, p.y);
        first = false;
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Distances, reading order, clip tests and simulated touches all use this one point, so they agree
// on where a turned or scaled widget is.
Point centreOf(const Widget& widget) {
    const Size size = widget.contentSize();
    return widget.convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
}

// Clipping ancestors other than scroll views (which can be scrolled) must hold the widget's centre.
bool insideClips(const Widget& widget, const Node* root) {
    const Point centre = centreOf(widget);
    for (const Node* n = widget.parent(); n; n = n->parent()) {
        const auto* clip = dynamic_cast<const Widget*>(n);
        if (clip && clip->clipsChildren() && !dynamic_cast<const PlainScrollView*>(clip)) {
            const Size size = clip->contentSize();
            if (!Rect{0.0f, 0.0f, size.width, size.height}.contains(clip->convertToNodeSpace(centre)))
                return false;
        }
        // Comes after the test, so the root's own clip counts and those above it do not.
        if (n == root)
            break;
    }
    return true;
}

// A widget can take the focus only if a finger could press it too. Switching it off or hiding it
// drops it from the list, and settle() then decides what becomes of the focus.
bool isCandidate(const Widget& widget, const Node* root) {
    const Size size = widget.contentSize();
    return widget.isFocusable() && widget.acceptsTouches() && widget.isRunning() && size.width > 0.0f &&
           size.height > 0.0f && widget.isVisibleInTree() && insideClips(widget, root);
}

// Visits the visible subtree in drawing order: children with negative z-order, the node, the others.
template <typename Fn>
void walkDrawOrder(Node* node, Fn&& fn) {
    if (!node->isVisible())
        return;
    // The loops below split the children at the first z-order of 0 or more, which works only on a
    // sorted list.
    node->sortChildren();
    const std::vector<Node*> kids = node->children();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->zOrder() < 0; ++i)
        walkDrawOrder(kids[i], fn);
    fn(node);
    for (; i < kids.size(); ++i)
        walkDrawOrder(kids[i], fn);
}

PlainScrollView* enclosingScrollView(const Node& node) {
    for (Node* n = node.parent(); n; n = n->parent()) {
        if (auto* view = dynamic_cast<PlainScrollView*>(n))
            return view;
    }
    return nullptr;
}

// The candidate nearest to `current` in `direction` (between centres, the sideways distance counting
// double), among those inside `within` when it is given; null when none lies that way.
Widget* nearest(const std::vector<Widget*>& list, const Widget& current, FocusNavigator::Direction direction,
                const PlainScrollView* within) {
    using Direction = FocusNavigator::Direction;
    const Point from = centreOf(current);
    Widget* best = nullptr;
    float bestScore = 0.0f;
    for (Widget* w : list) {
        // Only the innermost view is compared: a widget in a scroll view nested inside `within`
        // does not count as inside it.
        if (w == &current || (within && enclosingScrollView(*w) != within))
            continue;
        const Point to = centreOf(*w);
        const float dx = to.x - from.x;
        const float dy = to.y - from.y;
        float along = 0.0f;
        float side = 0.0f;
        switch (direction) {
            case Direction::Up:
                along = dy, side = dx;
                break;
            case Direction::Down:
                along = -dy, side = dx;
                break;
            case Direction::Left:
                along = -dx, side = dy;
                break;
            case Direction::Right:
                along = dx, side = dy;
                break;
        }
        if (along < kMinimumStep)
            continue;
        // Going right, a widget 100 along and 10 aside scores 120 and beats one 60 along and 40
        // aside with 140.
        const float score = along + 2.0f * std::fabs(side);
        if (!best || score < bestScore) {
            best = w;
            bestScore = score;
        }
    }
    return best;
}

bool isAncestor(const Node* ancestor, const Node& node) {
    for (const Node* n = node.parent(); n; n = n->parent()) {
        if (n == ancestor)
            return true;
    }
    return false;
}

// The node that draws the focus frame: four bars round FocusNavigator::frameRect().
class FocusFrame : public Node {
  public:
    static FocusFrame* create() { return finishCreate(new (std::nothrow) FocusFrame()); }
    [[nodiscard]] const char* kind() const override { return "focusFrame"; }

    void draw(Renderer& renderer, const Transform2D& world) override {
        (void)world;
        // Asked for at each draw, so the frame follows a moving widget. The call goes through
        // settle() and may move the focus when the old one is gone or hidden.
        const Rect box = FocusNavigator::instance().frameRect();
        if (box.size.width <= 0.0f || box.size.height <= 0.0f)
            return;
        DrawState state;
        state.program = ProgramCache::instance().colored();
        if (!state.program)
            return;
        // A dark rim outside a bright one, so the frame shows on light and dark pictures alike.
        const float w = FocusNavigator::kFrameWidth;
        // Grown by 2 on each side and 2 thicker, the dark bars reach as far inwards as the bright
        // ones drawn over them, so 2 units of dark stay visible outside.
        bars(renderer, state,
             {box.minX() - 2.0f, box.minY() - 2.0f, box.size.width + 4.0f, box.size.height + 4.0f}, w + 2.0f,
             premultipliedColor(Color{20, 16, 8}, 200));
        bars(renderer, state, box, w, premultipliedColor(Color{255, 214, 64}, 255));
    }

  private:
    FocusFrame() = default;

    static void bars(Renderer& renderer, const DrawState& state, const Rect& box, float width, Color color) {
        // The side bars leave out the corners, which would otherwise be blended twice with the
        // partly clear dark colour. A box 40 high with bars of 3 gets sides 34 high.
        const Rect pieces[] = {
            {box.minX(), box.minY(), box.size.width, width},                               // bottom
            {box.minX(), box.maxY() - width, box.size.width, width},                       // top
            {box.minX(), box.minY() + width, width, box.size.height - 2 * width},          // left
            {box.maxX() - width, box.minY() + width, width, box.size.height - 2 * width},  // right
        };
        for (const Rect& r : pieces) {
            if (r.size.width <= 0.0f || r.size.height <= 0.0f)
                continue;
            Quad* quad = renderer.addQuads(state, 1);
            if (!quad)
                return;
            setRectQuad(*quad, Transform2D::identity(), r.minX(), r.minY(), r.maxX(), r.maxY(), 0, 0, 0, 0,
                        color);
        }
    }
};

}  // namespace

FocusNavigator& FocusNavigator::instance() {
    // Never destroyed, like the event dispatcher it listens to.
    static FocusNavigator* navigator = new FocusNavigator();
    return *navigator;
}

// May be called again: the actions are replaced, the listeners are made only while missing and go
// back to the dispatcher only if it has dropped them.
void FocusNavigator::install(Actions actions) {
    actions_ = std::move(actions);
    EventDispatcher& dispatcher = EventDispatcher::instance();
    if (!actionListener_) {
        actionListener_ = ActionListener::create();
        if (actionListener_) {
            actionListener_->retain();
            actionListener_->onActionDown = [this](const std::string& a) { return onActionDown(a); };
            actionListener_->onActionUp = [this](const std::string& a) { return onActionUp(a); };
        }
    }
    if (!touchListener_) {
        touchListener_ = TouchListener::create();
        if (touchListener_) {
            touchListener_->retain();
            touchListener_->onBegan = [this](const Touch&) {
                hide();
                return false;  // only watching: the touch goes on to the screen
            };
        }
    }
    // Registered again after the dispatcher dropped every listener (its reset).
    for (EventListener* listener :
         {static_cast<EventListener*>(actionListener_), static_cast<EventListener*>(touchListener_)}) {
        if (listener && !listener->isRegistered())
            dispatcher.addListener(listener, kListenerPriority);
    }
    if (Application* app = Application::current())
        app->addOverlay(frameNode());
}

void FocusNavigator::reset() {
    EventDispatcher& dispatcher = EventDispatcher::instance();
    auto drop = [&dispatcher](auto*& listener) {
        if (!listener)
            return;
        dispatcher.removeListener(listener);
        listener->release();
        listener = nullptr;
    };
    drop(actionListener_);
    drop(touchListener_);
    if (Application* app = Application::current(); app && frame_)
        app->removeOverlay(frame_.get());
    actions_ = {};
    scopes_.clear();
    memory_.clear();
    focus_ = nullptr;
    pressed_ = nullptr;
    pressKind_ = 0;
    shown_ = false;
    taken_.clear();
}

void FocusNavigator::enterScope(Node* node, Scope scope) {
    if (!node)
        return;
    // Leaving first keeps one entry per node and gives it the new scope kind. It also forgets the
    // focus remembered for the node.
    leaveScope(node);
    scopes_.emplace_back(node, scope);
}

void FocusNavigator::leaveScope(Node* node) {
    std::erase_if(scopes_, [node](const auto& entry) { return entry.first == node; });
    std::erase_if(memory_, [node](const auto& entry) { return entry.first == node; });
}

// Chooses the part of the scene the navigator works in. Without a scope met in the visible tree it
// is the whole scene; otherwise the scope drawn last decides: a modal one is the root itself, any
// other gives null, which makes the callers decline their actions.
Node* FocusNavigator::root() const {
    Scene* scene = SceneRunner::instance().runningScene();
    if (!scene)
        return nullptr;
    if (scopes_.empty())
        return scene;
    const std::pair<Node*, Scope>* front = nullptr;
    walkDrawOrder(scene, [&](Node* node) {
        for (const auto& entry : scopes_) {
            // Overwritten on each match, so the last in drawing order remains, whatever the order
            // of enterScope() calls.
            if (entry.first == node)
                front = &entry;
        }
    });
    if (!front)
        return scene;
    return front->second == Scope::Modal ? front->first : nullptr;
}

std::vector<Widget*> FocusNavigator::candidates() const {
    std::vector<Widget*> out;
    Node* top = root();
    if (!top)
        return out;
    walkDrawOrder(top, [&](Node* node) {
        auto* widget = dynamic_cast<Widget*>(node);
        if (widget && isCandidate(*widget, top))
            out.push_back(widget);
    });
    // Reading order: rows from the top, left to right; drawing order among equals.
    std::vector<std::pair<Point, Widget*>> keyed;
    keyed.reserve(out.size());
    for (Widget* w : out)
        keyed.emplace_back(centreOf(*w), w);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        // Fixed bands give a consistent order, which pairwise distances would not. Centres at y
        // 700 and 690 share band -44 and are ordered by x; y 680 falls in band -43 and comes after
        // them.
        const float rowA = std::floor(-a.first.y / kRowBand);
        const float rowB = std::floor(-b.first.y / kRowBand);
        if (rowA != rowB)
            return rowA < rowB;
        return a.first.x < b.first.x;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        out[i] = keyed[i].second;
    return out;
}

// Keeps one widget per root, so closing a dialog can bring back the focus of the screen below.
void FocusNavigator::remember(Node* top, Widget* widget) {
    for (auto& entry : memory_) {
        if (entry.first == top) {
            entry.second = widget;
            return;
        }
    }
    // Scenes that ran before leave their entries behind; the oldest go.
    constexpr std::size_t kRoots = 16;
    if (memory_.size() >= kRoots)
        memory_.erase(memory_.begin());
    memory_.emplace_back(top, widget);
}

// Finds the current focus and stores any new choice, without showing it. In order it tries the old
// focus, the nearest to a hidden one, the one remembered for `top`, the main button, the first
// that is not the way back and the first of all. The result can be missing from `list` when the
// old focus is visible but switched off, so callers must not index the list with it unchecked.
Widget* FocusNavigator::settle(Node* top, const std::vector<Widget*>& list) {
    if (list.empty())
        return nullptr;
    // The listed widget at `w`'s address, or null.
    auto listed = [&list](const Widget* w) -> Widget* {
        auto it = std::find(list.begin(), list.end(), w);
        return w && it != list.end() ? *it : nullptr;
    };
    if (Widget* kept = listed(focus_))
        return kept;
    Widget* chosen = nullptr;
    // With a dialog newly in front the old focus is not below `top`, so the choice falls to the
    // memory and the marked buttons.
    if (focus_ && focus_->isRunning() && isAncestor(top, *focus_)) {
        // Still on this screen: switched off for a while (a page turning), it keeps the focus; hidden, it
        // hands the focus to the nearest button.
        if (focus_->isVisibleInTree())
            return focus_;
        const Point at = centreOf(*focus_);
        float best = 0.0f;
        for (Widget* w : list) {
            const Point c = centreOf(*w);
            const float d = (c.x - at.x) * (c.x - at.x) + (c.y - at.y) * (c.y - at.y);
            if (!chosen || d < best) {
                chosen = w;
                best = d;
            }
        }
    }
    for (const auto& entry : memory_) {
        if (chosen)
            break;
        if (entry.first == top && listed(entry.second))
            chosen = listed(entry.second);
    }
    if (!chosen) {
        // The main button, else the first that is not the way back (a close button often comes first in
        // reading order, top right), else the way back.
        auto marked = std::find_if(list.begin(), list.end(), [](Widget* w) { return w->isMainButton(); });
        if (marked == list.end())
            marked = std::find_if(list.begin(), list.end(), [](Widget* w) { return !w->isBackButton(); });
        chosen = marked != list.end() ? *marked : list.front();
    }
    focus_ = chosen;
    remember(top, chosen);
    return chosen;
}

// More than a getter: with the old focus gone it picks and stores a new one.
Widget* FocusNavigator::focus() {
    Node* top = root();
    return top ? settle(top, candidates()) : nullptr;
}

Widget* FocusNavigator::shownFocus() {
    return shown_ ? focus() : nullptr;
}

std::string FocusNavigator::focusedName() {
    Widget* w = shownFocus();
    return w ? w->name() : std::string();
}

Rect FocusNavigator::frameRect() {
    Widget* w = shownFocus();
    if (!w)
        return {};
    // A focus scrolled out of its view's window (a chapter turning away) shows no frame.
    if (const PlainScrollView* view = enclosingScrollView(*w); view && view->clipsChildren()) {
        const Size size = view->contentSize();
        if (!Rect{0.0f, 0.0f, size.width, size.height}.contains(view->convertToNodeSpace(centreOf(*w))))
            return {};
    }
    const Rect box = worldBox(*w);
    return {box.minX() - kFramePadding, box.minY() - kFramePadding, box.size.width + 2 * kFramePadding,
            box.size.height + 2 * kFramePadding};
}

// Refuses a widget that is not a candidate now, leaving focus and press as they were.
bool FocusNavigator::setFocus(Widget* widget) {
    Node* top = root();
    if (!top || !widget)
        return false;
    const std::vector<Widget*> list = candidates();
    if (std::find(list.begin(), list.end(), widget) == list.end())
        return false;
    // A press still held is dropped, so that letting go of the key after moving away clicks
    // nothing.
    if (focus_ != widget)
        cancelPress();
    focus_ = widget;
    remember(top, widget);
    shown_ = true;
    if (PlainScrollView* view = enclosingScrollView(*widget))
        view->revealChild(widget);
    return true;
}

bool FocusNavigator::move(Direction direction) {
    Node* top = root();
    if (!top)
        return false;
    const std::vector<Widget*> list = candidates();
    Widget* current = settle(top, list);
    if (!current)
        return false;
    // The first key only shows where the focus is; the next one moves it.
    if (!shown_) {
        shown_ = true;
        return true;
    }
    // Inside a scroll view the focus goes on through the view's own buttons (scrolling them into sight)
    // before it leaves the view.
    const PlainScrollView* view = enclosingScrollView(*current);
    Widget* best = nearest(list, *current, direction, view);
    if (!best && view)
        best = nearest(list, *current, direction, nullptr);
    if (best)
        setFocus(best);
    // Also with nothing that way: the action still counts as taken.
    return true;
}

bool FocusNavigator::cycle(bool forward) {
    Node* top = root();
    if (!top)
        return false;
    const std::vector<Widget*> list = candidates();
    Widget* current = settle(top, list);
    if (!current)
        return false;
    if (!shown_) {
        shown_ = true;
        return true;
    }
    const auto n = static_cast<std::ptrdiff_t>(list.size());
    auto at = static_cast<std::ptrdiff_t>(std::find(list.begin(), list.end(), current) - list.begin());
    if (at == n)
        at = forward ? -1 : 0;  // a focus switched off for now: from the start, or back from the end
    // C++ keeps the sign in %, hence the second wrap: of 5 widgets, back from 0 gives -1, then 4.
    // The list is not empty here, as settle() found a widget.
    setFocus(list[static_cast<std::size_t>(((forward ? at + 1 : at - 1) % n + n) % n)]);
    return true;
}

bool FocusNavigator::confirmDown() {
    Node* top = root();
    if (!top)
        return false;
    const std::vector<Widget*> list = candidates();
    if (list.empty())
        return false;
    // With the frame hidden, confirm presses the main button at once; without one it only shows
    // the focus, so nobody presses a widget they cannot see marked.
    if (!shown_) {
        auto main = std::find_if(list.begin(), list.end(), [](Widget* w) { return w->isMainButton(); });
        if (main == list.end()) {
            settle(top, list);
            shown_ = true;
            return true;
        }
        setFocus(*main);
        return pressDown(*main, 1);
    }
    return pressDown(settle(top, list), 1);
}

bool FocusNavigator::confirmUp() {
    return pressUp(1);
}

bool FocusNavigator::backDown() {
    if (!root())
        return false;
    const std::vector<Widget*> list = candidates();
    auto back = std::find_if(list.begin(), list.end(), [](Widget* w) { return w->isBackButton(); });
    if (back == list.end())
        return false;
    // Kind 2 against confirm's 1 lets pressUp() ignore the release of the other key.
    return pressDown(*back, 2);
}

bool FocusNavigator::backUp() {
    return pressUp(2);
}

bool FocusNavigator::pressDown(Widget* widget, int kind) {
    // One press at a time: an earlier one ends as cancelled, not as a click.
    cancelPress();
    if (!widget)
        return false;
    const Point centre = centreOf(*widget);
    // A widget may decline (held by a finger already, or scrolled half out of sight): the press is still
    // the navigator's, it just presses nothing.
    if (widget->touchBegan(centre)) {
        pressed_ = widget;
        // Kept for the release, which happens at this point even if the widget has moved since.
        pressPoint_ = centre;
        pressKind_ = kind;
    }
    return true;
}

Widget* FocusNavigator::takePressed() {
    Widget* widget = pressed_;
    // Cleared before the caller ends the touch, so a callback that comes back into the navigator
    // finds no press.
    pressed_ = nullptr;
    pressKind_ = 0;
    // A widget that left the scene had its touch cancelled then.
    return widget && widget->isRunning() ? widget : nullptr;
}

// Drops each pointer to the widget held here; settle() and takePressed() would otherwise call into
// a dead object. The argument is only compared, so it may be half destroyed by now.
void FocusNavigator::widgetDestroyed(const Widget* widget) {
    if (focus_ == widget)
        focus_ = nullptr;
    if (pressed_ == widget) {
        pressed_ = nullptr;
        pressKind_ = 0;
    }
    if (!memory_.empty())
        std::erase_if(memory_, [widget](const auto& entry) { return entry.second == widget; });
}

bool FocusNavigator::pressUp(int kind) {
    if (!pressed_ || pressKind_ != kind)
        return false;
    // The widget's handler may take it out of the scene, so it is retained until the touch has
    // ended.
    Retained<Widget> widget(takePressed());
    if (widget)
        widget->touchEnded(pressPoint_);
    return true;
}

void FocusNavigator::cancelPress() {
    Retained<Widget> widget(takePressed());
    if (widget)
        widget->touchCancelled();
}

// focus_ stays, so the next key shows the frame at the same widget if it still fits.
void FocusNavigator::hide() {
    cancelPress();
    shown_ = false;
}

bool FocusNavigator::onActionDown(const std::string& action) {
    // Would match any action left empty in actions_.
    if (action.empty())
        return false;
    bool taken = false;
    if (action == actions_.up)
        taken = move(Direction::Up);
    else if (action == actions_.down)
        taken = move(Direction::Down);
    else if (action == actions_.left)
        taken = move(Direction::Left);
    else if (action == actions_.right)
        taken = move(Direction::Right);
    else if (action == actions_.next || action == actions_.previous) {
        const EventDispatcher& input = EventDispatcher::instance();
        const bool shift = input.isKeyDown("Left Shift") || input.isKeyDown("Right Shift");
        // Shift reverses either action: next with shift goes back, previous with shift goes
        // forward.
        taken = cycle((action == actions_.next) != shift);
    } else if (action == actions_.confirm)
        taken = confirmDown();
    else if (action == actions_.back)
        taken = backDown();
    // Noted for onActionUp(), so the release of a taken press is taken too.
    if (taken)
        taken_.insert(action);
    return taken;
}

bool FocusNavigator::onActionUp(const std::string& action) {
    // Goes by taken_ and not by the present scene, which the press may have changed.
    if (taken_.erase(action) == 0)
        return false;
    // The press may be cancelled by now; the release still counts as taken.
    if (action == actions_.confirm)
        confirmUp();
    else if (action == actions_.back)
        backUp();
    return true;
}

Node* FocusNavigator::frameNode() {
    if (!frame_)
        frame_.reset(FocusFrame::create());
    return frame_.get();
}

}  // namespace engine
