#pragma once

#include <vector>

#include "engine/actions/ProgressTarget.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

// Shows part of a sprite's picture by a percentage: a bar that grows from a side (or from the middle) or a
// dial that sweeps clockwise from 12 o'clock. The progress actions drive it through ProgressTarget.
//
// Bar: `midpoint` (0..1 of the size on each axis) is where the bar grows from and `barChangeRate` (0..1
// per axis) how much each axis follows the percentage: left to right is midpoint (0, y), rate (1, 0);
// right to left midpoint (1, y), rate (1, 0); bottom to top midpoint (x, 0), rate (0, 1); top to bottom
// midpoint (x, 1), rate (0, 1). Radial: `midpoint` is the centre of the sweep; reverse sweeps
// counter-clockwise.
//
// The picture is the sprite's frame rectangle (a trimmed sheet frame shows without its transparent
// margin). The content size is the sprite's; the anchor is the centre. The node's colour and opacity tint the
// picture together with the sprite's own. Retains the sprite (which is not a child).
class ProgressNode : public Node, public ProgressTarget {
  public:
    enum class Type { Bar, Radial };

    // One corner of the visible geometry: position in content space (points) and the fraction of the
    // picture it shows (0..1 on each axis, y up).
    struct Corner {
        Point position;
        Point fraction;
    };

    // Null when `sprite` is null.
    static ProgressNode* create(Sprite* sprite, Type type = Type::Bar);
    ~ProgressNode() override;

    [[nodiscard]] const char* kind() const override { return "progress"; }

    // Clamped to 0..100.
    void setPercentage(float percent) override;
    [[nodiscard]] float percentage() const override { return percent_; }
    void setType(Type type);
    [[nodiscard]] Type type() const { return type_; }
    void setMidpoint(Point midpoint);
    [[nodiscard]] Point midpoint() const { return midpoint_; }
    void setBarChangeRate(Point rate);
    [[nodiscard]] Point barChangeRate() const { return rate_; }
    void setReverseDirection(bool reverse);
    [[nodiscard]] bool isReverseDirection() const { return reverse_; }
    [[nodiscard]] Sprite* sprite() const { return sprite_; }

    // The visible part as triangles, three corners each.
    [[nodiscard]] const std::vector<Corner>& triangles() const { return triangles_; }

    void draw(Renderer& renderer, const Transform2D& world) override;

  protected:
    ProgressNode() = default;
    bool init(Sprite* sprite, Type type);

  private:
    void rebuild();
    void addTriangle(Point a, Point b, Point c);

    Sprite* sprite_ = nullptr;
    Type type_ = Type::Bar;
    float percent_ = 0.0f;
    Point midpoint_{0.5f, 0.5f};
    Point rate_{1.0f, 1.0f};
    bool reverse_ = false;
    std::vector<Corner> triangles_;
};

}  // namespace engine
