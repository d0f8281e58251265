#pragma once

#include <vector>

#include "engine/scene/Scene.h"

namespace engine {
class Sprite;
}

namespace showcase {

// A small scene that exercises the engine's drawing path from window to screen: solid-colour layers with
// blending and cascading opacity, a ring of tinted sprites that turn and move, sprite-sheet frames with
// horizontal flips, and a sprite drawn through a fragment shader with per-sprite uniforms. Its pictures
// are made in code, so it needs no files.
class ShowcaseScene : public engine::Scene {
  public:
    static ShowcaseScene* create();
    void update(float dtSeconds) override;

  protected:
    ShowcaseScene() = default;
    bool init();

  private:
    void addPanels();
    void addRing();
    void addSheetRow();
    void addShaderSprites();

    float time_ = 0.0f;                  // seconds of scaled time since the scene started
    std::vector<engine::Sprite*> ring_;  // children, not retained separately
    std::vector<engine::Sprite*> arrows_;
    engine::Sprite* tinted_ = nullptr;
};

}  // namespace showcase
