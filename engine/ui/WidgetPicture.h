#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"

namespace engine {

class Renderer;
class Sprite;
class SpriteFrame;

// One picture a widget draws inside its own rectangle (a button state, a background, a bar).
//
// A picture name is a sprite-frame name when the sprite-frame cache holds one, else a picture file loaded
// through the texture cache (and then kept in the frame cache under its name). The picture is drawn by a
// sprite that is not part of the node tree, stretched over the rectangle it is given.
class WidgetPicture {
  public:
    WidgetPicture();
    ~WidgetPicture();
    WidgetPicture(const WidgetPicture&) = delete;
    WidgetPicture& operator=(const WidgetPicture&) = delete;

    // The frame of a picture name, or null (with a log line naming `owner` and the picture) when it can be
    // found neither as a frame nor as a file. "" gives null without a log line.
    [[nodiscard]] static SpriteFrame* resolve(const std::string& picture, const std::string& owner);

    // "" clears. A picture that cannot be found clears too and returns false.
    bool set(const std::string& picture, const std::string& owner);
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] bool empty() const;
    // The picture's untrimmed size in points (zero when empty).
    [[nodiscard]] Size naturalSize() const;
    [[nodiscard]] SpriteFrame* frame() const;

    // Draws the picture stretched over `box` (in the widget's space, mapped to the world by `world`), tinted
    // by the colour and opacity. `part` selects the shown part of the picture as fractions of its width and
    // height (origin bottom-left), for bars; the default shows all of it.
    void draw(Renderer& renderer, const Transform2D& world, Rect box, Color color, unsigned char opacity,
              Rect part = Rect{0.0f, 0.0f, 1.0f, 1.0f});

  private:
    Retained<Sprite> sprite_;
    Retained<SpriteFrame> partFrame_;  // the frame cut for `part`, cached
    Rect partShown_{0.0f, 0.0f, 1.0f, 1.0f};
    std::string name_;
};

}  // namespace engine
