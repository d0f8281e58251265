/*
 * Moves pictures between files and a tightly packed RGBA buffer, using SDL surfaces as the
 * go-between. decodeFile() leaves colours as the file gives them, with `premultiplied` false;
 * premultiplyAlpha() is a separate step in place. savePng() writes the bytes as they stand,
 * premultiplied or not.
 */
#include "engine/render/Image.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

#include "engine/base/Log.h"

namespace engine {

std::uint32_t Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    // With width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The flag matters because a second pass would darken translucent pixels again. Opaque pixels are
// skipped, as their factor is 1. For c = 201 and a = 128 the sum is 25728 + 127 = 25855, and
// dividing by 255 gives 101, where plain truncation would give 100.
void Image::premultiplyAlpha() {
    if (premultiplied)
        return;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        if (a == 255)
            continue;
        // (c * a + 127) / 255 rounds to nearest.
        for (int k = 0; k < 3; ++k)
            rgba[i + k] = static_cast<std::uint8_t>((rgba[i + k] * a + 127) / 255);
    }
    premultiplied = true;
}

std::optional<Image> Image::decodeFile(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        ENGINE_LOG_ERROR("image", "cannot load picture '%s': %s", path.c_str(), IMG_GetError());
        return std::nullopt;
    }
    // RGBA32 means the bytes lie in memory as r, g, b, a on either endianness, which is the order
    // pixel() reads. The conversion makes a new surface, so the loaded one is freed whether or not
    // it worked.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        ENGINE_LOG_ERROR("image", "cannot convert picture '%s': %s", path.c_str(), SDL_GetError());
        return std::nullopt;
    }
    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // SDL may pad its rows, so pitch can exceed width * 4. Copying row by row leaves the padding
    // out.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(
            &image.rgba[static_cast<std::size_t>(y) * rgba->w * 4],
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
            static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    if (image.empty()) {
        ENGINE_LOG_ERROR("image", "picture '%s' has no pixels", path.c_str());
        return std::nullopt;
    }
    return image;
}

bool Image::savePng(const std::string& path) const {
    if (empty()) {
        ENGINE_LOG_ERROR("image", "nothing to write to '%s'", path.c_str());
        return false;
    }
    // The surface borrows rgba's memory instead of copying it, so the vector must stay put until
    // the surface is freed. SDL_FreeSurface leaves such borrowed pixels alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width,
                                                              height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        ENGINE_LOG_ERROR("image", "cannot wrap pixels for '%s': %s", path.c_str(), SDL_GetError());
        return false;
    }
    int result = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (result != 0) {
        ENGINE_LOG_ERROR("image", "cannot write '%s': %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
