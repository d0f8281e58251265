/*
 * Draws quads straight through Renderer into the test window, then checks the batch counts and the
 * pixels read back. A test opens a frame with beginFrame() and a viewport, records quads or
 * commands, and closes it with render() or discardFrame(). The recorded counts are read before
 * that close and the LastFrame counters after render(). The helpers above the fixture build the
 * vertices and textures and turn design points into image rows.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include "engine/base/ReleasePool.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Image.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Texture.h"
#include "engine/render/UniformSet.h"
#include "support/TestWindow.h"

namespace {

using namespace engine;

// Corners go bottom-left, bottom-right, top-left, top-right. v is 1 at the bottom and 0 at the top
// because image rows start at the top while design y grows upwards.
Quad rectangle(float x, float y, float w, float h, Color c) {
    auto corner = [&](float px, float py, float u, float v) {
        Vertex vertex;
        vertex.x = px;
        vertex.y = py;
        vertex.u = u;
        vertex.v = v;
        // Vertex colours are premultiplied. The product is computed as int, so it cannot overflow
        // a byte: white with alpha 128 gives 255 * 128 / 255 = 128 in each channel.
        vertex.r = static_cast<std::uint8_t>(c.r * c.a / 255);
        vertex.g = static_cast<std::uint8_t>(c.g * c.a / 255);
        vertex.b = static_cast<std::uint8_t>(c.b * c.a / 255);
        vertex.a = c.a;
        return vertex;
    };
    return {corner(x, y, 0, 1), corner(x + w, y, 1, 1), corner(x, y + h, 0, 0), corner(x + w, y + h, 1, 0)};
}

// Every pixel has the same colour, so row order does not matter. The result is a bare pointer, and
// callers that need it for a whole test wrap it in Retained.
Texture* solidTexture(Color c) {
    Image image;
    image.width = image.height = 4;
    image.rgba.clear();
    for (int i = 0; i < 16; ++i)
        image.rgba.insert(image.rgba.end(), {c.r, c.g, c.b, c.a});
    return Texture::create(image, "solid");
}

// Pixel at design point (x, y) when the framebuffer shows the design area 1:1 (top-left row 0).
std::uint32_t pixelAt(const Image& image, int x, int y) {
    // Design y counts from the bottom and image rows from the top, so in a 720-row image design y
    // 4 is row 715.
    return image.pixel(x, image.height - 1 - y);
}

class RendererTest : public testing::Test {
  protected:
    void SetUp() override {
        window = testsupport::TestWindow::get();
        // A fatal failure here skips the test body, so no test goes on to use a null window.
        ASSERT_NE(window, nullptr);
        viewport =
            ShowAllViewport::compute({1280, 720}, window->framebufferWidth(), window->framebufferHeight());
    }
    // Objects still waiting in the pool are let go here rather than carried into the next test.
    void TearDown() override { ReleasePool::instance().drain(); }
    Window* window = nullptr;
    ShowAllViewport viewport;
};

TEST_F(RendererTest, QuadsOfOneStateDrawInOneCallAndDifferentStatesSplit) {
    Renderer renderer;
    Retained<Texture> a(solidTexture(Color::red()));
    Retained<Texture> b(solidTexture(Color::blue()));
    ASSERT_TRUE(a && b);
    DrawState stateA{a->glName(), ProgramCache::instance().textured()};
    DrawState stateB{b->glName(), ProgramCache::instance().textured()};

    renderer.beginFrame(viewport);
    // x wraps at 1280 to keep the quads on screen. Their positions differ, but position is not
    // part of the state, so they still share one call.
    for (int i = 0; i < 2000; ++i)
        renderer.addQuad(stateA, rectangle(i % 1280, 0, 1, 1, Color::white()));
    renderer.render();
    EXPECT_EQ(renderer.drawCallsLastFrame(), 1u);
    EXPECT_EQ(renderer.quadsLastFrame(), 2000u);

    renderer.beginFrame(viewport);
    // Neighbouring quads never share a state, and drawing order must be kept, so no two can be
    // merged and 2000 quads need 2000 calls.
    for (int i = 0; i < 2000; ++i)
        renderer.addQuad(i % 2 ? stateB : stateA, rectangle(i % 1280, 0, 1, 1, Color::white()));
    renderer.render();
    EXPECT_EQ(renderer.drawCallsLastFrame(), 2000u);

    // Blend, program and uniform values split batches too; equal uniform values in different sets do not.
    UniformSet gold, gold2, silver;
    // The draw states below hold pointers to these sets, so the sets have to live until render()
    // has run.
    gold.set("u_amount", 0.5f);
    gold2.set("u_amount", 0.5f);
    silver.set("u_amount", 0.25f);
    DrawState additive = stateA;
    additive.blend = BlendFunc::additive();
    DrawState colored{0, ProgramCache::instance().colored()};
    DrawState withGold = stateA, withGold2 = stateA, withSilver = stateA;
    withGold.uniforms = &gold;
    withGold2.uniforms = &gold2;
    withSilver.uniforms = &silver;
    renderer.beginFrame(viewport);
    // The nine quads form six runs: A A, additive, colored colored, gold gold2, silver, A. The
    // last A does not join the first two, because that would move it ahead of the quads between
    // them.
    const DrawState* sequence[] = {&stateA,   &stateA,    &additive,   &colored, &colored,
                                   &withGold, &withGold2, &withSilver, &stateA};
    for (const DrawState* s : sequence)
        renderer.addQuad(*s, rectangle(0, 0, 1, 1, Color::white()));
    EXPECT_EQ(renderer.recordedBatches(), 6u);
    renderer.render();
    EXPECT_EQ(renderer.drawCallsLastFrame(), 6u);
}

TEST_F(RendererTest, BatchesLongerThanTheIndexRangeAreSplit) {
    Renderer renderer;
    DrawState colored{0, ProgramCache::instance().colored()};
    renderer.beginFrame(viewport);
    // addQuads() returns room for the whole run, which the caller fills in before rendering. Ten
    // quads over the limit means one full draw and a second one of ten.
    Quad* quads = renderer.addQuads(colored, Renderer::kMaxQuadsPerDraw + 10);
    ASSERT_NE(quads, nullptr);
    for (std::size_t i = 0; i < Renderer::kMaxQuadsPerDraw + 10; ++i)
        quads[i] = rectangle(0, 0, 8, 8, Color::green());
    renderer.render();
    EXPECT_EQ(renderer.drawCallsLastFrame(), 2u);
    // The quads are opaque, identical and stacked, so the pixel is green wherever the run was
    // divided.
    EXPECT_EQ(pixelAt(window->readPixels(), 4, 4), 0x00FF00FFu);
}

TEST_F(RendererTest, DrawsInVisitingOrderWithCustomCommandsBetween) {
    Renderer renderer;
    renderer.setClearColor(Color(0, 0, 64));
    DrawState colored{0, ProgramCache::instance().colored()};
    renderer.beginFrame(viewport);
    renderer.addQuad(colored, rectangle(0, 0, 100, 100, Color::red()));
    renderer.addQuad(colored, rectangle(50, 0, 100, 100, Color::green()));  // over the red one's right half
    int customRuns = 0;
    // A command ends the current batch. The white quad below has the same state as the two before
    // it, yet it starts a second batch so that the callback runs between them.
    renderer.addCustomCommand([&] { ++customRuns; });
    renderer.addQuad(colored,
                     rectangle(0, 200, 10, 10, Color(255, 255, 255, 128)));  // half-transparent white
    EXPECT_EQ(renderer.recordedBatches(), 2u);
    renderer.render();
    EXPECT_EQ(customRuns, 1);
    Image frame = window->readPixels();
    // x 25 lies in the red quad only. x 75 lies in both, and the quad added later wins.
    EXPECT_EQ(pixelAt(frame, 25, 50), 0xFF0000FFu);
    EXPECT_EQ(pixelAt(frame, 75, 50), 0x00FF00FFu);
    EXPECT_EQ(pixelAt(frame, 500, 500), 0x000040FFu);  // clear colour
    // 128/255 white over (0,0,64): 128 + 0.498 * 0 = 128; blue 128 + 0.498 * 64 = 160.
    std::uint32_t blended = pixelAt(frame, 5, 205);
    // Red is the top byte of 0xRRGGBBAA and blue is the second lowest. The margin of 2 leaves room
    // for rounding in the blend.
    EXPECT_NEAR(static_cast<int>(blended >> 24), 128, 2);
    EXPECT_NEAR(static_cast<int>((blended >> 8) & 0xFF), 160, 2);
}

TEST_F(RendererTest, LetterboxIsBlackAndTheDesignAreaIsScaled) {
    window->resize(1280, 1024);
    ASSERT_EQ(window->framebufferHeight(), 1024);
    // The width limits the scale to 1, so the picture stays 720 high and (1024 - 720) / 2 = 152
    // rows remain for each bar.
    ShowAllViewport tall = ShowAllViewport::compute({1280, 720}, 1280, 1024);
    Renderer renderer;
    renderer.setClearColor(Color::white());
    renderer.beginFrame(tall);
    renderer.addQuad({0, ProgramCache::instance().colored()}, rectangle(0, 0, 1280, 10, Color::red()));
    renderer.render();
    Image frame = window->readPixels();
    // These samples index image rows directly, from the top, without pixelAt(). The white clear
    // colour must not reach the bars.
    EXPECT_EQ(frame.pixel(640, 10), 0x000000FFu);              // top bar
    EXPECT_EQ(frame.pixel(640, 1014), 0x000000FFu);            // bottom bar
    // The design area ends at row 1024 - 152 = 872, so row 867 is about 5 points above its lower
    // edge, inside the 10-point strip.
    EXPECT_EQ(frame.pixel(640, 1024 - 152 - 5), 0xFF0000FFu);  // red strip at design y 0..10
    EXPECT_EQ(frame.pixel(640, 512), 0xFFFFFFFFu);             // design area in the clear colour
    // The window outlives this test, so its usual size is put back.
    window->resize(1280, 720);
}

TEST_F(RendererTest, WithoutAProgramNothingIsRecorded) {
    Renderer renderer;
    renderer.beginFrame(viewport);
    // A default DrawState has no program to draw with, so the quad is dropped at recording time
    // instead of failing in render().
    renderer.addQuad(DrawState{}, rectangle(0, 0, 1, 1, Color::white()));
    EXPECT_EQ(renderer.recordedQuads(), 0u);
    // Ends the begun frame without drawing it.
    renderer.discardFrame();
}

}  // namespace
