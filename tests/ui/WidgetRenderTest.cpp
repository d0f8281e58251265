// Widgets drawn for real into the headless framebuffer: bars and dials show the right part of their
// picture, clipping panels cut their children, panel backgrounds fill their size.
#include <gtest/gtest.h>

#include "engine/base/ReleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressWidget.h"
#include "support/TestWindow.h"

namespace {

using namespace engine;

class WidgetRender : public testing::Test {
  protected:
    void SetUp() override {
        window_ = testsupport::TestWindow::get();
        ASSERT_NE(window_, nullptr);
        clear();
        baseline_ = RefCounted::liveObjects();
        Image white;
        white.width = white.height = 100;
        white.rgba.assign(100 * 100 * 4, 255);
        SpriteFrameCache::instance().add("white.png", SpriteFrame::create(Texture::create(white, "white")));
        scene_ = Scene::create();
        scene_->retain();
    }
    void TearDown() override {
        if (scene_)
            scene_->release();
        clear();
        EXPECT_EQ(RefCounted::liveObjects(), baseline_);
    }
    static void clear() {
        ReleasePool::instance().drain();
        SpriteFrameCache::instance().clear();
        TextureCache::instance().clear();
        ProgramCache::instance().clear();
        ReleasePool::instance().drain();
    }
    Image draw() { return testsupport::drawAndRead(renderer_, *scene_); }
    // Whether the design point (x, y) is lit (not the black clear colour).
    static bool lit(const Image& frame, int x, int y) {
        return (frame.pixel(x, frame.height - 1 - y) & 0xFFFFFF00u) != 0;
    }

    Window* window_ = nullptr;
    Scene* scene_ = nullptr;
    Renderer renderer_;
    std::int64_t baseline_ = 0;
};

TEST_F(WidgetRender, BarsAndDialsShowTheirPart) {
    // A dial at 25 % centred at (200, 200): only the quarter from 12 to 3 o'clock.
    ProgressWidget* dial = ProgressWidget::create("white.png", ProgressType::Radial);
    dial->setPercentage(25.0f);
    dial->setPosition(200, 200);
    scene_->addChild(dial);
    // A reversed dial at 25 % centred at (500, 200): the quarter from 12 to 9 o'clock.
    ProgressWidget* back = ProgressWidget::create("white.png", ProgressType::Radial);
    back->setReverse(true);
    back->setPercentage(25.0f);
    back->setPosition(500, 200);
    scene_->addChild(back);
    // A dial at 60 %: past 6 o'clock, short of 9.
    ProgressWidget* most = ProgressWidget::create("white.png", ProgressType::Radial);
    most->setPercentage(60.0f);
    most->setPosition(800, 200);
    scene_->addChild(most);
    // Loading bars at 40 % from either side, centred at y = 500.
    LoadingBar* left = LoadingBar::create("white.png", 40.0f);
    left->setPosition(200, 500);
    scene_->addChild(left);
    LoadingBar* right = LoadingBar::create("white.png", 40.0f);
    right->setDirection(BarDirection::RightToLeft);
    right->setPosition(500, 500);
    scene_->addChild(right);

    Image frame = draw();
    struct Probe {
        const char* what;
        int x, y;
        bool expected;
    };
    const Probe probes[] = {
        {"dial top right", 230, 230, true},          {"dial bottom right", 230, 170, false},
        {"dial bottom left", 170, 170, false},       {"dial top left", 170, 230, false},
        {"reversed top left", 470, 230, true},       {"reversed top right", 530, 230, false},
        {"60% just past 6 o'clock", 790, 160, true}, {"60% at half past 7", 770, 170, false},
        {"60% top left", 770, 230, false},           {"60% right", 830, 200, true},
        {"bar left part", 160, 500, true},           {"bar right part", 230, 500, false},
        {"reversed bar right part", 540, 500, true}, {"reversed bar left part", 470, 500, false},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(lit(frame, p.x, p.y), p.expected) << p.what;
}

TEST_F(WidgetRender, ClippingPanelCutsItsChildrenAndFillsItsBackground) {
    Panel* panel = Panel::create({100, 100});
    panel->setPosition(300, 300);
    panel->setBackgroundColor(Color{0, 0, 255, 255});
    panel->setClippingEnabled(true);
    ImageView* image = ImageView::create("white.png");  // 100 x 100 centred on the panel's right edge
    image->setPosition(100, 50);
    panel->addChild(image);
    scene_->addChild(panel);
    Image frame = draw();
    EXPECT_EQ(frame.pixel(320, 719 - 350), 0x0000FFFFu);  // background
    EXPECT_EQ(frame.pixel(380, 719 - 350), 0xFFFFFFFFu);  // the image inside the panel
    EXPECT_FALSE(lit(frame, 420, 350));                   // the image's half outside is cut
    panel->setClippingEnabled(false);
    frame = draw();
    EXPECT_TRUE(lit(frame, 420, 350));
}

}  // namespace
