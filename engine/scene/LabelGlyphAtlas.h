#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/Image.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Texture;

// The glyph pictures of every text label, rendered once by SDL_ttf into shared atlas pages, so that labels
// with the same font batch into one draw call and a label whose text changes only lays out its own quads
// (new characters are rendered once, into free room of a page).
//
// Pages are kPageSize pixels square, premultiplied white-on-transparent coverage (labels colour them with
// their vertex colour). Glyphs are kept until clear(). Main thread only.
class LabelGlyphAtlas {
  public:
    static constexpr int kPageSize = 1024;

    // An opened font at one pixel size and outline width.
    struct Face {
        TTF_Font* font = nullptr;
        std::string path;
        int pixelSize = 0;
        int outline = 0;   // pixels of outline around each glyph; 0 for the fill
        int ascent = 0;    // pixels above the baseline
        int lineSkip = 0;  // recommended distance between baselines
        int height = 0;    // TTF_FontHeight
    };

    // Where a rendered glyph is and how it sits relative to the pen, in pixels (= points at scale 1).
    struct Glyph {
        int page = -1;                            // -1: nothing to draw (space, empty glyph)
        int x = 0, y = 0, width = 0, height = 0;  // on the page, y from the top
        int left = 0;                             // from the pen to the picture's left edge
        int top = 0;                              // from the top of the line down to the picture's top edge
        int advance = 0;                          // pen movement
    };

    static LabelGlyphAtlas& instance();
    ~LabelGlyphAtlas();
    LabelGlyphAtlas(const LabelGlyphAtlas&) = delete;
    LabelGlyphAtlas& operator=(const LabelGlyphAtlas&) = delete;

    // The face of a font resource ("font/hanzhen.TTF") or path at a size; null with one log line naming the
    // file when it cannot be opened. Faces stay open until clear().
    const Face* face(const std::string& fontFile, int pixelSize, int outline = 0);
    // The glyph of a character. A character the font lacks is drawn as the replacement character U+FFFD
    // when the font has it, else as the font's own missing-glyph box.
    const Glyph& glyph(const Face& face, char32_t codePoint);
    // Kerning between two characters in pixels (0 when the font has none).
    int kerning(const Face& face, char32_t left, char32_t right) const;

    // Uploads changed pages; labels call it before recording quads. Needs a GL context.
    void upload();
    // The texture of a page (after upload); null without GL.
    [[nodiscard]] Texture* pageTexture(int page) const;
    [[nodiscard]] std::size_t pageCount() const { return pages_.size(); }
    [[nodiscard]] std::size_t glyphCount() const { return glyphs_.size(); }
    // Every glyph rendered so far (tests check that changing a label's text renders only new ones).
    [[nodiscard]] std::uint64_t glyphsRendered() const { return rendered_; }

    // Closes fonts and drops the pages (tests, shutdown). Labels must not draw across a clear.
    void clear();

  private:
    LabelGlyphAtlas() = default;
    struct Page {
        Image image;
        Texture* texture = nullptr;  // retained
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
        int dirtyTop = 0, dirtyBottom = 0;  // rows to upload, [top, bottom)
    };
    bool place(int width, int height, int& page, int& x, int& y);
    Glyph render(const Face& face, char32_t codePoint);

    bool ttfStarted_ = false;
    std::map<std::tuple<std::string, int, int>, std::unique_ptr<Face>> faces_;
    std::map<std::string, bool> reportedFonts_;
    std::map<std::pair<const Face*, char32_t>, Glyph> glyphs_;
    std::vector<Page> pages_;
    std::uint64_t rendered_ = 0;
};

}  // namespace engine
