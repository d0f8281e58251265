// Feeds arbitrary bytes to the .fnt reader; a font that parses must answer glyph and kerning queries within
// its pages.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/scene/BitmapFont.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::setLogLevel(engine::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto font = engine::BitmapFont::parse(text, "fuzz.fnt", "font/");
    if (!font)
        return 0;
    for (char32_t c = 0; c < 128; ++c) {
        if (const engine::BitmapFont::Glyph* g = font->glyph(c)) {
            if (g->x + g->width > font->pageWidth() || g->y + g->height > font->pageHeight() || g->page < 0 ||
                static_cast<std::size_t>(g->page) >= font->pages().size())
                __builtin_trap();
        }
        (void)font->kerning(c, c + 1);
    }
    return 0;
}
