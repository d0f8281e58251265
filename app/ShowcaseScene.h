#pragma once

#include "engine/scene/Scene.h"

namespace showcase {

// A small scene that exercises the engine's drawing path from window to screen: solid-colour layers with
// blending and cascading opacity, a ring of tinted sprites that turn and move, sprite-sheet frames with
// horizontal flips, and a sprite drawn through a fragment shader with per-sprite uniforms. Its pictures
// are made in code, so it needs no files.
class ShowcaseScene : public engine::Scene {
  public:
    static ShowcaseScene* create();

  protected:
    ShowcaseScene() = default;
    bool init();

  private:
    void addPanels();
    void addRing();
    void addSheetRow();
    void addShaderSprites();
};

}  // namespace showcase
