#pragma once

#include <cairo.h>

#include <string>
#include <vector>

// An owned 32-bit premultiplied ARGB picture (cairo image surface). Move-only.
class Image {
  public:
    Image() = default;
    Image(int width, int height);
    ~Image();
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Reads a PNG; an empty image (valid() false) when the file cannot be read.
    static Image loadPng(const std::string& path);

    [[nodiscard]] bool valid() const { return surface_ != nullptr; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] cairo_surface_t* surface() const { return surface_; }

    // The PNG encoding of the picture. Same pixels give the same bytes (no time stamps are written).
    [[nodiscard]] std::vector<unsigned char> encodePng() const;

    // Draws `src` with its top-left corner at (x, y).
    void blit(const Image& src, double x, double y);

  private:
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// A drawing context on an image; closes itself when it goes out of scope. The image must outlive it.
class Painter {
  public:
    explicit Painter(Image& image) : cr_(cairo_create(image.surface())) {
        cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
    }
    ~Painter() { cairo_destroy(cr_); }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    [[nodiscard]] cairo_t* cr() const { return cr_; }
    operator cairo_t*() const { return cr_; }

  private:
    cairo_t* cr_;
};
