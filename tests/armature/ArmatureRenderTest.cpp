// Armatures with real textures in the headless framebuffer: tint programs on skins, bounds of the visible
// skins, and a screenshot of a movement half way through.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataRegistry.h"
#include "engine/armature/Bone.h"
#include "engine/armature/Skin.h"
#include "engine/base/ReleasePool.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Image.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/SpriteFrame.h"
#include "support/ReadFile.h"
#include "support/TestWindow.h"

namespace {

using namespace engine;

// A w x h picture of one colour (0xRRGGBBAA) with a darker one-pixel border, so shapes read on screen.
Image solid(int w, int h, std::uint32_t rgba) {
    Image image;
    image.width = w;
    image.height = h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            const std::uint32_t c = edge ? ((rgba >> 1) & 0x7F7F7F00u) | 0xFFu : rgba;
            image.rgba.insert(image.rgba.end(),
                              {static_cast<std::uint8_t>(c >> 24), static_cast<std::uint8_t>(c >> 16),
                               static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)});
        }
    }
    return image;
}

class ArmatureRender : public testing::Test {
  protected:
    void SetUp() override {
        window_ = testsupport::TestWindow::get();
        ASSERT_NE(window_, nullptr);
        clearCaches();
        baseline_ = RefCounted::liveObjects();
        // The blob's three frames, made in code instead of a sheet.
        const struct {
            const char* name;
            int w, h;
            std::uint32_t colour;
        } frames[] = {{"blob_body.png", 40, 60, 0x3070E0FFu},
                      {"blob_arm.png", 50, 12, 0xFFFFFFFFu},
                      {"blob_fist.png", 50, 20, 0xFFFFFFFFu}};
        for (const auto& f : frames) {
            Texture* texture = Texture::create(solid(f.w, f.h, f.colour), f.name);
            SpriteFrameCache::instance().add(f.name, SpriteFrame::create(texture));
        }
        auto& registry = ArmatureDataRegistry::instance();
        registry.clear();
        registry.setSheetLoader([](const std::string&) {});
        ASSERT_TRUE(registry.addFileText(
            "armature/blob.csb",
            testsupport::readTextFile(std::string(QUARRION_TEST_DATA_DIR) + "/armature/blob.csb")));
        scene_ = Scene::create();
        scene_->retain();
        armature_ = Armature::create("blob");
        ASSERT_NE(armature_, nullptr);
        scene_->addChild(armature_);
    }
    void TearDown() override {
        if (scene_)
            scene_->release();
        ArmatureDataRegistry::instance().clear();
        ArmatureDataRegistry::instance().setSheetLoader([](const std::string& plist) {
            if (!SpriteFrameCache::instance().hasSheet(plist))
                SpriteFrameCache::instance().addSheet(plist);
        });
        clearCaches();
        EXPECT_EQ(RefCounted::liveObjects(), baseline_) << "objects leaked by the test";
    }
    static void clearCaches() { testsupport::clearRenderCaches(); }
    Image draw() { return testsupport::drawAndRead(renderer_, *scene_); }
    static std::uint32_t at(const Image& frame, int x, int y) {
        return testsupport::designPixel(frame, x, y);
    }

    Window* window_ = nullptr;
    Scene* scene_ = nullptr;
    Armature* armature_ = nullptr;
    Renderer renderer_;
    std::int64_t baseline_ = 0;
};

TEST_F(ArmatureRender, BoundsCoverTheVisibleSkinsOnly) {
    // body 40 x 60 centred at (0, 20); arm 50 x 12 from x = 12 (anchor x 0) at y = 24, both in the
    // armature's space.
    Rect bounds = armature_->skinBounds();
    EXPECT_NEAR(bounds.minX(), -20.0f, 1e-3f);
    EXPECT_NEAR(bounds.minY(), -10.0f, 1e-3f);
    EXPECT_NEAR(bounds.maxX(), 62.0f, 1e-3f);
    EXPECT_NEAR(bounds.maxY(), 50.0f, 1e-3f);
    armature_->setPosition(100, 100);
    armature_->setScale(2.0f);
    Rect box = armature_->boundingBox();
    EXPECT_NEAR(box.minX(), 60.0f, 1e-3f);
    EXPECT_NEAR(box.maxX(), 224.0f, 1e-3f);
    EXPECT_NEAR(box.minY(), 80.0f, 1e-3f);
    // Hiding the arm's display leaves the body.
    armature_->bone("arm")->setDisplayIndex(-1);
    bounds = armature_->skinBounds();
    EXPECT_NEAR(bounds.maxX(), 20.0f, 1e-3f);
    EXPECT_NEAR(bounds.maxY(), 50.0f, 1e-3f);
}

TEST_F(ArmatureRender, ATintProgramReachesEverySkin) {
    const std::string green =
        "void main() {\n"
        "    vec4 c = texture2D(u_texture, v_texCoord) * v_color;\n"
        "    gl_FragColor = vec4(0.0, c.a, 0.0, c.a);\n"
        "}\n";
    GLProgram* tint = ProgramCache::instance().fromFragmentSource("test-green", green);
    ASSERT_NE(tint, nullptr);
    armature_->setSkinProgram(tint);
    int skins = 0;
    for (Bone* bone : armature_->bones()) {
        for (Skin* skin : bone->skins()) {
            EXPECT_EQ(skin->program(), tint) << skin->frameName();
            ++skins;
        }
    }
    EXPECT_EQ(skins, 3);  // including the fist, which is not shown yet
    armature_->setPosition(640, 360);
    armature_->setScale(2.0f);
    Image frame = draw();
    EXPECT_EQ(at(frame, 640, 380), 0x00FF00FFu);  // inside the body
    EXPECT_EQ(at(frame, 700, 408), 0x00FF00FFu);  // inside the arm
    armature_->setSkinProgram(nullptr);
    frame = draw();
    EXPECT_EQ(at(frame, 640, 380), 0x3070E0FFu);
}

TEST_F(ArmatureRender, ScreenshotHalfWayThroughTheAttack) {
    scene_->addChild(SolidLayer::create(Color{40, 40, 48}), -1);
    armature_->setPosition(640, 260);
    armature_->setScale(4.0f);
    // Half way through "attack": frame 6 (of 12) turns the arm to +60 degrees (clockwise, pointing down
    // to the right) and switches it to the fist display.
    armature_->animation().play("attack", 0, 0);
    armature_->animation().update(6.0f / 30.0f);
    EXPECT_EQ(armature_->animation().currentFrameIndex(), 6);
    EXPECT_EQ(armature_->bone("arm")->displayIndex(), 1);
    Image frame = draw();
    std::filesystem::create_directories(std::string(QUARRION_BINARY_DIR) + "/screenshots");
    EXPECT_TRUE(frame.savePng(std::string(QUARRION_BINARY_DIR) + "/screenshots/armature_attack_frame6.png"));
    // Body centre at (640, 260 + 20 * 4); the fist's far end lies below and right of the shoulder.
    EXPECT_EQ(at(frame, 640, 340), 0x3070E0FFu);
    const Point shoulder = armature_->bone("arm")->convertToWorldSpace({0, 0});
    EXPECT_NEAR(shoulder.x, 640 + 12 * 4, 1e-2f);
    const Point fistEnd = armature_->bone("arm")->convertToWorldSpace({45, 0});
    EXPECT_GT(fistEnd.x, shoulder.x);
    EXPECT_LT(fistEnd.y, shoulder.y);
    // The fist is tinted by the arm's rest colour (255, 128, 0).
    EXPECT_EQ(at(frame, static_cast<int>(fistEnd.x), static_cast<int>(fistEnd.y)), 0xFF8000FFu);
}

}  // namespace
