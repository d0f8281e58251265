// Text, bitmap-font text, clipping, progress and particles drawn into the headless framebuffer.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelGlyphAtlas.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SolidLayer.h"
#include "render/TestWindow.h"

namespace {

using namespace engine;

const std::string kFont = std::string(QUARRION_RES_DIR) + "/font/hanzhen.TTF";
constexpr std::uint32_t kBackground = 0x000000FFu;

class MediaRenderTest : public testing::Test {
  protected:
    void SetUp() override {
        window = enginetest::TestWindow::get();
        ASSERT_NE(window, nullptr);
        scene = Scene::create();
        scene->retain();
    }
    void TearDown() override {
        if (scene)
            scene->release();
        ReleasePool::instance().drain();
    }
    Image draw() {
        renderer.beginFrame(ShowAllViewport::compute({1280, 720}, 1280, 720));
        scene->visit(renderer, Transform2D::identity(), Color::white(), 255);
        renderer.render();
        return window->readPixels();
    }
    // Colour at design point (x, y) (origin bottom-left), as 0xRRGGBBAA.
    static std::uint32_t at(const Image& frame, int x, int y) { return frame.pixel(x, frame.height - 1 - y); }
    // Pixels inside the rectangle (design points) that differ from `background`.
    static int inkIn(const Image& frame, Rect r, std::uint32_t background = kBackground) {
        int n = 0;
        for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y)
            for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x)
                n += at(frame, x, y) != background;
        return n;
    }

    Window* window = nullptr;
    Scene* scene = nullptr;
    Renderer renderer;
};

TEST_F(MediaRenderTest, ChineseLabelDrawsInkAndGrowsWithItsText) {
    Label* label = Label::create("选择英雄", kFont, 40);
    ASSERT_NE(label, nullptr);
    label->setPosition(640, 360);
    scene->addChild(label);
    const Size shortSize = label->contentSize();
    EXPECT_GT(shortSize.width, 4 * 30.0f);
    EXPECT_GE(shortSize.height, 40.0f);

    Image frame = draw();
    Rect box = label->boundingBox();
    int ink = inkIn(frame, box);
    EXPECT_GT(ink, 400) << "the text should cover a good part of its box";
    EXPECT_EQ(inkIn(frame, Rect(0, 0, 300, 300)), 0) << "nothing outside the label";
    frame.savePng(testing::TempDir() + "label_zh.png");

    label->setText("选择英雄开始战斗");
    EXPECT_GT(label->contentSize().width, shortSize.width * 1.8f);
    EXPECT_FLOAT_EQ(label->contentSize().height, shortSize.height);
}

}  // namespace
