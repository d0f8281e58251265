#pragma once

#include <string>

#include "engine/actions/Action.h"

// Counts an integer on a text node from one value to another: value = from + trunc((to − from) × t),
// written in decimal. Any node that shows text can be the target; other nodes are left alone.
class YvDynamicLabel : public engine::TimedAction {
  public:
    // Null (with a log line) for a negative or non-finite duration.
    static YvDynamicLabel* create(float durationSeconds, int from, int to);

    void update(float fraction) override;
    [[nodiscard]] YvDynamicLabel* clone() const override;
    // Counts from `to` back to `from`.
    [[nodiscard]] YvDynamicLabel* reversed() const override;

    // The value of the last update (from before any).
    [[nodiscard]] int value() const { return value_; }

    // Sets the text of any node kind that shows text (plain label, bitmap-font text, atlas text, UI text).
    // False, and nothing changed, for any other node.
    static bool setNodeText(engine::Node* node, const std::string& text);

  private:
    YvDynamicLabel(float durationSeconds, int from, int to)
        : TimedAction(durationSeconds), from_(from), to_(to), value_(from) {}

    int from_;
    int to_;
    int value_;
};
