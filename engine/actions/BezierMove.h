#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// Moves the target along a cubic Bézier curve from its start position through two control points to an
// end point (parent space, points).
//
// createTo takes absolute points; createBy takes points relative to the start position and, like a
// move-by, adds to other movement of the node at the same time.
class BezierMove : public TimedAction {
  public:
    // Null (with a log line) for a negative or non-finite duration.
    static BezierMove* createTo(float seconds, Point control1, Point control2, Point end);
    static BezierMove* createBy(float seconds, Point control1, Point control2, Point end);

    void start(Node* target) override;
    void update(float fraction) override;
    [[nodiscard]] BezierMove* clone() const override;
    // Only a relative curve reverses: it runs back to its start through the controls in reverse order.
    [[nodiscard]] BezierMove* reversed() const override;

    // The point at fraction t of the curve p0 -> p3 with controls p1, p2.
    [[nodiscard]] static Point pointAt(Point p0, Point p1, Point p2, Point p3, float t);

  private:
    BezierMove(float seconds, Point c1, Point c2, Point end, bool relative)
        : TimedAction(seconds), c1_(c1), c2_(c2), end_(end), relative_(relative) {}
    static BezierMove* make(const char* who, float seconds, Point c1, Point c2, Point end, bool relative);
    Point c1_, c2_, end_;
    bool relative_;
    Point from_;
    Point last_;
};

}  // namespace engine
