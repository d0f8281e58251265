#pragma once

#include "YvLib/VECTOR2.h"
#include "YvLib/YvProjection.h"

// Oriented box of a battle object: four corners in world points, indexed 0..3 around the box (consecutive
// corners share an edge; corner 3 joins corner 0). The owner rewrites the corners before every test.
//
// A box with an edge of zero length (for example a new box whose corners were never set) has no direction
// on that edge; such a box overlaps nothing. The same holds for corners that are not finite numbers.
class YvOBB {
  public:
    YvOBB() = default;

    // index 0..3; any other index is reported through the assertion log and nothing is stored.
    void setVertex(int index, float x, float y);
    [[nodiscard]] const VECTOR2& getVertex(int index) const { return vertex_[index & 3]; }

    // Unit normals of the four edges, axis i belonging to the edge from corner i to corner i + 1.
    // Returns false when an edge has no usable direction; its axis is then (0, 0).
    bool getAxies(VECTOR2 axies[4]) const;

    // Interval of the box on `axis`.
    [[nodiscard]] YvProjection getYvProjection(const VECTOR2& axis) const;

    // Separating-axis test: true when the boxes overlap (touching counts). Stops at the first separating
    // axis; allocates nothing.
    [[nodiscard]] bool isCollidWithYvOBB(const YvOBB& other) const;

  private:
    VECTOR2 vertex_[4];
};
