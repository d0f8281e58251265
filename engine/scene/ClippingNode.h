#pragma once

#include "engine/scene/Node.h"

namespace engine {

// Shows its children only where its stencil node draws (or, inverted, only where it does not), through
// the stencil buffer (the GL context asks for 8 bits). Clipping nodes nest up to eight deep; a deeper one
// draws its children unclipped, with a log line.
//
// The stencil is any node subtree, drawn (invisibly) in this node's space each frame; it is not a child
// but runs its actions while this node runs. With an alpha threshold below 1, pixels of stencil sprites
// whose alpha is at or below the threshold do not clip (holes in the picture let nothing through); at 1
// (the default) the whole of every drawn quad clips.
//
// Retains the stencil.
class ClippingNode : public Node {
  public:
    static constexpr int kMaxDepth = 8;

    static ClippingNode* create(Node* stencil = nullptr);
    ~ClippingNode() override;

    [[nodiscard]] const char* kind() const override { return "clipping"; }

    void setStencil(Node* stencil);
    [[nodiscard]] Node* stencil() const { return stencil_; }
    // 0..1.
    void setAlphaThreshold(float threshold);
    [[nodiscard]] float alphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    [[nodiscard]] bool isInverted() const { return inverted_; }

    void visit(Renderer& renderer, const Transform2D& parentWorld, Color parentColor,
               unsigned char parentOpacity) override;
    void onEnter() override;
    void onEntranceComplete() override;
    void onExitStart() override;
    void onExit() override;
    void cleanup() override;

  protected:
    ClippingNode() = default;

  private:
    void drawStencil(Renderer& renderer, const Transform2D& world);

    Node* stencil_ = nullptr;
    float alphaThreshold_ = 1.0f;
    bool inverted_ = false;
};

}  // namespace engine
