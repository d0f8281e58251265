#pragma once

#include "engine/render/BlendFunc.h"
#include "engine/scene/Layer.h"

namespace engine {

// A layer filled with one colour (backgrounds, dimming behind pop-ups, flashes). The colour's alpha becomes
// the layer's opacity, so fading the layer fades the fill (and, cascading, its children). Its colour does not
// cascade: children keep their own colours. Fills the design area unless given a size.
class SolidLayer : public Layer {
  public:
    static SolidLayer* create(Color color);
    static SolidLayer* create(Color color, Size size);
    [[nodiscard]] const char* kind() const override { return "solid-layer"; }

    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    [[nodiscard]] BlendFunc blendFunc() const { return blend_; }

    void draw(Renderer& renderer, const Transform2D& world) override;

  protected:
    SolidLayer() = default;
    bool init(Color color, Size size);

  private:
    BlendFunc blend_ = BlendFunc::normal();
};

}  // namespace engine
