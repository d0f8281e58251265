#pragma once

#include "engine/core/Application.h"

namespace showcase {

// The program `quarrion` runs until the game's own launch is wired in: the engine showcase scene on the
// 1280x720 design screen.
class ShowcaseApplication : public engine::Application {
  public:
    bool launched() override;
};

}  // namespace showcase
