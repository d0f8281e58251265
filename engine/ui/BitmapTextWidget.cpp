/*
 * Lays out one line of text glyph by glyph from a bitmap font, for measuring and for drawing. A
 * change of text or font runs measure(), whose result is the content size until a size is set from
 * outside. measure() and draw() walk the decoded characters with the same kerning and advance
 * rules; they must change together, or the box no longer fits the text.
 */
#include "engine/ui/BitmapTextWidget.h"

#include <algorithm>
#include <new>

#include "engine/base/Factory.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/BitmapFont.h"
#include "engine/scene/LabelUtf8.h"

namespace engine {

BitmapTextWidget* BitmapTextWidget::create(const std::string& text, const std::string& fontFile) {
    return finishCreate(new (std::nothrow) BitmapTextWidget(), [&](BitmapTextWidget* widget) {
        widget->setAnchorPoint({0.5f, 0.5f});
        // Stored directly, as setFontFile() below measures once both are in place.
        widget->text_ = text;
        widget->setFontFile(fontFile);
        return true;
    });
}

void BitmapTextWidget::setText(const std::string& text) {
    text_ = text;
    measure();
}

void BitmapTextWidget::setFontFile(const std::string& fontFile) {
    fontFile_ = fontFile;
    font_ = fontFile.empty() ? nullptr : BitmapFont::load(fontFile);
    measure();
}

void BitmapTextWidget::setContentSize(Size size) {
    // From now on measure() returns early, so new text or a new font keeps this size. measure()
    // itself calls Node::setContentSize() so as not to set the flag.
    sizeSet_ = true;
    Node::setContentSize(size);
}

void BitmapTextWidget::measure() {
    if (sizeSet_)
        return;
    if (!font_) {
        Node::setContentSize({});
        return;
    }
    int width = 0;
    char32_t previous = 0;
    // Advances of 10 and 12 with a kerning of -1 give a width of 21. A character without a glyph
    // adds no advance but still counts as the previous one for kerning.
    for (char32_t c : LabelUtf8::decode(text_)) {
        if (previous)
            width += font_->kerning(previous, c);
        if (const BitmapFont::Glyph* g = font_->glyph(c))
            width += g->xAdvance;
        previous = c;
    }
    Node::setContentSize({static_cast<float>(width), static_cast<float>(font_->lineHeight())});
}

void BitmapTextWidget::draw(Renderer& renderer, const Transform2D& world) {
    if (!font_ || text_.empty())
        return;
    const Color c = displayedColor();
    const unsigned a = displayedOpacity();
    if (a == 0)
        return;
    const Color color = premultipliedColor(c, a);
    // Lines are measured down from the top of the content box.
    const float top = contentSize().height;
    float pen = 0.0f;
    char32_t previous = 0;
    for (char32_t ch : LabelUtf8::decode(text_)) {
        if (previous)
            pen += static_cast<float>(font_->kerning(previous, ch));
        previous = ch;
        const BitmapFont::Glyph* g = font_->glyph(ch);
        if (!g)
            continue;
        // A glyph without a picture area or with a page outside the font's list draws nothing but
        // still moves the pen below.
        if (g->width > 0 && g->height > 0 && g->page >= 0 &&
            static_cast<std::size_t>(g->page) < font_->pages().size()) {
            Texture* page = TextureCache::instance().load(font_->pages()[static_cast<std::size_t>(g->page)]);
            if (page && page->pixelWidth() > 0 && page->pixelHeight() > 0) {
                DrawState state;
                state.texture = page->glName();
                state.program = ProgramCache::instance().textured();
                if (Quad* q = renderer.addQuads(state, 1)) {
                    const float x0 = pen + static_cast<float>(g->xOffset);
                    // With top 40, a y offset of 5 and a height of 20 the glyph spans y 15 to 35.
                    const float y1 = top - static_cast<float>(g->yOffset);
                    const float x1 = x0 + static_cast<float>(g->width);
                    const float y0 = y1 - static_cast<float>(g->height);
                    const float tw = static_cast<float>(page->pixelWidth());
                    const float th = static_cast<float>(page->pixelHeight());
                    const float u0 = static_cast<float>(g->x) / tw;
                    const float u1 = static_cast<float>(g->x + g->width) / tw;
                    const float v0 = static_cast<float>(g->y) / th;  // top row
                    const float v1 = static_cast<float>(g->y + g->height) / th;
                    setRectQuad(*q, world, x0, y0, x1, y1, u0, v0, u1, v1, color);
                }
            }
        }
        pen += static_cast<float>(g->xAdvance);
    }
}

}  // namespace engine
