#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"

namespace engine {

struct Image;

// A picture uploaded to the GPU: RGBA, premultiplied alpha, linear filtering, clamped at the edges.
// One texture pixel is one design point.
//
// Lifetime: reference counted; the texture cache and every sprite showing it retain it. The GL object is
// deleted with the texture, or left alone when the GL context is already gone.
class Texture : public RefCounted {
  public:
    // Uploads the image (premultiplying it first when needed). Null with a log line when there is no GL
    // context or the image is empty.
    static Texture* create(const Image& image, const std::string& name = "");
    ~Texture() override;

    [[nodiscard]] unsigned glName() const { return glName_; }
    [[nodiscard]] int pixelWidth() const { return width_; }
    [[nodiscard]] int pixelHeight() const { return height_; }
    // Size in points.
    [[nodiscard]] Size size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // The file it was loaded from, or the name given at creation; for logs and dumps.
    [[nodiscard]] const std::string& name() const { return name_; }

    // Replaces every pixel with the image, which must have the texture's size (else a log line, no change).
    bool update(const Image& image);

  private:
    Texture() = default;
    bool upload(const Image& image);

    unsigned glName_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::string name_;
};

}  // namespace engine
