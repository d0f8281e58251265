// The tint shaders compile with the engine and do what the actors need: reset draws the picture unchanged,
// herored and gold turn it red and gold while keeping it visible.
#include <gtest/gtest.h>

#include "engine/base/ReleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/Sprite.h"
#include "support/TestWindow.h"

namespace {

using namespace engine;

struct Rgb {
    int r, g, b;
};

Rgb channels(std::uint32_t c) {
    return {static_cast<int>(c >> 24), static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF)};
}

// Draws a 40 x 40 sprite of one colour (0xRRGGBBAA) with the shader over a black backdrop and returns the
// colour at its centre.
Rgb drawWith(const std::string& shader, std::uint32_t colour) {
    Window* window = testsupport::TestWindow::get();
    EXPECT_NE(window, nullptr);
    if (!window)
        return {-1, -1, -1};
    Image img;
    img.width = img.height = 4;
    for (int i = 0; i < 16; ++i)
        img.rgba.insert(img.rgba.end(),
                        {static_cast<std::uint8_t>(colour >> 24), static_cast<std::uint8_t>(colour >> 16),
                         static_cast<std::uint8_t>(colour >> 8), static_cast<std::uint8_t>(colour)});
    Scene* scene = Scene::create();
    scene->retain();
    scene->addChild(SolidLayer::create(Color::black()));
    Sprite* sprite = Sprite::createWithTexture(Texture::create(img, "shader-case"));
    EXPECT_TRUE(sprite->setShaderFile(std::string(QUARRION_RES_DIR) + "/" + shader)) << shader;
    sprite->setScale(10);
    sprite->setPosition(640, 360);
    scene->addChild(sprite);
    Renderer renderer;
    renderer.beginFrame(ShowAllViewport::compute({1280, 720}, 1280, 720));
    scene->visit(renderer, Transform2D::identity(), Color::white(), 255);
    renderer.render();
    const Image frame = window->readPixels();
    scene->release();
    TextureCache::instance().clear();
    ProgramCache::instance().clear();
    ReleasePool::instance().drain();
    return channels(frame.pixel(640, frame.height - 1 - 360));
}

TEST(ShaderAssets, TintsDrawAsTheActorsExpect) {
    const std::uint32_t blueGrey = 0x6080A0FF;  // a cool mid tone, like armour in shade
    const Rgb base = drawWith("shader/reset.fsh", blueGrey);
    EXPECT_NEAR(base.r, 0x60, 2);
    EXPECT_NEAR(base.g, 0x80, 2);
    EXPECT_NEAR(base.b, 0xA0, 2);

    const Rgb red = drawWith("shader/herored.fsh", blueGrey);
    EXPECT_GT(red.r, base.r + 60) << "the hero flash must read red";
    EXPECT_GT(red.r, 2 * red.g);
    EXPECT_GT(red.r, 2 * red.b);

    const Rgb gold = drawWith("shader/gold.fsh", blueGrey);
    EXPECT_GT(gold.r, base.r + 60) << "the enemy flash must read gold";
    EXPECT_GT(gold.g, gold.b + 40);
    EXPECT_GE(gold.r, gold.g);

    // A transparent pixel stays transparent under every tint (the backdrop shows through).
    for (const char* s : {"shader/reset.fsh", "shader/herored.fsh", "shader/gold.fsh"}) {
        const Rgb clear = drawWith(s, 0x00000000);
        EXPECT_LE(clear.r + clear.g + clear.b, 3) << s;
    }
}

}  // namespace
