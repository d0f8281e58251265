#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"

namespace engine {

class Texture;

// A rectangle of a texture shown by sprites: a picture of its own or a frame of a sprite sheet.
//
// `rect` is in texture pixels with the origin at the picture's top-left corner (as in sheet files). A
// trimmed frame keeps its untrimmed `originalSize`, and `offset` (pixels, y up) is the centre of the
// trimmed rectangle minus the centre of the untrimmed picture. Retains its texture.
class SpriteFrame : public RefCounted {
  public:
    // The whole texture. Null when `texture` is null.
    static SpriteFrame* create(Texture* texture);
    // Part of a texture. Null (with a log line) when `texture` is null or the rectangle is empty or lies
    // outside the texture.
    static SpriteFrame* create(Texture* texture, Rect rect, Point offset, Size originalSize);
    ~SpriteFrame() override;

    [[nodiscard]] Texture* texture() const { return texture_; }
    [[nodiscard]] Rect rect() const { return rect_; }
    [[nodiscard]] Point offset() const { return offset_; }
    [[nodiscard]] Size originalSize() const { return originalSize_; }

  private:
    SpriteFrame() = default;

    Texture* texture_ = nullptr;
    Rect rect_;
    Point offset_;
    Size originalSize_;
};

}  // namespace engine
