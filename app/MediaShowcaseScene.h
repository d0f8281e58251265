#pragma once

#include "engine/scene/Scene.h"

namespace engine {
class Label;
}

namespace showcase {

// The engine's media facilities on one screen: Chinese text labels (wrapped, outlined, shadowed), bitmap-font
// battle numbers, pictures clipped by a stencil (alpha threshold, inverted, nested), progress bars in each
// direction and a radial dial driven by progress actions, a particle system, and a button ("tap_me") whose
// taps the automation driver can count through the "showcase" state provider.
//
// Uses the generated resources (font/hanzhen.TTF, font/hit.fnt, imgs/kaipian_lizi_2.plist); the pictures
// it clips and fills are made in code.
class MediaShowcaseScene : public engine::Scene {
  public:
    static MediaShowcaseScene* create();
    ~MediaShowcaseScene() override;

    void onEnter() override;
    void onExit() override;

  protected:
    MediaShowcaseScene() = default;
    bool init();

  private:
    void addTexts();
    void addNumbers();
    void addClipping();
    void addBars();
    void addParticles();
    void addButton();

    int taps_ = 0;
    engine::Label* tapCount_ = nullptr;  // a child
};

}  // namespace showcase
