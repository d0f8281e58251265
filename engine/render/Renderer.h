#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/ShowAllViewport.h"

namespace engine {

class GLProgram;
class UniformSet;

// One corner of a quad: position in design points (world space), texture coordinate, premultiplied colour.
struct Vertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Four corners drawn as two triangles (bottomLeft, bottomRight, topLeft) and (topLeft, bottomRight,
// topRight).
struct Quad {
    Vertex bottomLeft, bottomRight, topLeft, topRight;
};

// A vertex colour: `color` multiplied by `opacity` (0..255), with alpha = opacity (premultiplied alpha).
[[nodiscard]] inline Color premultipliedColor(Color color, unsigned opacity) {
    auto channel = [opacity](unsigned char c) {
        return static_cast<std::uint8_t>((c * opacity + 127) / 255);
    };
    return {channel(color.r), channel(color.g), channel(color.b), static_cast<std::uint8_t>(opacity)};
}

// Fills `quad` with the node-space rectangle (x0, y0)-(x1, y1) (y up) mapped to world space by `world`,
// the texture rectangle (u0, vTop)-(u1, vBottom) (v grows down the picture, so vTop goes with y1) and one
// premultiplied colour on every corner.
inline void setRectQuad(Quad& quad, const Transform2D& world, float x0, float y0, float x1, float y1,
                        float u0, float vTop, float u1, float vBottom, Color color) {
    auto corner = [&](Vertex& v, float x, float y, float u, float tv) {
        v.x = world.a * x + world.c * y + world.tx;
        v.y = world.b * x + world.d * y + world.ty;
        v.u = u;
        v.v = tv;
        v.r = color.r;
        v.g = color.g;
        v.b = color.b;
        v.a = color.a;
    };
    corner(quad.bottomLeft, x0, y0, u0, vBottom);
    corner(quad.bottomRight, x1, y0, u1, vBottom);
    corner(quad.topLeft, x0, y1, u0, vTop);
    corner(quad.topRight, x1, y1, u1, vTop);
}

// What a quad is drawn with. Consecutive quads with equal states go into one draw call.
struct DrawState {
    unsigned texture = 0;          // GL texture name; 0 for untextured programs
    GLProgram* program = nullptr;  // null: nothing is drawn
    BlendFunc blend = BlendFunc::normal();
    const UniformSet* uniforms = nullptr;  // per-node uniform values; null or empty for none

    [[nodiscard]] bool batchesWith(const DrawState& other) const;
};

// Records a frame's drawing in visiting order, then draws it with as few GL calls as it can.
//
// Between beginFrame() and render(), nodes add quads (in world space, design points) and custom commands.
// Quads with the same DrawState that follow each other merge into one batch, drawn by one glDrawElements;
// a custom command ends the current batch and runs, in order, when the frame is rendered, so a node that
// needs its own GL state (stencil for clipping, say) puts a command before and after its children.
// Pointers in a DrawState (program, uniforms) must stay valid until render() or discardFrame().
//
// The projection maps the design area (0,0)-(design size) onto the show-all viewport; the letterbox
// around it is cleared to black.
class Renderer {
  public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Starts recording. `timeSeconds` is sent to programs as u_time.
    void beginFrame(const ShowAllViewport& viewport, double timeSeconds = 0.0);
    void addQuad(const DrawState& state, const Quad& quad);
    // Room for `count` quads drawn with `state`, to be filled in by the caller before the next add.
    Quad* addQuads(const DrawState& state, std::size_t count) {
        // The common case inline: one more quad for the open batch, with room in the storage.
        if (count == 1 && !commands_.empty() && quadCount_ < quads_.size()) {
            Command& last = commands_.back();
            if (last.state.texture == state.texture && last.state.program == state.program &&
                last.state.uniforms == state.uniforms && last.state.blend == state.blend && state.program &&
                !last.custom) {
                ++last.quadCount;
                return &quads_[quadCount_++];
            }
        }
        return addQuadsSlow(state, count);
    }
    // Runs `command` at this point of the frame when it is rendered. After it the renderer sets its own
    // GL state (program, texture, blend, buffers, viewport) again; stencil and colour-mask state are the
    // command's to manage and persist into the quads that follow.
    void addCustomCommand(std::function<void()> command);

    // Draws the recorded frame with GL (clearing first) and ends it.
    void render();
    // Ends the frame without GL (CPU-only measurements, rendering switched off).
    void discardFrame();

    // The colour of the design area behind everything (the letterbox is always black).
    void setClearColor(Color color) { clearColor_ = color; }
    [[nodiscard]] Color clearColor() const { return clearColor_; }

    [[nodiscard]] const ShowAllViewport& viewport() const { return viewport_; }
    // Column-major 4x4 matrix from design points to clip space, for custom commands.
    [[nodiscard]] const float* projection() const { return projection_; }

    // Counters of the last render(): glDrawElements calls and quads drawn.
    [[nodiscard]] std::size_t drawCallsLastFrame() const { return drawCallsLastFrame_; }
    [[nodiscard]] std::size_t quadsLastFrame() const { return quadsLastFrame_; }
    // Recorded so far in the current frame.
    [[nodiscard]] std::size_t recordedQuads() const { return quadCount_; }
    // The quads recorded so far, in drawing order (tests and measurements read them).
    [[nodiscard]] std::span<const Quad> recordedQuadData() const { return {quads_.data(), quadCount_}; }
    [[nodiscard]] std::size_t recordedBatches() const;

    // Most quads one draw call takes (16-bit indices); longer batches are split.
    static constexpr std::size_t kMaxQuadsPerDraw = 16384;

  private:
    struct Command {
        DrawState state;
        std::size_t firstQuad = 0;
        std::size_t quadCount = 0;
        std::function<void()> custom;  // set for custom commands
    };

    Quad* addQuadsSlow(const DrawState& state, std::size_t count);
    void ensureBuffers();
    void clearFramebuffer();
    void applyState(const DrawState& state);
    void bindBuffers();
    void resetStateCache();

    ShowAllViewport viewport_;
    float projection_[16] = {};
    double time_ = 0.0;
    unsigned long long frameStamp_ = 0;
    Color clearColor_ = Color::black();

    std::vector<Quad> quads_;  // storage; the first quadCount_ are this frame's
    std::size_t quadCount_ = 0;
    std::vector<Command> commands_;

    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    // GL state as last set by this renderer, to skip redundant calls.
    unsigned boundTexture_ = 0;
    unsigned boundProgram_ = 0;
    bool blendKnown_ = false;
    BlendFunc boundBlend_;
    const UniformSet* boundUniforms_ = nullptr;

    std::size_t drawCallsLastFrame_ = 0;
    std::size_t quadsLastFrame_ = 0;
};

}  // namespace engine
