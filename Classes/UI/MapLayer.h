#pragma once

#include <string>

#include "engine/scene/SolidLayer.h"

// The scrolling battlefield: a transparent solid-colour layer as wide as the level that carries the level's
// background and every battle object. Its position is the camera (x <= 0 once the view has scrolled right);
// its anchor is the pivot of the battle's zoom.
//
// Space: map points, origin bottom-left. Lifetime: a child of the battle layer.
class MapLayer : public engine::SolidLayer {
  public:
    // Local z-order of the background tiles, below every battle object.
    static constexpr int kBackgroundZOrder = -100;

    // A transparent layer of `size`, anchored and placed at (0, 0). Null only when allocation fails.
    static MapLayer* create(engine::Size size);
    [[nodiscard]] const char* kind() const override { return "map-layer"; }

    // Tiles `picture` from x = 0 to past the layer's width, every odd tile mirrored so neighbours join.
    // Returns the number of tiles; 0 (logged) when the picture cannot be loaded or has no width.
    int tileBackground(const std::string& picture);
    // The fill is transparent: nothing of the layer itself is drawn, only its children.
    void draw(engine::Renderer& renderer, const engine::Transform2D& world) override;

  protected:
    MapLayer() = default;
};
