// res/ui/screens.txt: the widgets each screen looks up in its layout (name, kind, tag), the root children
// found by tag, and whether the screen plays the layout's timeline.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "UiSource.h"

namespace uigen {

struct Requirement {
    std::string name;  // "" for a root child found by tag
    std::string kind;  // source kind word
    int tag = -1;      // -1: any tag
    bool rootChild = false;
    int line = 0;
};

struct ScreenNeeds {
    bool timeline = false;
    std::vector<Requirement> widgets;
};

class Requirements {
  public:
    bool parse(const std::string& text, const std::string& fileName, std::string& error);
    [[nodiscard]] const std::map<std::string, ScreenNeeds>& screens() const { return screens_; }

    // Every unmet need of one layout, one line each; empty when the layout has all it needs.
    [[nodiscard]] std::vector<std::string> check(const LayoutSource& layout) const;

  private:
    std::map<std::string, ScreenNeeds> screens_;
};

}  // namespace uigen
