#pragma once

#include <string>

#include "engine/render/BlendFunc.h"
#include "engine/render/UniformSet.h"
#include "engine/scene/Node.h"

namespace engine {

class GLProgram;
class SpriteFrame;
class Texture;

// A node showing a rectangle of a texture, sized to the frame's untrimmed size, anchored at its centre.
//
// Drawn with the standard textured program and the normal (premultiplied) blend unless told otherwise;
// its colour and opacity (after cascading) tint the texture. A program built from a fragment shader file
// plus per-sprite uniform values gives effects such as tints. Sprites with the same texture, program,
// blend and uniform values that are drawn one after another share a draw call. A sprite lying wholly
// outside the design area is skipped when drawing.
//
// Retains its texture, frame and program.
class Sprite : public Node {
  public:
    // A sprite with no texture (draws nothing until given one).
    static Sprite* create();
    // The whole picture file, through the texture cache. Null with a log line naming the file when missing.
    static Sprite* create(const std::string& file);
    // Part of a picture file; `rect` in pixels from the picture's top-left corner.
    static Sprite* create(const std::string& file, Rect rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithFrame(SpriteFrame* frame);
    // A frame registered in the sprite-frame cache. Null with a log line naming the frame when unknown.
    static Sprite* createWithFrameName(const std::string& frameName);
    ~Sprite() override;

    [[nodiscard]] const char* kind() const override { return "sprite"; }

    // Shows a frame; the content size becomes the frame's untrimmed size. Null clears the sprite.
    void setSpriteFrame(SpriteFrame* frame);
    [[nodiscard]] SpriteFrame* spriteFrame() const { return frame_; }
    // Shows the whole texture.
    void setTexture(Texture* texture);
    [[nodiscard]] Texture* texture() const;
    // Shows `rect` (pixels, top-left origin) of the current texture, untrimmed; content size = rect size.
    void setTextureRect(Rect rect);
    [[nodiscard]] Rect textureRect() const;

    // Mirrors the picture left-right (or top-bottom) inside the content size, around its centre.
    void setFlippedX(bool flipped) {
        flippedX_ = flipped;
        cornersValid_ = false;
    }
    [[nodiscard]] bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) {
        flippedY_ = flipped;
        cornersValid_ = false;
    }
    [[nodiscard]] bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    [[nodiscard]] BlendFunc blendFunc() const { return blend_; }
    // Null goes back to the standard textured program.
    void setProgram(GLProgram* program);
    [[nodiscard]] GLProgram* program() const;
    // The program of our vertex shader plus the fragment shader file (see docs/formats/shaders.md). A file
    // that is missing or does not compile leaves the standard program, with a log line; returns false then.
    bool setShaderFile(const std::string& fragmentShaderFile);

    // Per-sprite uniform values for the program (float, vec2, vec3, vec4 by name).
    void setUniform(const std::string& name, float x) { uniforms_.set(name, x); }
    void setUniform(const std::string& name, float x, float y) { uniforms_.set(name, x, y); }
    void setUniform(const std::string& name, float x, float y, float z) { uniforms_.set(name, x, y, z); }
    void setUniform(const std::string& name, float x, float y, float z, float w) {
        uniforms_.set(name, x, y, z, w);
    }
    [[nodiscard]] const UniformSet& uniforms() const { return uniforms_; }
    UniformSet& uniforms() { return uniforms_; }

    void setContentSize(Size size) override;
    void draw(Renderer& renderer, const Transform2D& world) override;

  protected:
    Sprite();
    bool init();

  private:
    // The picture's rectangle in node space and its texture coordinates, as drawn; worked out again only
    // when the frame, the flips or the content size change.
    struct Corners {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float uLeft = 0, uRight = 0, vTop = 0, vBottom = 0;
    };
    void computeCorners();

    SpriteFrame* frame_ = nullptr;
    Corners corners_;
    bool cornersValid_ = false;
    // The premultiplied vertex colour, for the displayed colour and opacity it was made from.
    Color tint_ = Color::white();
    Color tintFor_ = Color::white();
    unsigned char tintOpacityFor_ = 255;
    GLProgram* program_ = nullptr;  // null: the standard textured program
    BlendFunc blend_ = BlendFunc::normal();
    UniformSet uniforms_;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace engine
