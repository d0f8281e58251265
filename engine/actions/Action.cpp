#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::start(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

TimedAction::TimedAction(float durationSeconds) {
    setDuration(durationSeconds);
}

void TimedAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0.0f;
    started_ = false;
}

void TimedAction::step(float dtSeconds) {
    if (!started_) {
        started_ = true;
        elapsed_ = std::max(0.0f, dtSeconds);
    } else {
        elapsed_ += std::max(0.0f, dtSeconds);
    }
    float fraction = duration_ > 0.0f ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
    update(fraction);
}

}  // namespace engine
