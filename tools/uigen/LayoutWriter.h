// Turns a parsed layout source into the engine's JSON layout file (docs/formats/layout.md).
#pragma once

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "UiSource.h"

namespace uigen {

class LayoutWriter {
  public:
    // Builds the whole file. Returns false with "file:line: reason" in error on an unknown key or a bad
    // value.
    bool build(const LayoutSource& src, nlohmann::ordered_json& out, std::string& error);

    // Every picture the built layout names (normal, pressed, background, check mark...).
    [[nodiscard]] const std::set<std::string>& pictures() const { return pictures_; }

  private:
    bool node(const Widget& w, const std::string& file, nlohmann::ordered_json& out, std::string& error);
    std::set<std::string> pictures_;
};

// Value helpers shared with the preview: "640,360" → numbers, "#ffcc00" → colour channels.
bool parseNumbers(const std::string& text, std::vector<double>& out);
bool parseColor(const std::string& text, int rgba[4], bool& hasAlpha);

// The default font of texts and button titles.
inline const char* const kDefaultFont = "font/hanzhen.TTF";

}  // namespace uigen
