/*
 * Turns UTF-8 text into positioned glyph quads for one scene node. Setters that change the text's
 * shape run layout(), which decodes the string, asks the shared atlas for glyphs, wraps and aligns
 * them, and keeps the result in placed_; draw() replays that list, redoing the layout first when
 * the screen's pixel density has changed. Faces come from openFaces(), which has to run before
 * layout() whenever the size, the outline or scale_ changes. Glyph metrics are in atlas pixels and
 * node geometry is in points, so scale_ must match the faces in use.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/LabelUtf8.h"

namespace engine {

namespace {

// Characters of scripts written without spaces (CJK ideographs, kana, Hangul, fullwidth forms).
// layout() allows a line break on either side of one.
bool isWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// U+3000, the ideographic space, is also inside the first range of isWide(), so layout() tests
// isSpace() separately to keep a break from landing in front of it.
bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Pixels per design point to render glyphs at: the screen's, in steps of 1/4 from 1 to 4, so text stays
// sharp in a large window without a new set of glyphs for every small resize.
float glyphScale() {
    // For example 1.3 pixels per point gives round(5.2) / 4 = 1.25; 0.5 is raised to 1.
    float s = SceneRunner::instance().pixelsPerPoint();
    if (!std::isfinite(s))
        return 1.0f;
    return std::clamp(std::round(s * 4.0f) / 4.0f, 1.0f, 4.0f);
}

}  // namespace

Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
}

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize) {
    return finishCreate(new (std::nothrow) Label(),
                        [&](Label* label) { return label->init(text, fontFile, fontSize); });
}

Label* Label::create(const std::string& text, float fontSize) {
    return create(text, kDefaultFont, fontSize);
}

bool Label::init(const std::string& text, const std::string& fontFile, float fontSize) {
    fontFile_ = fontFile;
    // Set before openFaces(), which multiplies the point size by it.
    scale_ = glyphScale();
    pixelSize_ =
        std::clamp(static_cast<int>(std::lround(std::isfinite(fontSize) ? fontSize : 24.0f)), 1, 512);
    if (!openFaces())
        return false;
    text_ = text;
    layout();
    return true;
}

// Fetches the fill face and, with the outline on, a second face whose glyphs are the outline
// shapes. Sizes are converted to atlas pixels: 24 points at scale 1.5 asks for 36 pixels, and an
// outline of 2 points for 3. When the fill face fails, both pointers stay as they were. A failed
// outline face is not an error: outlineFace_ becomes null and the label draws without an outline.
// The atlas owns both faces.
bool Label::openFaces() {
    LabelGlyphAtlas& atlas = LabelGlyphAtlas::instance();
    const int pixels = static_cast<int>(std::lround(static_cast<float>(pixelSize_) * scale_));
    const LabelGlyphAtlas::Face* face = atlas.face(fontFile_, pixels);
    if (!face)
        return false;
    face_ = face;
    const int outline = static_cast<int>(std::lround(static_cast<float>(outlineWidth_) * scale_));
    outlineFace_ = outlineOn_ ? atlas.face(fontFile_, pixels, std::max(1, outline)) : nullptr;
    return true;
}

void Label::setText(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    layout();
}

void Label::setFontSize(float points) {
    int size = std::clamp(static_cast<int>(std::lround(std::isfinite(points) ? points : 24.0f)), 1, 512);
    if (size == pixelSize_)
        return;
    int old = pixelSize_;
    pixelSize_ = size;
    // On failure the old face is still in face_, so the old size is put back to agree with it.
    if (!openFaces())
        pixelSize_ = old;
    layout();
}

void Label::setAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    layout();
}

void Label::setVerticalAlignment(VerticalAlignment alignment) {
    verticalAlignment_ = alignment;
    layout();
}

void Label::setDimensions(Size dimensions) {
    // Negative sizes become 0, which means the natural size on that axis.
    dimensions_ = Size(std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height));
    layout();
}

void Label::enableOutline(Color color, int widthPoints) {
    outlineOn_ = true;
    outlineColor_ = color;
    outlineWidth_ = std::clamp(widthPoints, 1, 32);
    openFaces();
    layout();
}

void Label::disableOutline() {
    outlineOn_ = false;
    outlineFace_ = nullptr;
    layout();
}

// Needs no layout(): the shadow reuses the placed glyphs at draw time and does not enlarge the
// content size.
void Label::enableShadow(Color color, Point offset) {
    shadowOn_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
}

void Label::disableShadow() {
    shadowOn_ = false;
}

// Rebuilds placed_, lineCount_ and the content size from scratch. A first pass splits the
// characters into lines with pen positions starting at 0; a second aligns the lines in the box and
// keeps the glyphs that have a picture. Rendering of new glyphs into the atlas happens here,
// before any drawing.
void Label::layout() {
    placed_.clear();
    lineCount_ = 0;
    if (!face_)
        return;
    LabelGlyphAtlas& atlas = LabelGlyphAtlas::instance();
    const std::u32string chars = LabelUtf8::decode(text_);
    const float wrap = dimensions_.width;
    // Room for the outline on every side of the text block, in points.
    const int pad = outlineFace_ ? outlineWidth_ : 0;
    const float toPoints = 1.0f / scale_;  // glyph metrics are in pixels of the atlas

    struct Item {
        char32_t c;
        LabelGlyphAtlas::Glyph glyph;
        float x;  // pen position in the line
    };
    std::vector<std::vector<Item>> lines(1);
    std::vector<float> widths(1, 0.0f);
    std::size_t breakAt = 0;  // index in the current line where a new line may start (0: none)

    for (char32_t c : chars) {
        if (c == U'\n') {
            lines.emplace_back();
            widths.push_back(0.0f);
            breakAt = 0;
            continue;
        }
        if (c == U'\r')
            continue;
        std::vector<Item>* line = &lines.back();
        // The reference stays valid while later characters are added, because the atlas keeps
        // glyphs in a std::map; the Item still takes its own copy.
        const LabelGlyphAtlas::Glyph& g = atlas.glyph(*face_, c);
        float kern =
            line->empty() ? 0.0f : static_cast<float>(atlas.kerning(*face_, line->back().c, c)) * toPoints;
        const float advance = static_cast<float>(g.advance) * toPoints;
        float x = widths.back() + kern;
        // The break is recorded before c is appended, so it means "c may start the next line". A
        // space never qualifies, which leaves spaces at the end of the line they follow.
        if (!line->empty() && (isWide(c) || isWide(line->back().c) || isSpace(line->back().c)) && !isSpace(c))
            breakAt = line->size();
        // Spaces are exempt and may hang past the width. Example with width 100 and 10 points per
        // character: in "hello world" the "d" would end at 110, breakAt is 6, so "worl" moves down
        // and "d" follows it at x = 40.
        if (wrap > 0.0f && !line->empty() && !isSpace(c) && x + advance > wrap) {
            // Move the tail after the last break opportunity (or just this character) to a new line.
            std::size_t from = breakAt > 0 ? breakAt : line->size();
            std::vector<Item> tail(line->begin() + static_cast<std::ptrdiff_t>(from), line->end());
            line->erase(line->begin() + static_cast<std::ptrdiff_t>(from), line->end());
            // Spaces before the break are removed and the width is measured again, so they do not
            // push centred or right-aligned text sideways.
            while (!line->empty() && isSpace(line->back().c))
                line->pop_back();
            widths.back() = line->empty()
                                ? 0.0f
                                : line->back().x + static_cast<float>(line->back().glyph.advance) * toPoints;
            lines.emplace_back();
            widths.push_back(0.0f);
            line = &lines.back();
            // The tail keeps its spacing and kerning; only its start moves to 0.
            float shift = tail.empty() ? 0.0f : tail.front().x;
            for (Item& item : tail) {
                item.x -= shift;
                line->push_back(item);
            }
            widths.back() = line->empty()
                                ? 0.0f
                                : line->back().x + static_cast<float>(line->back().glyph.advance) * toPoints;
            breakAt = 0;
            x = widths.back();
        }
        // With wrapping on, this also drops spaces that follow an explicit "\n". The first line
        // keeps its leading spaces.
        if (line->empty() && isSpace(c) && lines.size() > 1 && wrap > 0.0f)
            continue;  // no leading spaces on wrapped lines
        line->push_back({c, g, x});
        widths.back() = x + advance;
    }

    lineCount_ = lines.size();
    // The larger of the two keeps lines from overlapping in fonts whose recommended distance is
    // less than their height.
    const float lineSkip = static_cast<float>(std::max(face_->lineSkip, face_->height)) * toPoints;
    float textWidth = 0.0f;
    for (float w : widths)
        textWidth = std::max(textWidth, w);
    const float textHeight = lineSkip * static_cast<float>(lines.size());
    // A text of 100 by 30 with an outline of 2 gets a natural size of 104 by 34.
    const float natW = textWidth + 2.0f * static_cast<float>(pad);
    const float natH = textHeight + 2.0f * static_cast<float>(pad);
    const float boxW = dimensions_.width > 0.0f ? dimensions_.width : natW;
    const float boxH = dimensions_.height > 0.0f ? dimensions_.height : natH;
    setContentSize({boxW, boxH});

    // Top edge of the first line, y up. For a centred block of height 40 in a box of 100 it is 70,
    // so the text covers 70 down to 30.
    float top = boxH - static_cast<float>(pad);
    if (verticalAlignment_ == VerticalAlignment::Center)
        top = (boxH + textHeight) * 0.5f;
    else if (verticalAlignment_ == VerticalAlignment::Bottom)
        top = textHeight + static_cast<float>(pad);

    for (std::size_t i = 0; i < lines.size(); ++i) {
        float lineTop = top - lineSkip * static_cast<float>(i);
        float x0 = static_cast<float>(pad);
        if (alignment_ == TextAlignment::Center)
            x0 = (boxW - widths[i]) * 0.5f;
        else if (alignment_ == TextAlignment::Right)
            x0 = boxW - static_cast<float>(pad) - widths[i];
        for (const Item& item : lines[i]) {
            if (item.glyph.page < 0)
                continue;
            // The outline glyph shares the fill's pen position; the offsets stored in each glyph
            // make the two shapes line up.
            Placed p{item.glyph, {}, x0 + item.x, lineTop};
            if (outlineFace_)
                p.outline = atlas.glyph(*outlineFace_, item.c);
            placed_.push_back(p);
        }
    }
}

void Label::draw(Renderer& renderer, const Transform2D& world) {
    if (const float scale = glyphScale(); scale != scale_) {
        // The screen's pixel density changed (a resize): glyphs at the new density from the next frame.
        const float old = scale_;
        // openFaces() reads scale_, so it is set first and put back on failure, when the old faces
        // remain in use.
        scale_ = scale;
        if (openFaces())
            layout();
        else
            scale_ = old;
    }
    if (placed_.empty())
        return;
    LabelGlyphAtlas& atlas = LabelGlyphAtlas::instance();
    // Has to come before any quad: it creates the page textures and sends the glyphs that layout()
    // has added.
    atlas.upload();
    GLProgram* program = ProgramCache::instance().textured();
    if (!program)
        return;
    const unsigned opacity = displayedOpacity();
    const Color c = displayedColor();
    const float page = static_cast<float>(LabelGlyphAtlas::kPageSize);
    const float toPoints = 1.0f / scale_;

    // Records one quad for a glyph, or nothing when it has no picture, its page has no texture or
    // the renderer gives no room. Glyph offsets count downwards from the top of the line while
    // node space has y up, hence the subtractions.
    auto emit = [&](const LabelGlyphAtlas::Glyph& g, float penX, float lineTop, Point offset, Color color,
                    unsigned alpha) {
        if (g.page < 0)
            return;
        Texture* texture = atlas.pageTexture(g.page);
        if (!texture)
            return;
        DrawState state;
        state.texture = texture->glName();
        state.program = program;
        Quad* quad = renderer.addQuads(state, 1);
        if (!quad)
            return;
        const float x0 = penX + static_cast<float>(g.left) * toPoints + offset.x;
        const float y1 = lineTop - static_cast<float>(g.top) * toPoints + offset.y;
        const float x1 = x0 + static_cast<float>(g.width) * toPoints;
        const float y0 = y1 - static_cast<float>(g.height) * toPoints;
        // Page pixels become texture coordinates: column 256 of a 1024 page is 0.25.
        const float u0 = static_cast<float>(g.x) / page, u1 = static_cast<float>(g.x + g.width) / page;
        const float v0 = static_cast<float>(g.y) / page, v1 = static_cast<float>(g.y + g.height) / page;
        setRectQuad(*quad, world, x0, y0, x1, y1, u0, v0, u1, v1, premultipliedColor(color, alpha));
    };

    if (shadowOn_) {
        // The shadow fades with the node: alpha 160 at opacity 128 gives 80.
        const unsigned a = shadowColor_.a * opacity / 255;
        // With an outline the shadow is cast by the wider outline shapes, so it matches the whole
        // silhouette.
        for (const Placed& p : placed_)
            emit(outlineFace_ ? p.outline : p.fill, p.penX, p.lineTop, shadowOffset_, shadowColor_, a);
    }
    if (outlineFace_) {
        const unsigned a = outlineColor_.a * opacity / 255;
        for (const Placed& p : placed_)
            emit(p.outline, p.penX, p.lineTop, {}, outlineColor_, a);
    }
    // Each layer is a full pass over the text, so the outline of one letter cannot cover the fill
    // of its neighbour.
    for (const Placed& p : placed_)
        emit(p.fill, p.penX, p.lineTop, {}, c, opacity);
}

}  // namespace engine
