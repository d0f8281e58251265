// Text, bitmap-font text, clipping, progress and particles drawn into the headless framebuffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/render/Image.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/BitmapFontLabel.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelGlyphAtlas.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/Sprite.h"
#include "support/TestWindow.h"

namespace {

using namespace engine;

const std::string kFont = std::string(QUARRION_RES_DIR) + "/font/hanzhen.TTF";
// Opaque black in 0xRRGGBBAA order, the colour of pixels that nothing was drawn on.
constexpr std::uint32_t kBackground = 0x000000FFu;

// Gives each test an empty scene and its own renderer on the shared headless window. Tests add
// nodes, call draw() and inspect the returned image. The renderer's per-frame counters describe
// the latest draw(), so they have to be read before the next one.
class MediaRenderTest : public testing::Test {
  protected:
    void SetUp() override {
        window = testsupport::TestWindow::get();
        // A fatal failure in SetUp skips the test body, so no test draws without a window.
        ASSERT_NE(window, nullptr);
        scene = Scene::create();
        // The fixture's own reference, which keeps the scene alive until TearDown gives it back.
        scene->retain();
    }
    void TearDown() override {
        // TearDown also runs when SetUp stopped early, and then there is no scene yet.
        if (scene)
            scene->release();
        // Comes after the scene's release, so objects left in the pool by this test don't carry
        // over into the next.
        ReleasePool::instance().drain();
    }
    Image draw() { return testsupport::drawAndRead(renderer, *scene); }
    // Colour at design point (x, y) (origin bottom-left), as 0xRRGGBBAA.
    static std::uint32_t at(const Image& frame, int x, int y) {
        return testsupport::designPixel(frame, x, y);
    }
    // Pixels inside the rectangle (design points) that differ from `background`.
    static int inkIn(const Image& frame, Rect r, std::uint32_t background = kBackground) {
        int n = 0;
        // The bounds are cut to whole points and the upper ones are excluded. Rect(100, 100, 200,
        // 40) looks at x 100 to 299 and y 100 to 139, one sample per point.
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
    // Four characters at size 40 must each advance by more than 30 points on average.
    EXPECT_GT(shortSize.width, 4 * 30.0f);
    EXPECT_GE(shortSize.height, 40.0f);

    Image frame = draw();
    Rect box = label->boundingBox();
    int ink = inkIn(frame, box);
    EXPECT_GT(ink, 400) << "the text should cover a good part of its box";
    EXPECT_EQ(inkIn(frame, Rect(0, 0, 300, 300)), 0) << "nothing outside the label";
    frame.savePng(testing::TempDir() + "label_zh.png");

    label->setText("选择英雄开始战斗");
    // Twice as many characters should be nearly twice as wide; 1.8 leaves some room. The height
    // must not change, because the text still fits on one line.
    EXPECT_GT(label->contentSize().width, shortSize.width * 1.8f);
    EXPECT_FLOAT_EQ(label->contentSize().height, shortSize.height);
}

TEST_F(MediaRenderTest, LabelsShareTheAtlasAndOnlyNewGlyphsAreRendered) {
    // The two labels share no digit, so together they bring ten different glyphs into the atlas.
    Label* a = Label::create("12345", kFont, 30);
    Label* b = Label::create("67890", kFont, 30);
    ASSERT_TRUE(a && b);
    a->setPosition(300, 300);
    b->setPosition(600, 300);
    scene->addChild(a);
    scene->addChild(b);
    draw();
    EXPECT_EQ(renderer.drawCallsLastFrame(), 1u) << "two labels of one font batch";
    LabelGlyphAtlas& atlas = LabelGlyphAtlas::instance();
    // The atlas is a singleton that other tests use as well, so the checks compare against this
    // count and not against a fixed total.
    const auto rendered = atlas.glyphsRendered();
    a->setText("54321");  // the same characters again: nothing new to render
    draw();
    EXPECT_EQ(atlas.glyphsRendered(), rendered);
    a->setText("543210");  // '0' was rendered for b
    EXPECT_EQ(atlas.glyphsRendered(), rendered);
    a->setText("新");
    // There is no draw() between setText and this check, so the new glyph has to be rendered while
    // the text is being set.
    EXPECT_EQ(atlas.glyphsRendered(), rendered + 1);

    // A character the font lacks draws the replacement glyph, not nothing and not a crash.
    Label* missing = Label::create("\U0001F600", kFont, 40);
    ASSERT_NE(missing, nullptr);
    missing->setPosition(900, 500);
    scene->addChild(missing);
    Image frame = draw();
    EXPECT_GT(inkIn(frame, missing->boundingBox()), 50);
    // The bytes 0xFF and 0xFE never occur in valid UTF-8. Bad text must still give a label,
    // whereas a missing font file gives null.
    EXPECT_NE(Label::create("\xff\xfe broken utf-8", kFont, 20), nullptr);
    EXPECT_EQ(Label::create("x", "font/no_such_font.ttf", 20), nullptr);
}

TEST(LabelScale, GlyphsFollowThePixelDensityAndTheLayoutStaysInPoints) {
    SceneRunner& runner = SceneRunner::instance();
    // The pixel size belongs to a shared runner, so it is saved here and put back below.
    const Size frame = runner.framePixelSize();
    runner.setFramePixelSize({1280, 720});
    Label* normal = Label::create("清晰 sharp", kFont, 30);
    ASSERT_NE(normal, nullptr);
    // Taken after the first label exists. The second has the same text and point size, so further
    // glyphs can come from the changed density alone.
    const auto before = LabelGlyphAtlas::instance().glyphsRendered();
    runner.setFramePixelSize({2560, 1440});  // two pixels per point
    Label* dense = Label::create("清晰 sharp", kFont, 30);
    // Restored before the assertion, which would leave the test at once on failure and keep the
    // doubled size for later tests.
    runner.setFramePixelSize(frame);
    ASSERT_NE(dense, nullptr);
    EXPECT_GT(LabelGlyphAtlas::instance().glyphsRendered(), before) << "new glyphs at twice the size";
    // A layout measured in pixels would come out at about double the width, far outside the 3
    // points allowed.
    EXPECT_NEAR(dense->contentSize().width, normal->contentSize().width, 3.0f);
    EXPECT_NEAR(dense->contentSize().height, normal->contentSize().height, 3.0f);
    // This test doesn't use the fixture, so it has to empty the pool itself.
    ReleasePool::instance().drain();
}

TEST_F(MediaRenderTest, LabelWrapsAndAligns) {
    Label* label = Label::create("一二三四五六七八九十", kFont, 20);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->lineCount(), 1u);
    const float oneLine = label->contentSize().height;
    // Two characters take about 40 of the 45 points and a third would need 60, so ten characters
    // make 5 lines. The text has no spaces, so breaks between characters must be allowed.
    label->setLineWidth(45);  // two characters of 20 points per line
    EXPECT_EQ(label->lineCount(), 5u);
    // With a line width set, the label reports that width and not the width of its longest line.
    EXPECT_FLOAT_EQ(label->contentSize().width, 45.0f);
    EXPECT_NEAR(label->contentSize().height, oneLine * 5, 1.0f);
    // Word widths depend on the font, so the limits used below are measured instead of written as
    // numbers.
    const float twoWords = Label::create("wrap these", kFont, 20)->contentSize().width;
    float oneWord = 0;  // the widest of the three words
    for (const char* word : {"wrap", "these", "words"})
        oneWord = std::max(oneWord, Label::create(word, kFont, 20)->contentSize().width);
    label->setText("wrap these words");
    // "wrap these" just fits and "words" has to move down, which gives 2 lines. The extra point
    // keeps rounding from deciding the result.
    label->setLineWidth(twoWords + 1);
    EXPECT_EQ(label->lineCount(), 2u);
    // Now the widest single word fits but no two words do, so each gets its own line.
    label->setLineWidth(oneWord + 1);
    EXPECT_EQ(label->lineCount(), 3u) << "breaks at spaces, never inside a word that fits";

    // Right alignment inside wide dimensions: the ink sits at the right edge of the box.
    Label* right = Label::create("右", kFont, 30);
    right->setDimensions({300, 40});
    right->setAlignment(TextAlignment::Right);
    // With the anchor at the bottom-left corner, the box covers x 100 to 400 and y 100 to 140,
    // which the two rectangles below rely on.
    right->setAnchorPoint({0, 0});
    right->setPosition(100, 100);
    scene->addChild(right);
    Image frame = draw();
    EXPECT_EQ(inkIn(frame, Rect(100, 100, 200, 40)), 0);
    // The last 40 points before the right edge at x = 400 must hold the character, while the first
    // 200 stay empty.
    EXPECT_GT(inkIn(frame, Rect(360, 100, 40, 40)), 50);
}

TEST_F(MediaRenderTest, BitmapFontNumberDrawsAndAligns) {
    BitmapFontLabel* number = BitmapFontLabel::create("-123", std::string(QUARRION_RES_DIR) + "/font/hit.fnt",
                                                      TextAlignment::Center);
    ASSERT_NE(number, nullptr);
    number->setPosition(640, 360);
    number->setColor(Color(230, 220, 120));
    scene->addChild(number);
    const float width = number->contentSize().width;
    EXPECT_GT(width, 60.0f);
    Image frame = draw();
    EXPECT_GT(inkIn(frame, number->boundingBox()), 300);
    EXPECT_EQ(inkIn(frame, Rect(0, 0, 400, 300)), 0);
    // The four characters have to go out as one batch.
    EXPECT_EQ(renderer.drawCallsLastFrame(), 1u);
    number->setText("+45");
    EXPECT_LT(number->contentSize().width, width);
    // The battle font has no letters: they are skipped, never drawn as garbage.
    number->setText("x");
    EXPECT_FLOAT_EQ(number->contentSize().width, 0.0f);
    EXPECT_EQ(BitmapFontLabel::create("1", "font/no_such.fnt"), nullptr);
}

// A red full-screen child seen through the stencil; (inside, outside) pixels of each case.
TEST_F(MediaRenderTest, ClippingShowsChildrenOnlyInsideTheStencil) {
    // Builds a solid stencil the size of the rectangle, places it at the rectangle's origin and
    // adds a clipping node that uses it to the parent. The caller adds the content to be clipped.
    auto clip = [&](Node* parent, Rect r, bool inverted) {
        SolidLayer* stencil = SolidLayer::create(Color::white(), r.size);
        stencil->setPosition(r.origin);
        ClippingNode* node = ClippingNode::create(stencil);
        node->setInverted(inverted);
        parent->addChild(node);
        return node;
    };
    const std::uint32_t red = 0xFF0000FFu;

    ClippingNode* plain = clip(scene, Rect(100, 100, 100, 100), false);
    // Created without a size, the layer fills the screen, so the edges of the red area come from
    // the stencil.
    plain->addChild(SolidLayer::create(Color::red()));
    Image frame = draw();
    EXPECT_EQ(at(frame, 150, 150), red);
    EXPECT_EQ(at(frame, 300, 300), kBackground);
    // One point left of the stencil's edge at x = 100, to catch an edge that is off by a point.
    EXPECT_EQ(at(frame, 99, 150), kBackground);

    plain->setInverted(true);
    frame = draw();
    EXPECT_EQ(at(frame, 150, 150), kBackground);
    EXPECT_EQ(at(frame, 300, 300), red);
    // Removed so that its red doesn't show up in the samples of the next case.
    plain->removeFromParent();

    // Two deep: only where both stencils are.
    ClippingNode* outer = clip(scene, Rect(0, 0, 200, 200), false);
    // The stencils overlap from 100 to 200 on both axes. Point 150 lies in both, 50 in the outer
    // one alone and 250 in the inner one alone, so just the first may be red.
    ClippingNode* inner = clip(outer, Rect(100, 100, 200, 200), false);
    inner->addChild(SolidLayer::create(Color::red()));
    SolidLayer* sibling = SolidLayer::create(Color::blue(), Size(50, 50));
    sibling->setPosition(600, 600);  // after the clip: drawn normally again
    scene->addChild(sibling);
    frame = draw();
    EXPECT_EQ(at(frame, 150, 150), red);
    EXPECT_EQ(at(frame, 50, 50), kBackground);
    EXPECT_EQ(at(frame, 250, 250), kBackground);
    // Fails if the clipping state is still active after the nested nodes have been drawn.
    EXPECT_EQ(at(frame, 620, 620), 0x0000FFFFu);
    outer->removeFromParent();

    // Alpha threshold: the transparent left half of a sprite stencil does not clip.
    Image half;
    half.width = 8;
    half.height = 8;
    // Columns 0 to 3 get alpha 0 and columns 4 to 7 alpha 255, while the colour is white
    // throughout, so alpha is the one difference between the halves.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            half.rgba.insert(half.rgba.end(), {255, 255, 255, static_cast<std::uint8_t>(x < 4 ? 0 : 255)});
    Texture* texture = Texture::create(half, "half");
    ASSERT_NE(texture, nullptr);
    Sprite* shape = Sprite::createWithTexture(texture);
    shape->setScale(25);  // 200 x 200 around (500, 300)
    shape->setPosition(500, 300);
    ClippingNode* masked = ClippingNode::create(shape);
    masked->addChild(SolidLayer::create(Color::red()));
    scene->addChild(masked);
    frame = draw();
    // The scaled sprite spans x 400 to 600, so 450 falls in its transparent half and 550 in its
    // opaque half. 700 lies outside the sprite.
    EXPECT_EQ(at(frame, 450, 300), red) << "without a threshold the whole quad clips";
    masked->setAlphaThreshold(0.5f);
    frame = draw();
    EXPECT_EQ(at(frame, 450, 300), kBackground);
    EXPECT_EQ(at(frame, 550, 300), red);
    EXPECT_EQ(at(frame, 700, 300), kBackground);
}

TEST_F(MediaRenderTest, ParticlesDrawAsOneBatch) {
    ParticleDescription d;
    d.texture = std::string(QUARRION_RES_DIR) + "/imgs/kaipian_lizi_2.png";
    // Half a second at 400 per second offers about 200 births, which is also the maximum.
    d.maxParticles = 200;
    d.emissionRate = 400;
    d.life = 2;
    d.speed = 60;
    d.angleVariance = 180;
    d.startSize = 24;
    ParticleSystem* system = ParticleSystem::create(d);
    ASSERT_NE(system, nullptr);
    system->setPosition(640, 360);
    scene->addChild(system);
    // Seeded so that the particles, and with them the pixel counts below, repeat from run to run.
    Random::seed(3);
    for (int i = 0; i < 30; ++i)
        system->update(1.0f / 60.0f);
    ASSERT_GT(system->particleCount(), 100u);
    Image frame = draw();
    EXPECT_EQ(renderer.drawCallsLastFrame(), 1u);
    // Each live particle must add exactly one quad.
    EXPECT_EQ(renderer.quadsLastFrame(), system->particleCount());
    // At speed 60, half a second moves a particle 30 points, so the cloud stays well inside this
    // 200 by 200 square around the emitter.
    EXPECT_GT(inkIn(frame, Rect(540, 260, 200, 200)), 1000);
    // Nothing but the texture changes, so the null result comes from the missing image.
    d.texture = "imgs/no_such_particle.png";
    EXPECT_EQ(ParticleSystem::create(d), nullptr);
}

}  // namespace
