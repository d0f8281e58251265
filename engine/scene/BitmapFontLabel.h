#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/BitmapFont.h"
#include "engine/scene/LabelAlignment.h"
#include "engine/scene/LabelText.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

// Text drawn with a bitmap font (.fnt plus its page pictures), as the battle numbers are ("-123", "+45").
//
// One quad per visible character, all from the font's pages, so a label is one draw call (per page) and
// labels of the same font batch together. The content size is the widest line by the lines' height; lines
// inside it follow the alignment. The anchor is the centre by default; the node colour tints the glyphs.
// A character the font lacks is skipped.
//
// Retains the page textures.
class BitmapFontLabel : public Node, public LabelText {
  public:
    // Null, with a log line naming the file, when the font or one of its pages cannot be loaded.
    static BitmapFontLabel* create(const std::string& text, const std::string& fontFile,
                                   TextAlignment alignment = TextAlignment::Left);
    ~BitmapFontLabel() override;

    [[nodiscard]] const char* kind() const override { return "bitmap-label"; }

    void setText(const std::string& text);
    [[nodiscard]] const std::string& text() const override { return text_; }
    void setAlignment(TextAlignment alignment);
    [[nodiscard]] const BitmapFont& font() const { return *font_; }

    void draw(Renderer& renderer, const Transform2D& world) override;

  protected:
    BitmapFontLabel();
    bool init(const std::string& text, const std::string& fontFile, TextAlignment alignment);

  private:
    struct Placed {
        const BitmapFont::Glyph* glyph;
        float x, y;  // lower-left corner of the picture in node space
    };
    void layout();

    std::shared_ptr<const BitmapFont> font_;
    std::vector<Texture*> pages_;  // retained, by page id
    std::string text_;
    TextAlignment alignment_ = TextAlignment::Left;
    std::vector<Placed> placed_;
};

}  // namespace engine
