#pragma once

#include "engine/core/Application.h"

namespace showcase {

// `quarrion --media-showcase`: the media showcase scene (text, bitmap fonts, clipping, progress,
// particles) on the 1280x720 design screen, with the generated resources on the search path.
class MediaShowcaseApplication : public engine::Application {
  public:
    bool launched() override;
};

}  // namespace showcase
