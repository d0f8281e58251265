/*
 * Plays a movement as a series of separate occurrences. advance() only adds to queued_, while
 * next() moves position_ forward and takes the distance covered off queued_, so the two together
 * always give the remaining target. Each next() finishes its updates before returning, which lets
 * a caller restart or stop the playhead between two calls.
 */
#include "engine/armature/MovementPlayhead.h"

#include <algorithm>
#include <cmath>

namespace engine {

void MovementPlayhead::start(int duration, bool loop, const std::vector<TimedEvent>* events, int startFrame) {
    events_ = events;
    duration_ = std::max(duration, 0);
    startFrame_ = std::clamp(startFrame, 0, duration_);
    // A loop needs a pass longer than zero, because next() divides by that length when it drops
    // surplus passes.
    loop_ = loop && startFrame_ < duration_;
    position_ = startFrame_;
    queued_ = 0.0;
    firstEvent_ = 0;
    if (events_) {
        // Stops at the first match, so the events must be sorted by frame: with frames 5, 10, 20
        // and a start at 10, firstEvent_ is 1.
        while (firstEvent_ < events_->size() && (*events_)[firstEvent_].frame < startFrame_)
            ++firstEvent_;
    }
    nextEvent_ = firstEvent_;
    passesThisAdvance_ = 0;
    finished_ = false;
    active_ = true;
}

void MovementPlayhead::stop() {
    active_ = false;
    queued_ = 0.0;
}

void MovementPlayhead::advance(double frames) {
    if (!(frames > 0.0))
        frames = 0.0;
    // An infinite queue would never shrink and its fmod is NaN, so a finite amount beyond the pass
    // limit stands in.
    if (!std::isfinite(frames))
        frames = static_cast<double>(duration_) * (kMaxPassesPerAdvance + 1);
    queued_ += frames;
    passesThisAdvance_ = 0;
}

MovementPlayhead::Occurrence MovementPlayhead::next() {
    if (!active_ || finished_) {
        queued_ = 0.0;
        return {};
    }
    const double passEnd = static_cast<double>(duration_);
    const double target = position_ + queued_;
    const double stopAt = std::min(target, passEnd);
    const int currentFrame = static_cast<int>(std::floor(stopAt));

    // Events go before the pass end, so one on the last frame is raised before the wrap. With
    // duration 10, position 8 and 5 queued, an event at 10 leaves 3 queued; the next call wraps to
    // the start with those 3.
    if (events_ && nextEvent_ < events_->size() &&
        static_cast<double>((*events_)[nextEvent_].frame) <= stopAt) {
        Occurrence out{Kind::FrameEvent, static_cast<int>(nextEvent_), currentFrame};
        // Move up to the event so that callbacks see the playhead at (or past) the event's frame.
        const double eventFrame = static_cast<double>((*events_)[nextEvent_].frame);
        if (eventFrame > position_) {
            queued_ -= eventFrame - position_;
            position_ = eventFrame;
        }
        ++nextEvent_;
        return out;
    }
    if (target >= passEnd) {
        queued_ = target - passEnd;
        if (!loop_) {
            position_ = passEnd;
            queued_ = 0.0;
            finished_ = true;
            return {Kind::Complete, -1, duration_};
        }
        position_ = startFrame_;
        nextEvent_ = firstEvent_;
        if (++passesThisAdvance_ >= kMaxPassesPerAdvance) {
            // Keep the phase, drop the whole passes beyond the limit.
            queued_ = std::fmod(queued_, passEnd - startFrame_);
        }
        return {Kind::LoopComplete, -1, duration_};
    }
    position_ = target;
    queued_ = 0.0;
    return {};
}

float MovementPlayhead::completion() const {
    if (duration_ <= 0)
        return finished_ ? 1.0f : 0.0f;
    return static_cast<float>(std::clamp(position_ / static_cast<double>(duration_), 0.0, 1.0));
}

}  // namespace engine
