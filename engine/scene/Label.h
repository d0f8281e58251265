#pragma once

#include <string>
#include <vector>

#include "engine/scene/LabelAlignment.h"
#include "engine/scene/LabelGlyphAtlas.h"
#include "engine/scene/LabelText.h"
#include "engine/scene/Node.h"

namespace engine {

// A text label drawn with a TrueType font: UTF-8 text, one or more lines, optional wrapping width, outline
// and drop shadow. Glyphs come from the shared LabelGlyphAtlas, so labels of one font and size batch into
// one draw call, and changing the text lays out this label alone.
//
// Size: without dimensions the content size is the text's own (widest line × lines); with dimensions it
// is the dimensions, the text aligned inside them. A dimension width > 0 wraps lines at spaces and between
// CJK characters (a word longer than the width breaks anywhere); "\n" always breaks. The anchor is the
// centre by default. The node colour (and opacity) colours the text; outline and shadow have their own.
// Font sizes are in points. Glyphs are rendered at the screen's pixels per point (1 to 4, in quarter
// steps), so text stays sharp in a window larger than the design size.
class Label : public Node, public LabelText {
  public:
    static constexpr const char* kDefaultFont = "font/hanzhen.TTF";

    // Null, with a log line naming the font, when the font cannot be opened.
    static Label* create(const std::string& text, const std::string& fontFile, float fontSize);
    // The default font (kDefaultFont).
    static Label* create(const std::string& text, float fontSize);

    [[nodiscard]] const char* kind() const override { return "label"; }

    void setText(const std::string& text);
    [[nodiscard]] const std::string& text() const override { return text_; }
    // 1..512 points.
    void setFontSize(float points);
    [[nodiscard]] float fontSize() const { return static_cast<float>(pixelSize_); }
    void setAlignment(TextAlignment alignment);
    [[nodiscard]] TextAlignment alignment() const { return alignment_; }
    void setVerticalAlignment(VerticalAlignment alignment);
    // Zero width: no wrapping, natural width. Zero height: natural height.
    void setDimensions(Size dimensions);
    [[nodiscard]] Size dimensions() const { return dimensions_; }
    // Wrapping width with natural height; 0 turns wrapping off.
    void setLineWidth(float points) { setDimensions({points, 0.0f}); }

    // Outline of `widthPoints` (1..32) around every glyph, drawn under it.
    void enableOutline(Color color, int widthPoints);
    void disableOutline();
    // A copy of the text under it, moved by `offset` points (y up).
    void enableShadow(Color color, Point offset = {2.0f, -2.0f});
    void disableShadow();

    [[nodiscard]] std::size_t lineCount() const { return lineCount_; }

    void draw(Renderer& renderer, const Transform2D& world) override;

  protected:
    Label();
    bool init(const std::string& text, const std::string& fontFile, float fontSize);

  private:
    struct Placed {
        LabelGlyphAtlas::Glyph fill;
        LabelGlyphAtlas::Glyph outline;
        float penX;     // node space
        float lineTop;  // node space, y up
    };
    bool openFaces();
    void layout();

    std::string text_;
    std::string fontFile_;
    int pixelSize_ = 24;  // font size in points
    float scale_ = 1.0f;  // atlas pixels per point the glyphs are rendered at
    const LabelGlyphAtlas::Face* face_ = nullptr;
    const LabelGlyphAtlas::Face* outlineFace_ = nullptr;
    TextAlignment alignment_ = TextAlignment::Left;
    VerticalAlignment verticalAlignment_ = VerticalAlignment::Top;
    Size dimensions_;
    bool outlineOn_ = false;
    Color outlineColor_ = Color::black();
    int outlineWidth_ = 0;
    bool shadowOn_ = false;
    Color shadowColor_{0, 0, 0, 160};
    Point shadowOffset_{2.0f, -2.0f};
    std::vector<Placed> placed_;
    std::size_t lineCount_ = 0;
};

}  // namespace engine
