#pragma once

namespace engine {

// Implemented by nodes that show a percentage (progress bars, dials, loading bars) so that the progress
// actions can drive them. Percentages are 0..100; what a node does with values outside is up to it.
class ProgressTarget {
  public:
    virtual ~ProgressTarget() = default;
    virtual void setPercentage(float percent) = 0;
    [[nodiscard]] virtual float percentage() const = 0;
};

}  // namespace engine
