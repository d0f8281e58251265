/*
 * Renders font glyphs on the CPU, packs them into shared page images and copies the changed rows
 * to GL textures. A label first gets a face(), then glyph() for each character; a character not
 * seen before goes through render(), which crops the picture and asks place() for room. Nothing
 * touches GL until upload(), so text can be laid out without a context. Faces and glyphs are
 * cached and handed out as pointers and references that stay valid until clear().
 */
#include "engine/scene/LabelGlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/GLFunctions.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
constexpr const char* kTag = "label";
constexpr int kPadding = 1;  // empty pixels around each glyph so linear filtering never bleeds
constexpr int kMaxPixelSize = 512;
}  // namespace

LabelGlyphAtlas& LabelGlyphAtlas::instance() {
    static LabelGlyphAtlas atlas;
    return atlas;
}

LabelGlyphAtlas::~LabelGlyphAtlas() {
    clear();
}

// Glyphs go together with the faces because they are keyed by face address. Fonts are closed
// before TTF_Quit(), and resetting ttfStarted_ lets a later face() start SDL_ttf again. Face
// pointers held by labels dangle after this.
void LabelGlyphAtlas::clear() {
    glyphs_.clear();
    for (Page& page : pages_)
        if (page.texture)
            page.texture->release();
    pages_.clear();
    for (auto& [key, face] : faces_)
        if (face->font && ttfStarted_)
            TTF_CloseFont(face->font);
    faces_.clear();
    reportedFonts_.clear();
    if (ttfStarted_) {
        TTF_Quit();
        ttfStarted_ = false;
    }
}

const LabelGlyphAtlas::Face* LabelGlyphAtlas::face(const std::string& fontFile, int pixelSize, int outline) {
    // Clamped before the key is built, so requests for 600 and 512 pixels share one face.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    outline = std::clamp(outline, 0, 32);
    auto key = std::make_tuple(fontFile, pixelSize, outline);
    auto it = faces_.find(key);
    if (it != faces_.end())
        return it->second.get();

    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            ENGINE_LOG_ERROR(kTag, "SDL_ttf does not start: %s", TTF_GetError());
            return nullptr;
        }
        ttfStarted_ = true;
    }
    std::string path = FileSystem::instance().fullPathFor(fontFile);
    TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        // A failure is not cached as a face: each later request tries to open the file again, but
        // the log line appears once per font until clear().
        if (!reportedFonts_[fontFile])
            ENGINE_LOG_ERROR(kTag, "font \"%s\" cannot be opened%s%s", fontFile.c_str(),
                             path.empty() ? "" : ": ", path.empty() ? " (not found)" : TTF_GetError());
        reportedFonts_[fontFile] = true;
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // The outline is a setting of the TTF_Font itself, so every outline width needs its own opened
    // font.
    if (outline > 0)
        TTF_SetFontOutline(font, outline);
    auto made = std::make_unique<Face>();
    made->font = font;
    made->path = path;
    made->pixelSize = pixelSize;
    made->outline = outline;
    made->ascent = TTF_FontAscent(font);
    made->lineSkip = TTF_FontLineSkip(font);
    made->height = TTF_FontHeight(font);
    // Taken before the move, which leaves made null; the Face itself stays at the same address.
    const Face* result = made.get();
    faces_.emplace(key, std::move(made));
    return result;
}

int LabelGlyphAtlas::kerning(const Face& face, char32_t left, char32_t right) const {
    return TTF_GetFontKerningSizeGlyphs32(face.font, left, right);
}

// Empty results are cached too, so a character that could not be rendered or placed is not tried
// again until clear().
const LabelGlyphAtlas::Glyph& LabelGlyphAtlas::glyph(const Face& face, char32_t codePoint) {
    auto key = std::make_pair(&face, codePoint);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end())
        return it->second;
    Glyph g = render(face, codePoint);
    return glyphs_.emplace(key, g).first->second;
}

// Shelf packing: cells fill a row from left to right, and the next row starts below the tallest
// cell of the last one. Only the newest page is tried; room left on earlier pages stays unused.
// Returns false only for a picture that no page could hold, which with the padding means more than
// 1022 pixels on a side.
bool LabelGlyphAtlas::place(int width, int height, int& pageIndex, int& x, int& y) {
    const int w = width + 2 * kPadding, h = height + 2 * kPadding;
    if (w > kPageSize || h > kPageSize)
        return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!pages_.empty()) {
            Page& page = pages_.back();
            // A 20 by 30 glyph needs a 22 by 32 cell; with shelfX at 1010 it would end at 1032, so
            // it opens a new shelf.
            if (page.shelfX + w > kPageSize) {  // next shelf
                page.shelfY += page.shelfHeight;
                page.shelfX = 0;
                page.shelfHeight = 0;
            }
            if (page.shelfY + h <= kPageSize) {
                pageIndex = static_cast<int>(pages_.size()) - 1;
                // The position returned is that of the picture itself, inside its padding.
                x = page.shelfX + kPadding;
                y = page.shelfY + kPadding;
                page.shelfX += w;
                page.shelfHeight = std::max(page.shelfHeight, h);
                return true;
            }
        }
        // The second attempt meets this empty page, where the size check above guarantees a fit.
        Page fresh;
        fresh.image.width = fresh.image.height = kPageSize;
        fresh.image.rgba.assign(static_cast<std::size_t>(kPageSize) * kPageSize * 4, 0);
        fresh.image.premultiplied = true;
        fresh.dirtyTop = 0;
        fresh.dirtyBottom = kPageSize;
        pages_.push_back(std::move(fresh));
    }
    return false;
}

// Draws one character and stores its picture, returning where it lies. On each path that yields no
// picture the page stays -1 but the advance is kept, so the text still leaves room for the
// character.
LabelGlyphAtlas::Glyph LabelGlyphAtlas::render(const Face& face, char32_t codePoint) {
    Glyph g;
    char32_t cp = codePoint;
    if (cp != U'\n' && cp >= 0x20 && !TTF_GlyphIsProvided32(face.font, cp)) {
        if (TTF_GlyphIsProvided32(face.font, 0xFFFD))
            cp = 0xFFFD;
    }
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    // Without metrics, half the font size serves as the advance so that characters do not pile up.
    if (TTF_GlyphMetrics32(face.font, cp, &minX, &maxX, &minY, &maxY, &advance) != 0)
        advance = face.pixelSize / 2;
    g.advance = advance;
    if (cp < 0x20 || cp == U' ' || cp == 0x3000)
        return g;

    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face.font, cp, white);
    if (!rendered)
        return g;
    // On little-endian machines this format lies in memory as R, G, B, A, which puts alpha at byte
    // 3 for the loops below.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface)
        return g;
    ++rendered_;
    // The rendered cell spans the whole line height with the pen at its left edge (minus the outline);
    // crop it to the pixels that carry ink so the atlas holds no empty rows.
    const int sw = surface->w, sh = surface->h;
    // Starts as an inverted, empty box; a picture without ink leaves it so and skips the placing.
    int x0 = sw, x1 = -1, y0 = sh, y1 = -1;
    SDL_LockSurface(surface);
    const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
    for (int y = 0; y < sh; ++y) {
        // Rows are stepped by pitch, which may be larger than the width times 4.
        const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * surface->pitch;
        for (int x = 0; x < sw; ++x) {
            if (row[x * 4 + 3] != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 >= x0 && y1 >= y0) {
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        int pageIndex = 0, px = 0, py = 0;
        if (place(w, h, pageIndex, px, py)) {
            Page& page = pages_[static_cast<std::size_t>(pageIndex)];
            for (int y = 0; y < h; ++y) {
                const std::uint8_t* src = pixels + static_cast<std::size_t>(y0 + y) * surface->pitch + x0 * 4;
                std::uint8_t* dst = &page.image.rgba[(static_cast<std::size_t>(py + y) * kPageSize + px) * 4];
                for (int x = 0; x < w; ++x) {
                    const std::uint8_t a = src[x * 4 + 3];
                    // Coverage goes into all four channels, which is white in premultiplied form:
                    // alpha 128 is stored as 128, 128, 128, 128.
                    dst[x * 4 + 0] = dst[x * 4 + 1] = dst[x * 4 + 2] = dst[x * 4 + 3] = a;
                }
            }
            // An empty range is replaced, otherwise widened: rows [10, 40) and a glyph on rows 35
            // to 54 give [10, 55).
            if (page.dirtyTop >= page.dirtyBottom) {
                page.dirtyTop = py;
                page.dirtyBottom = py + h;
            } else {
                page.dirtyTop = std::min(page.dirtyTop, py);
                page.dirtyBottom = std::max(page.dirtyBottom, py + h);
            }
            g.page = pageIndex;
            g.x = px;
            g.y = py;
            g.width = w;
            g.height = h;
            // An outline face draws its cell that many pixels further left and up, so this brings
            // fill and outline to the same pen. With outline 3 and ink from column 1, left is -2.
            g.left = x0 - face.outline;
            g.top = y0 - face.outline;
        } else {
            ENGINE_LOG_WARN(kTag, "glyph U+%04X at %d px does not fit an atlas page",
                            static_cast<unsigned>(cp), face.pixelSize);
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return g;
}

// Glyphs never move once placed, so updating a page leaves the texels behind quads already
// recorded unchanged. Without GL the dirty rows are kept for a later call.
void LabelGlyphAtlas::upload() {
    if (!gl::isLoaded())
        return;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        Page& page = pages_[i];
        if (!page.texture) {
            // Sends the whole image, so no dirty range is needed. If it fails, the texture stays
            // null and the next call tries again.
            page.texture = Texture::create(page.image, "label atlas " + std::to_string(i));
            if (page.texture)
                page.texture->retain();
            page.dirtyTop = page.dirtyBottom = 0;
            continue;
        }
        if (page.dirtyTop >= page.dirtyBottom)
            continue;
        gl::BindTexture(GL_TEXTURE_2D, page.texture->glName());
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Whole rows are sent because they lie one after another in the image; one pointer to the
        // first dirty row is enough.
        gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, page.dirtyTop, kPageSize, page.dirtyBottom - page.dirtyTop,
                          GL_RGBA, GL_UNSIGNED_BYTE,
                          &page.image.rgba[static_cast<std::size_t>(page.dirtyTop) * kPageSize * 4]);
        page.dirtyTop = page.dirtyBottom = 0;
    }
}

Texture* LabelGlyphAtlas::pageTexture(int page) const {
    if (page < 0 || static_cast<std::size_t>(page) >= pages_.size())
        return nullptr;
    return pages_[static_cast<std::size_t>(page)].texture;
}

}  // namespace engine
