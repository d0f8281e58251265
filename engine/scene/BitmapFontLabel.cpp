/*
 * Turns text into positioned glyph pictures and draws each as a quad. `init` loads the font and
 * retains its page textures, then `layout` fills `placed_` with positions in node space, and
 * `draw` only reads that list. Changing the text or alignment runs `layout` again, which needs
 * `font_` to be set. The placed entries point at glyphs inside the font, which the label's shared
 * pointer keeps alive.
 */
#include "engine/scene/BitmapFontLabel.h"

#include <algorithm>
#include <new>

#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelUtf8.h"

namespace engine {

BitmapFontLabel::BitmapFontLabel() {
    setAnchorPoint({0.5f, 0.5f});
}

BitmapFontLabel::~BitmapFontLabel() {
    // `pages_` holds only textures that `init` retained, so this balances even when `init` stopped
    // at a later page.
    for (Texture* page : pages_)
        if (page)
            page->release();
}

BitmapFontLabel* BitmapFontLabel::create(const std::string& text, const std::string& fontFile,
                                         TextAlignment alignment) {
    return finishCreate(new (std::nothrow) BitmapFontLabel(),
                        [&](BitmapFontLabel* label) { return label->init(text, fontFile, alignment); });
}

bool BitmapFontLabel::init(const std::string& text, const std::string& fontFile, TextAlignment alignment) {
    font_ = BitmapFont::load(fontFile);
    if (!font_)
        return false;
    for (const std::string& pageName : font_->pages()) {
        Texture* page = TextureCache::instance().load(pageName);
        if (!page) {
            ENGINE_LOG_ERROR("font", "%s: page picture \"%s\" cannot be loaded", fontFile.c_str(),
                             pageName.c_str());
            return false;
        }
        page->retain();
        // Pushed in the font's page order, so a glyph's page number is an index into `pages_`.
        pages_.push_back(page);
    }
    text_ = text;
    alignment_ = alignment;
    layout();
    return true;
}

void BitmapFontLabel::setText(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    layout();
}

void BitmapFontLabel::setAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    layout();
}

void BitmapFontLabel::layout() {
    placed_.clear();
    const BitmapFont& font = *font_;
    const std::u32string chars = LabelUtf8::decode(text_);

    struct Line {
        std::size_t first = 0, count = 0;
        float width = 0;
    };
    std::vector<Line> lines(1);
    std::vector<Placed> pending;
    float pen = 0;
    char32_t previous = 0;
    for (char32_t c : chars) {
        if (c == U'\n') {
            lines.back().width = pen;
            // The new line starts at the current end of `pending`, so `first` and `count` mark its
            // slice. Clearing `previous` prevents kerning across the break.
            lines.push_back({pending.size(), 0, 0});
            pen = 0;
            previous = 0;
            continue;
        }
        const BitmapFont::Glyph* g = font.glyph(c);
        // A missing character leaves `pen` and `previous` alone, so its neighbours are kerned as
        // if adjacent.
        if (!g)
            continue;
        if (previous)
            pen += static_cast<float>(font.kerning(previous, c));
        // A blank such as the space gets no quad but still moves the pen below.
        if (g->width > 0 && g->height > 0) {
            pending.push_back({g, pen + static_cast<float>(g->xOffset), 0});
            ++lines.back().count;
        }
        pen += static_cast<float>(g->xAdvance);
        previous = c;
    }
    lines.back().width = pen;

    float width = 0;
    // Alignment needs the widest line, so glyphs are shifted in a second pass once all widths are
    // known.
    for (const Line& line : lines)
        width = std::max(width, line.width);
    const float lineHeight = static_cast<float>(font.lineHeight());
    const float height = lineHeight * static_cast<float>(lines.size());
    setContentSize({width, height});

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        float shift = 0;
        if (alignment_ == TextAlignment::Center)
            shift = (width - line.width) * 0.5f;
        else if (alignment_ == TextAlignment::Right)
            shift = width - line.width;
        // Node y points up while font offsets point down. With two lines of height 30, the second
        // has its top at 30, and a glyph with offset 5 and height 20 gets y = 30 - 25 = 5.
        const float lineTop = height - lineHeight * static_cast<float>(i);
        for (std::size_t k = line.first; k < line.first + line.count; ++k) {
            Placed p = pending[k];
            p.x += shift;
            p.y = lineTop - static_cast<float>(p.glyph->yOffset + p.glyph->height);
            placed_.push_back(p);
        }
    }
}

void BitmapFontLabel::draw(Renderer& renderer, const Transform2D& world) {
    GLProgram* program = ProgramCache::instance().textured();
    if (placed_.empty() || !program)
        return;
    const Color color = premultipliedColor(displayedColor(), displayedOpacity());
    for (const Placed& p : placed_) {
        // The parser limited `page` to the declared pages, so the index is in range.
        Texture* page = pages_[static_cast<std::size_t>(p.glyph->page)];
        DrawState state;
        state.texture = page->glName();
        state.program = program;
        Quad* quad = renderer.addQuads(state, 1);
        if (!quad)
            return;
        // Texture coordinates are divided by the loaded picture's size, not the size stated in the
        // font: x 32 and width 16 on a 256 wide texture give u from 0.125 to 0.1875.
        const float tw = static_cast<float>(page->pixelWidth()), th = static_cast<float>(page->pixelHeight());
        const float x0 = p.x, y0 = p.y;
        const float x1 = x0 + static_cast<float>(p.glyph->width),
                    y1 = y0 + static_cast<float>(p.glyph->height);
        const float u0 = static_cast<float>(p.glyph->x) / tw;
        const float u1 = static_cast<float>(p.glyph->x + p.glyph->width) / tw;
        const float v0 = static_cast<float>(p.glyph->y) / th;
        const float v1 = static_cast<float>(p.glyph->y + p.glyph->height) / th;
        setRectQuad(*quad, world, x0, y0, x1, y1, u0, v0, u1, v1, color);
    }
}

}  // namespace engine
