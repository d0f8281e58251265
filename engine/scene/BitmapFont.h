#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// A bitmap font read from a text .fnt file (the format of docs/fonts.md): one or more page pictures and,
// per character, where its picture sits on a page and how it is placed.
//
// Units: pixels of the page pictures, which are points when drawn at scale 1. y offsets are measured down
// from the top of the line, as in the file.
class BitmapFont {
  public:
    struct Glyph {
        int x = 0, y = 0;           // top-left corner on the page, pixels from the page's top-left
        int width = 0, height = 0;  // picture size; 0 for blanks such as the space
        int xOffset = 0;            // from the pen position to the picture's left edge
        int yOffset = 0;            // from the top of the line down to the picture's top edge
        int xAdvance = 0;           // pen movement after the character
        int page = 0;
    };

    // Parses .fnt text. `origin` names the file in log lines; `folder` is where page files are looked for
    // (it ends with "/" or is empty). Malformed text logs "origin:LINE: reason" and gives null.
    [[nodiscard]] static std::shared_ptr<const BitmapFont> parse(std::string_view text,
                                                                 const std::string& origin,
                                                                 const std::string& folder = {});
    // Reads a resource such as "font/hit.fnt" once and keeps it; a missing or malformed file logs and gives
    // null (and is tried again on the next call).
    [[nodiscard]] static std::shared_ptr<const BitmapFont> load(const std::string& name);
    // Forgets the loaded fonts (tests).
    static void clearLoaded();

    [[nodiscard]] int lineHeight() const { return lineHeight_; }
    // Distance from the top of the line to the baseline.
    [[nodiscard]] int base() const { return base_; }
    [[nodiscard]] int pageWidth() const { return scaleW_; }
    [[nodiscard]] int pageHeight() const { return scaleH_; }
    // Page picture names, by page id, with the font's folder in front ("font/hit.png").
    [[nodiscard]] const std::vector<std::string>& pages() const { return pages_; }
    // Null when the font has no such character.
    [[nodiscard]] const Glyph* glyph(char32_t codePoint) const;
    [[nodiscard]] std::size_t glyphCount() const { return glyphs_.size(); }
    // Extra pen movement between two characters (usually negative), 0 when none is given.
    [[nodiscard]] int kerning(char32_t first, char32_t second) const;
    [[nodiscard]] const std::string& origin() const { return origin_; }

  private:
    BitmapFont() = default;

    std::string origin_;
    int lineHeight_ = 0;
    int base_ = 0;
    int scaleW_ = 0;
    int scaleH_ = 0;
    std::vector<std::string> pages_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::map<std::pair<char32_t, char32_t>, int> kernings_;
};

}  // namespace engine
