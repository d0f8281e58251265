// 2000 moving, turning sprites from one atlas: the engine's full frame, its CPU half, and the same quads
// drawn by hand-written GL, all offscreen on the headless (EGL) surface.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/sprites/SpriteBenchSetup.h"
#include "engine/actions/Move.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Rotate.h"
#include "engine/actions/Sequence.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/Window.h"
#include "engine/render/GLFunctions.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace {

using namespace engine;

// Frames every benchmark runs before it is timed, so all of them measure the same turned, moving scene.
constexpr int kWarmUpFrames = 60;

// The window is opened on the first call and kept in a static for the rest of the process, so the
// benchmarks share one GL context. A failed open is kept too: later calls return null again, and
// each benchmark then skips itself.
Window* benchWindow() {
    static std::unique_ptr<Window> window = [] {
        WindowSettings settings;
        settings.headless = true;
        return Window::open(settings);
    }();
    return window.get();
}

// The running scene with 2000 sprites whose actions turn them and move them back and forth.
class SpriteWorkload {
  public:
    SpriteWorkload() {
        Image atlas;
        atlas.width = atlas.height = benchsetup::kAtlasSize;
        atlas.rgba = benchsetup::makeAtlas();
        texture_ = Texture::create(atlas, "bench-atlas");
        scene_ = Scene::create();
        for (const benchsetup::SpriteSpec& item : benchsetup::makeSprites()) {
            // The frame number becomes the pixel corner of its cell, eight cells to a row: frame
            // 13 is column 5, row 1, so fx = 160 and fy = 32.
            float fx = static_cast<float>((item.frame % benchsetup::kFramesPerRow) * benchsetup::kFrameSize);
            float fy = static_cast<float>((item.frame / benchsetup::kFramesPerRow) * benchsetup::kFrameSize);
            float size = static_cast<float>(benchsetup::kFrameSize);
            Sprite* sprite = Sprite::createWithFrame(
                SpriteFrame::create(texture_.get(), Rect(fx, fy, size, size), {}, Size(size, size)));
            sprite->setPosition(item.x, item.y);
            sprite->runAction(RepeatForever::create(Rotate::createBy(1.0f, item.degreesPerSecond)));
            Point move{item.moveX, item.moveY};
            // The second move undoes the first, so a sprite is back at its starting place every
            // two seconds and does not drift away however many frames a benchmark runs.
            sprite->runAction(RepeatForever::create(
                Sequence::create({Move::createBy(1.0f, move), Move::createBy(1.0f, -move)})));
            scene_->addChild(sprite);
        }
        SceneRunner::instance().runWithScene(scene_.get());
        // Actions come from their factories with a deferred release. The pool is drained here
        // because the frame loops below never drain it.
        ReleasePool::instance().drain();
    }
    // The runner lets go of the scene first, then the workload drops its own references, and the
    // last drain carries out releases still waiting, so the next benchmark does not inherit them.
    ~SpriteWorkload() {
        SceneRunner::instance().end();
        scene_.reset();
        texture_.reset();
        ReleasePool::instance().drain();
    }
    // Update and batch: actions step, the tree is visited and every quad lands in the renderer's buffer.
    void updateAndBatch() {
        // A fixed step ties the motion to the number of frames and not to the speed of the
        // machine. Each call has to be followed by render() or discardFrame() before the next one,
        // as all callers here do.
        Scheduler::instance().tick(benchsetup::kStepSeconds);
        renderer_.beginFrame(ShowAllViewport::compute({1280, 720}, 1280, 720));
        scene_->visit(renderer_, Transform2D::identity(), Color::white(), 255);
    }
    // Frames run without GL, to bring the scene into its steady state (every action past its first
    // round, the renderer's buffers grown).
    void warmUp(int frames) {
        for (int i = 0; i < frames; ++i) {
            updateAndBatch();
            renderer_.discardFrame();
        }
    }
    Renderer& renderer() { return renderer_; }

  private:
    Retained<Texture> texture_;
    Retained<Scene> scene_;
    Renderer renderer_;
};

// The whole frame: actions, tree visit, batching, GL submission and the drawing itself.
void BM_Scene2000Sprites(benchmark::State& state) {
    if (!benchWindow()) {
        state.SkipWithError("no GL context");
        return;
    }
    SpriteWorkload workload;
    workload.warmUp(kWarmUpFrames);
    // Taken after the set-up and warm-up, so their allocations stay out of the per-frame figure.
    const std::uint64_t allocationsBefore = bench::threadAllocationCount();
    for (auto _ : state) {
        workload.updateAndBatch();
        workload.renderer().render();
        // GL only queues commands; waiting for them to complete puts the drawing itself into the
        // measured time.
        gl::Finish();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::threadAllocationCount() - allocationsBefore) /
        static_cast<double>(state.iterations());
    state.counters["draw_calls"] = static_cast<double>(workload.renderer().drawCallsLastFrame());
    state.counters["quads"] = static_cast<double>(workload.renderer().quadsLastFrame());
}
BENCHMARK(BM_Scene2000Sprites)->Unit(benchmark::kMillisecond);

// The same frame as BM_Scene2000Sprites up to the recorded quads, which are then dropped instead
// of drawn. The window is still asked for, since the workload creates a texture before the loop.
void BM_SceneCpu2000(benchmark::State& state) {
    if (!benchWindow()) {
        state.SkipWithError("no GL context");
        return;
    }
    SpriteWorkload workload;
    workload.warmUp(kWarmUpFrames);
    const std::uint64_t allocationsBefore = bench::threadAllocationCount();
    for (auto _ : state) {
        workload.updateAndBatch();
        benchmark::DoNotOptimize(workload.renderer().recordedQuads());
        workload.renderer().discardFrame();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::threadAllocationCount() - allocationsBefore) /
        static_cast<double>(state.iterations());
}
BENCHMARK(BM_SceneCpu2000)->Unit(benchmark::kMicrosecond);

// The same 2000 quads (captured from the scene after its warm-up, turned and moved as the scene's are)
// drawn the plain way: the same clear as the renderer's, one program, one vertex buffer uploaded every
// frame, one index buffer, one glDrawElements, glFinish. No scene, no batching decisions.
void BM_RawQuads2000(benchmark::State& state) {
    if (!benchWindow()) {
        state.SkipWithError("no GL context");
        return;
    }
    struct RawVertex {
        // The attribute pointers below rely on this layout: position at byte 0, texture
        // coordinates at 8, colour at 16, 20 bytes in all.
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };
    // The scene's quads of one frame, exactly as the engine batches them: the same pixels to fill.
    std::vector<RawVertex> vertices;
    {
        // The workload lives only in this block, so the scene and its renderer are gone before the
        // raw GL state is set up; only the copied vertices stay. The one update after the warm-up
        // gives frame 61, the first frame the scene benchmarks time.
        SpriteWorkload workload;
        workload.warmUp(kWarmUpFrames);
        workload.updateAndBatch();
        for (const Quad& quad : workload.renderer().recordedQuadData()) {
            // The index pattern below depends on this corner order.
            for (const Vertex* v : {&quad.bottomLeft, &quad.bottomRight, &quad.topLeft, &quad.topRight})
                vertices.push_back({v->x, v->y, v->u, v->v, v->r, v->g, v->b, v->a});
        }
        workload.renderer().discardFrame();
    }
    std::vector<std::uint16_t> indices;
    // Two triangles per quad share the edge from bottom right to top left: quad 1 has b = 4 and
    // gives 4, 5, 6 and 6, 5, 7. The largest index is 1999 * 4 + 3 = 7999, which fits 16 bits. The
    // loop counts kSpriteCount, so the capture must hold that many quads.
    for (std::uint16_t q = 0; q < benchsetup::kSpriteCount; ++q) {
        std::uint16_t b = static_cast<std::uint16_t>(q * 4);
        indices.insert(indices.end(), {b, static_cast<std::uint16_t>(b + 1),
                                       static_cast<std::uint16_t>(b + 2), static_cast<std::uint16_t>(b + 2),
                                       static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 3)});
    }

    const bool es = gl::isEmbedded();
    // Both GLSL versions accept attribute and varying, so only the header differs. The position
    // goes from 1280x720 points with y up to clip space: x = 960 gives 960 / 640 - 1 = 0.5.
    std::string vs =
        std::string(es ? "#version 100\n" : "#version 120\n") +
        "attribute vec2 a_position; attribute vec2 a_texCoord; attribute vec4 a_color;\n"
        "varying vec2 v_texCoord; varying vec4 v_color;\n"
        "void main() { gl_Position = vec4(a_position.x / 640.0 - 1.0, a_position.y / 360.0 - 1.0,"
        " 0.0, 1.0); v_texCoord = a_texCoord; v_color = a_color; }\n";
    // GLSL ES has no default float precision in fragment shaders, so the ES header must set one.
    std::string fs = std::string(es ? "#version 100\nprecision mediump float;\n" : "#version 120\n") +
                     "uniform sampler2D u_texture; varying vec2 v_texCoord; varying vec4 v_color;\n"
                     "void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * v_color; }\n";
    // Compile status is not read here; a shader that failed to compile makes the link fail, which
    // is tested below.
    auto compile = [](GLenum kind, const std::string& text) {
        GLuint shader = gl::CreateShader(kind);
        const char* source = text.c_str();
        gl::ShaderSource(shader, 1, &source, nullptr);
        gl::CompileShader(shader);
        return shader;
    };
    GLuint program = gl::CreateProgram();
    GLuint vertexShader = compile(GL_VERTEX_SHADER, vs), fragmentShader = compile(GL_FRAGMENT_SHADER, fs);
    gl::AttachShader(program, vertexShader);
    gl::AttachShader(program, fragmentShader);
    // Attribute locations take effect only at the next link, so they are bound before LinkProgram.
    // The numbers match the VertexAttribPointer calls.
    gl::BindAttribLocation(program, 0, "a_position");
    gl::BindAttribLocation(program, 1, "a_texCoord");
    gl::BindAttribLocation(program, 2, "a_color");
    gl::LinkProgram(program);
    GLint linked = 0;
    gl::GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        state.SkipWithError("raw program does not link");
        return;
    }

    Image atlas;
    atlas.width = atlas.height = benchsetup::kAtlasSize;
    atlas.rgba = benchsetup::makeAtlas();
    // makeAtlas() returns straight alpha, while the GL_ONE blend below expects colours already
    // multiplied by alpha.
    atlas.premultiplyAlpha();
    GLuint texture = 0, buffers[2] = {0, 0};
    gl::GenTextures(1, &texture);
    gl::BindTexture(GL_TEXTURE_2D, texture);
    // Only level 0 is uploaded. The default minifying filter needs mipmaps, and without this line
    // the texture would be incomplete.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, atlas.width, atlas.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   atlas.rgba.data());
    gl::GenBuffers(2, buffers);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(),
                   GL_STATIC_DRAW);
    // Each VertexAttribPointer call records the buffer bound at that moment, so this one is bound
    // first; its storage arrives with the upload in the loop.
    gl::BindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    gl::UseProgram(program);
    gl::Uniform1i(gl::GetUniformLocation(program, "u_texture"), 0);
    for (GLuint a = 0; a < 3; ++a)
        gl::EnableVertexAttribArray(a);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(RawVertex), reinterpret_cast<void*>(0));
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(RawVertex), reinterpret_cast<void*>(8));
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(RawVertex), reinterpret_cast<void*>(16));
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::Viewport(0, 0, 1280, 720);

    for (auto _ : state) {
        gl::ClearColor(0, 0, 0, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // The vertices do not change between frames; the upload of 8000 * 20 = 160000 bytes is
        // repeated because it is part of the measured cost.
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(RawVertex)),
                       vertices.data(), GL_STREAM_DRAW);
        gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, nullptr);
        gl::Finish();
    }

    // The context outlives this benchmark, so the arrays are switched off and the program unbound
    // before their objects are deleted.
    for (GLuint a = 0; a < 3; ++a)
        gl::DisableVertexAttribArray(a);
    gl::UseProgram(0);
    gl::DeleteBuffers(2, buffers);
    gl::DeleteTextures(1, &texture);
    gl::DeleteShader(vertexShader);
    gl::DeleteShader(fragmentShader);
    gl::DeleteProgram(program);
}
BENCHMARK(BM_RawQuads2000)->Unit(benchmark::kMillisecond);

}  // namespace
