#pragma once

#include "engine/scene/Scene.h"

// The first screen until the main map exists: the purse (gold, diamonds) and the five hero slots (level,
// experience toward the next level, bought and picked marks), read from the game database through
// PlayerBLL and HeroModelBLL when the scene is built. A database that cannot be read shows a zero purse
// and no heroes.
class PurseScene : public engine::Scene {
  public:
    static PurseScene* create();
    [[nodiscard]] const char* kind() const override { return "scene"; }

    // Rebuilds the figures from the stored data.
    void refresh();

  protected:
    PurseScene() = default;
    bool init();
};
