#pragma once

#include <cstddef>
#include <vector>

#include "engine/armature/ArmatureData.h"

namespace engine {

// The playhead of one playing movement and everything it passes as it advances: frame events, the end of a
// loop pass and the completion of a non-looping movement.
//
// Advancing is split in two so that callbacks can run between occurrences: advance() queues a number of
// frames, and each next() moves the playhead to the next occurrence inside that amount and returns it, until
// it returns Kind::None with the playhead at its target. Nothing is skipped however many frames are queued:
// every frame event is returned once per pass, in raising order (ArmatureData's TimedEvent order). The owner
// may drop the remaining queue at any time (a callback replaced or stopped the movement) by calling start()
// or stop().
//
// A pass runs from the start frame (normally 0) to frame `duration`. A non-looping movement holds at
// `duration` once complete. A looping movement wraps from `duration` to the start frame; events at the
// start frame belong to the new pass.
class MovementPlayhead {
  public:
    enum class Kind { None, FrameEvent, LoopComplete, Complete };
    struct Occurrence {
        Kind kind = Kind::None;
        int eventIndex = -1;   // FrameEvent: index into the events given to start()
        int currentFrame = 0;  // whole frame the playhead reaches in this pass during the queued advance
    };

    // At most this many loop passes are worked through per advance(); whole passes beyond it are dropped
    // (only a step of absurd length, such as a paused debugger, gets there).
    static constexpr int kMaxPassesPerAdvance = 1000;

    // Starts at `startFrame` (clamped to 0..duration) with nothing queued; a loop wraps back to it, and
    // events before it are never raised. `events` must outlive the playhead's use of it (it points into the
    // registered data). A looping pass of no length (start at the end) plays once instead.
    void start(int duration, bool loop, const std::vector<TimedEvent>* events, int startFrame = 0);
    // Stops: nothing more is returned until start().
    void stop();
    // Queues `frames` (negative and NaN count as 0).
    void advance(double frames);
    [[nodiscard]] Occurrence next();

    [[nodiscard]] double frame() const { return position_; }  // fractional frame in the current pass
    [[nodiscard]] int duration() const { return duration_; }
    [[nodiscard]] bool looping() const { return loop_; }
    [[nodiscard]] bool finished() const { return finished_; }
    [[nodiscard]] bool active() const { return active_; }
    // Fraction of the current pass done, 0..1.
    [[nodiscard]] float completion() const;

  private:
    const std::vector<TimedEvent>* events_ = nullptr;
    double position_ = 0.0;
    double queued_ = 0.0;
    std::size_t nextEvent_ = 0;
    std::size_t firstEvent_ = 0;  // first event at or after the start frame
    int duration_ = 1;
    int startFrame_ = 0;
    int passesThisAdvance_ = 0;
    bool loop_ = false;
    bool finished_ = false;
    bool active_ = false;
};

}  // namespace engine
