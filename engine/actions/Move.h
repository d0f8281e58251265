#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// Moves the target's position (parent space, points) in a straight line.
//
// A move-by adds to whatever else moves the node at the same time (another move-by, a scrolling update):
// each update applies only its own change since the last one. A move-to ends exactly on its point.
class Move : public TimedAction {
  public:
    // Null (with a log line) for a negative or non-finite duration.
    static Move* createTo(float seconds, Point destination);
    static Move* createBy(float seconds, Point offset);

    void start(Node* target) override;
    void update(float fraction) override;
    [[nodiscard]] Move* clone() const override;
    // Only a move-by reverses.
    [[nodiscard]] Move* reversed() const override;

  private:
    Move(float seconds, Point value, bool relative)
        : TimedAction(seconds), value_(value), relative_(relative) {}
    static Move* make(const char* who, float seconds, Point value, bool relative);
    Point value_;  // destination or offset
    bool relative_;
    Point from_;
    Point last_;
};

}  // namespace engine
