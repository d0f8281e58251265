#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Changes the target's opacity (0 transparent .. 255 opaque) from its value at the start to a goal.
class Fade : public TimedAction {
  public:
    // Null (with a log line) for a negative or non-finite duration.
    static Fade* create(float seconds, unsigned char opacity);
    static Fade* createIn(float seconds);   // to 255
    static Fade* createOut(float seconds);  // to 0

    void start(Node* target) override;
    void update(float fraction) override;
    [[nodiscard]] Fade* clone() const override;
    // A fade in reverses to a fade out and back; a fade to a chosen opacity has no reverse.
    [[nodiscard]] Fade* reversed() const override;

  private:
    enum class Kind { To, In, Out };
    Fade(float seconds, unsigned char opacity, Kind kind) : TimedAction(seconds), to_(opacity), kind_(kind) {}
    static Fade* make(const char* who, float seconds, unsigned char opacity, Kind kind);
    unsigned char to_;
    Kind kind_;
    unsigned char from_ = 255;
};

}  // namespace engine
