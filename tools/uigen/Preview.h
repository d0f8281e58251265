// Draws a layout source as the screen would show it (before any code changes it) into a 1280 × 720 PNG,
// using the generated pictures; for judging layouts without the engine. Also lists overlapping buttons.
#pragma once

#include <string>
#include <vector>

#include "UiSource.h"

namespace uigen {

class Preview {
  public:
    explicit Preview(std::string resDir) : resDir_(std::move(resDir)) {}

    // showHidden draws hidden widgets too, at half opacity, to judge panels the code shows later.
    bool render(const LayoutSource& layout, const std::string& outPng, bool showHidden, std::string& error);

    // Pairs of visible touchable widgets (buttons, check boxes) whose screen rectangles overlap, from the
    // last render.
    [[nodiscard]] const std::vector<std::string>& overlaps() const { return overlaps_; }

  private:
    std::string resDir_;
    std::vector<std::string> overlaps_;
};

}  // namespace uigen
