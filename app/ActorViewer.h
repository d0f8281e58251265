#pragma once

#include "engine/core/Application.h"

// `quarrion --viewer`: the actor viewer (ActorViewerScene) on the game's resources and the player's game
// database (put in place from the factory copy on a first run).
class ActorViewer : public engine::Application {
  public:
    bool launched() override;
};
