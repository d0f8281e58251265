/*
 * Wraps one cairo surface with a single owner: a null pointer together with zero sizes means an
 * empty picture. Construction, loading and moving all keep these three values in step, and the
 * drawing and encoding methods test the pointer before they use it.
 */
#include "Image.h"

#include <utility>

Image::Image(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      width_(width),
      height_(height) {
    // Cairo reports failure through an error surface, not a null pointer, and that surface still
    // has to be destroyed.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        width_ = height_ = 0;
    }
}

Image::~Image() {
    if (surface_)
        cairo_surface_destroy(surface_);
}

// Leaves the source empty, so its destructor releases nothing.
Image::Image(Image&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)) {}

Image& Image::operator=(Image&& other) noexcept {
    // Self-assignment must be skipped, since the old surface is destroyed before the new one is
    // taken.
    if (this != &other) {
        if (surface_)
            cairo_surface_destroy(surface_);
        surface_ = std::exchange(other.surface_, nullptr);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
    }
    return *this;
}

Image Image::loadPng(const std::string& path) {
    Image img;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return img;
    }
    img.surface_ = s;
    img.width_ = cairo_image_surface_get_width(s);
    img.height_ = cairo_image_surface_get_height(s);
    return img;
}

namespace {
// Cairo calls this repeatedly with pieces of the file, which are appended in order.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

std::vector<unsigned char> Image::encodePng() const {
    std::vector<unsigned char> bytes;
    if (surface_) {
        cairo_surface_flush(surface_);
        cairo_surface_write_to_png_stream(surface_, appendBytes, &bytes);
    }
    return bytes;
}

void Image::blit(const Image& src, double x, double y) {
    if (!surface_ || !src.surface_)
        return;
    cairo_t* cr = cairo_create(surface_);
    cairo_set_source_surface(cr, src.surface_, x, y);
    cairo_paint(cr);
    cairo_destroy(cr);
}
