#pragma once

// The interval [min, max] that a box covers on one axis.
class YvProjection {
  public:
    YvProjection(float min, float max) : min_(min), max_(max) {}

    [[nodiscard]] float getMin() const { return min_; }
    [[nodiscard]] float getMax() const { return max_; }

    // Intervals that only touch at an end count as overlapping.
    [[nodiscard]] bool overlap(const YvProjection& other) const {
        return !(min_ > other.max_ || max_ < other.min_);
    }

  private:
    float min_;
    float max_;
};
