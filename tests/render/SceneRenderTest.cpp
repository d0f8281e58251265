// Scenes drawn for real into the headless framebuffer and read back.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "support/TempFolder.h"
#include "support/TestWindow.h"

namespace {

using namespace engine;

// An image of w x h pixels; `colour(x, y)` gives 0xRRGGBBAA with y from the top.
template <typename F>
Image makeImage(int w, int h, F colour) {
    // Pixels are written row by row from the top, four bytes each, with the highest byte first:
    // 0xFF000080 becomes FF, 00, 00, 80. The sizes are widened before multiplying, so the byte
    // count is not computed in int.
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    std::uint8_t* p = image.rgba.data();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x, p += 4) {
            const std::uint32_t c = colour(x, y);
            p[0] = static_cast<std::uint8_t>(c >> 24);
            p[1] = static_cast<std::uint8_t>(c >> 16);
            p[2] = static_cast<std::uint8_t>(c >> 8);
            p[3] = static_cast<std::uint8_t>(c);
        }
    }
    return image;
}

// Gives each test an empty scene and checks afterwards that no reference-counted object survived.
// The order in SetUp and TearDown matters: the count is only comparable when both readings are
// taken with cleared caches and without the scene.
class SceneRenderTest : public testing::Test {
  protected:
    void SetUp() override {
        window = testsupport::TestWindow::get();
        ASSERT_NE(window, nullptr);
        clearCaches();
        // Taken after the caches are cleared, so leftovers of earlier tests do not count, and
        // before the scene exists, so the scene itself must be gone by the end.
        baseline = RefCounted::liveObjects();
        scene = Scene::create();
        // The fixture keeps its own reference, so the scene stays alive across draws until
        // TearDown releases it.
        scene->retain();
    }
    void TearDown() override {
        // The scene is still null when SetUp stopped at the window check.
        if (scene)
            scene->release();
        // Cached objects would count as live, so the caches are emptied before the comparison.
        clearCaches();
        EXPECT_EQ(RefCounted::liveObjects(), baseline) << "objects leaked by the test";
        // Tests install sinks that capture their local vectors by reference, so no such sink may
        // stay in place after the test.
        setLogSink({});
    }
    static void clearCaches() { testsupport::clearRenderCaches(); }
    // Draws the scene and returns the framebuffer.
    Image draw() { return testsupport::drawAndRead(renderer, *scene); }
    // Colour at design point (x, y) (origin bottom-left), as 0xRRGGBBAA.
    static std::uint32_t at(const Image& frame, int x, int y) {
        return testsupport::designPixel(frame, x, y);
    }

    Window* window = nullptr;
    Scene* scene = nullptr;
    // Kept as a member so that a test can read the counters of the frame draw() has just made.
    Renderer renderer;
    std::int64_t baseline = 0;
};

// Channels within a tolerance of the expected colour.
testing::AssertionResult near(std::uint32_t actual, std::uint32_t expected, int tolerance = 2) {
    // Shifts 8, 16 and 24 select blue, green and red. Alpha is left out of the comparison. The
    // channels are held as int so that the difference may be negative before abs().
    for (int shift = 8; shift <= 24; shift += 8) {
        int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return testing::AssertionSuccess();
}

TEST_F(SceneRenderTest, RedSolidLayerAndAShaderTintedSprite) {
    // Without a size the layer fills the whole design area, which the samples near two opposite
    // corners confirm below.
    scene->addChild(SolidLayer::create(Color::red()));

    // The tint from docs/formats/shaders.md, on a white picture coloured blue by the node:
    // c = (0, 0, 1, 1); mix(c.rgb, (1, 0, 0), 0.6) = (0.6, 0, 0.4).
    std::string shader = testsupport::tempDir() + "doc_tint.fsh";
    // The temporary stream is destroyed at the end of this statement. That flushes and closes the
    // file before setShaderFile() reads it.
    std::ofstream(shader) << "void main() {\n"
                             "    vec4 c = texture2D(u_texture, v_texCoord) * v_color;\n"
                             "    gl_FragColor = vec4(mix(c.rgb, vec3(c.a, 0.0, 0.0), 0.6), c.a);\n"
                             "}\n";
    // A 4x4 picture scaled by 10 covers 40 points, so the sprite at (300, 300) spans 280 to 320 on
    // both axes.
    Texture* white = Texture::create(makeImage(4, 4, [](int, int) { return 0xFFFFFFFFu; }), "white");
    Sprite* tinted = Sprite::createWithTexture(white);
    ASSERT_TRUE(tinted->setShaderFile(shader));
    tinted->setColor(Color::blue());
    tinted->setScale(10);
    tinted->setPosition(300, 300);
    scene->addChild(tinted);

    // A per-sprite uniform: the same program with two different values in one frame.
    std::string mixer = testsupport::tempDir() + "uniform_tint.fsh";
    // Only u_tint is declared here; the texture, coordinate and colour names are used without a
    // declaration, as in the first shader. Multiplying by c.a keeps the output premultiplied.
    std::ofstream(mixer) << "uniform vec3 u_tint;\n"
                            "void main() {\n"
                            "    vec4 c = texture2D(u_texture, v_texCoord) * v_color;\n"
                            "    gl_FragColor = vec4(u_tint * c.a, c.a);\n"
                            "}\n";
    Sprite* yellow = Sprite::createWithTexture(white);
    Sprite* cyan = Sprite::createWithTexture(white);
    // Both sprites load the same file and share one texture, so the uniform value is all that
    // tells their draw states apart.
    for (auto [sprite, x] : {std::pair{yellow, 500.0f}, std::pair{cyan, 600.0f}}) {
        ASSERT_TRUE(sprite->setShaderFile(mixer));
        sprite->setScale(10);
        sprite->setPosition(x, 300);
        scene->addChild(sprite);
    }
    // Set after the shader is in place and before draw(). Each sprite keeps its own value, so
    // setting cyan's does not change yellow's.
    yellow->setUniform("u_tint", 1.0f, 1.0f, 0.0f);
    cyan->setUniform("u_tint", 0.0f, 1.0f, 1.0f);

    Image frame = draw();
    EXPECT_EQ(at(frame, 10, 10), 0xFF0000FFu);
    EXPECT_EQ(at(frame, 1270, 710), 0xFF0000FFu);
    // 0.6 * 255 = 153 = 0x99 for red and 0.4 * 255 = 102 = 0x66 for blue.
    EXPECT_TRUE(near(at(frame, 300, 300), 0x990066FF));
    EXPECT_TRUE(near(at(frame, 500, 300), 0xFFFF00FF));
    EXPECT_TRUE(near(at(frame, 600, 300), 0x00FFFFFF));
    EXPECT_EQ(at(frame, 330, 300), 0xFF0000FFu);   // outside the 40-point sprite: the layer
    EXPECT_EQ(renderer.drawCallsLastFrame(), 4u);  // layer, tint, and one per uniform value
}

TEST_F(SceneRenderTest, HalfTransparentLayerBlendsOverWhatIsBelow) {
    scene->addChild(SolidLayer::create(Color(0, 0, 255)));
    // A layer with an explicit size is placed by its lower-left corner, so this one covers 50 to
    // 150 on both axes and leaves (10, 10) untouched.
    SolidLayer* dim = SolidLayer::create(Color(255, 255, 255, 128), Size(100, 100));
    dim->setPosition(50, 50);
    scene->addChild(dim);
    Image frame = draw();
    // White at 128/255 over blue: red and green are 128 + 0.498 * 0 = 128 = 0x80, blue is 128 +
    // 0.498 * 255 = 255.
    EXPECT_TRUE(near(at(frame, 100, 100), 0x8080FFFF));
    EXPECT_EQ(at(frame, 10, 10), 0x0000FFFFu);
}

TEST_F(SceneRenderTest, FlipAndTextureRectChooseThePixels) {
    // Left half red, right half green.
    Texture* texture =
        Texture::create(makeImage(2, 1, [](int x, int) { return x == 0 ? 0xFF0000FFu : 0x00FF00FFu; }));
    Sprite* plain = Sprite::createWithTexture(texture);
    Sprite* flipped = Sprite::createWithTexture(texture);
    Sprite* rightOnly = Sprite::createWithTexture(texture);
    // The rectangle is in picture pixels and selects the green one. It also sets the content size,
    // so this sprite is drawn 40 points wide, not 80.
    rightOnly->setTextureRect(Rect(1, 0, 1, 1));
    EXPECT_EQ(rightOnly->contentSize(), Size(1, 1));
    flipped->setFlippedX(true);
    float y = 100;
    for (Sprite* s : {plain, flipped, rightOnly}) {
        // The 2x1 picture becomes 80x40 points, x 160 to 240, with the colour change at x 200. The
        // samples at 170 and 230 stay well clear of that edge.
        s->setScale(40);
        s->setPosition(200, y);
        y += 100;
        scene->addChild(s);
    }
    Image frame = draw();
    EXPECT_EQ(at(frame, 170, 100), 0xFF0000FFu);  // plain: red left
    EXPECT_EQ(at(frame, 230, 100), 0x00FF00FFu);
    EXPECT_EQ(at(frame, 170, 200), 0x00FF00FFu);  // flipped: green left
    EXPECT_EQ(at(frame, 230, 200), 0xFF0000FFu);
    EXPECT_EQ(at(frame, 200, 300), 0x00FF00FFu);  // the right pixel only
}

// Checks batching through the scene: sprites draw in child order, and a run ends wherever texture
// or blend changes from one sprite to the next.
TEST_F(SceneRenderTest, TwoThousandSpritesOfOneTextureDrawInOneCall) {
    Texture* a = Texture::create(makeImage(8, 8, [](int, int) { return 0xFFFFFFFFu; }), "a");
    Texture* b = Texture::create(makeImage(8, 8, [](int, int) { return 0x808080FFu; }), "b");
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 2000; ++i) {
        Sprite* s = Sprite::createWithTexture(a);
        // The centres stay inside the 1280x720 area, so no sprite is skipped as off screen and all
        // 2000 are counted.
        s->setPosition(static_cast<float>(i % 1280), static_cast<float>(i % 720));
        // Each sprite gets its own rotation, which shows that differing transforms do not break a
        // batch.
        s->setRotation(static_cast<float>(i));
        scene->addChild(s);
        sprites.push_back(s);
    }
    draw();
    EXPECT_EQ(renderer.drawCallsLastFrame(), 1u);
    EXPECT_EQ(renderer.quadsLastFrame(), 2000u);

    // Every odd sprite changes texture, so no two neighbours match and each needs its own call.
    for (int i = 1; i < 2000; i += 2)
        sprites[i]->setTexture(b);
    draw();
    EXPECT_EQ(renderer.drawCallsLastFrame(), 2000u);

    // Hidden sprites draw nothing; a blend change splits the run.
    for (Sprite* s : sprites)
        s->setTexture(a);
    // Sprite 1000 splits the run into 0..999, itself, and 1001..1998, which makes three calls.
    sprites[1000]->setBlendFunc(BlendFunc::additive());
    // Hiding the last sprite lowers the quad count to 1999 without adding another split.
    sprites[1999]->setVisible(false);
    draw();
    EXPECT_EQ(renderer.drawCallsLastFrame(), 3u);
    EXPECT_EQ(renderer.quadsLastFrame(), 1999u);
}

TEST_F(SceneRenderTest, SpritesWhollyOffScreenAreSkippedAndPartlyVisibleOnesDrawn) {
    Texture* texture = Texture::create(makeImage(4, 4, [](int, int) { return 0x00FF00FFu; }), "green");
    // 40x40 points each, centred on the position.
    const Point places[] = {{-21, 360}, {1301, 360}, {640, -21}, {640, 741},  // just outside each edge
                            {-19, 360}, {640, 739}};  // just inside (corner pixels show)
    for (Point p : places) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setScale(10);
        s->setPosition(p);
        scene->addChild(s);
    }
    // Turned by 45 degrees the square reaches 28 points from its centre: drawn, though its centre is out.
    Sprite* turned = Sprite::createWithTexture(texture);
    // Half the diagonal is 20 * 1.414 = 28.3, so the left corner reaches about 1276.7. Unrotated,
    // the square would start at 1285 and be skipped, so the visibility test must take rotation
    // into account.
    turned->setScale(10);
    turned->setRotation(45);
    turned->setPosition(1305, 100);
    scene->addChild(turned);
    Image frame = draw();
    // Two of the six upright sprites plus the turned one.
    EXPECT_EQ(renderer.quadsLastFrame(), 3u);
    EXPECT_EQ(at(frame, 0, 360), 0x00FF00FFu);
    EXPECT_EQ(at(frame, 640, 719), 0x00FF00FFu);
    // The last visible column, about 3 points in from the turned sprite's left corner.
    EXPECT_EQ(at(frame, 1279, 100), 0x00FF00FFu);
}

TEST_F(SceneRenderTest, SheetFramesKeepTheirUntrimmedSizeAndOffset) {
    // A 16x8 picture: red 2x2 block at the top-left, the rest transparent.
    std::string dir = testsupport::tempDir();
    // The picture has to be on disk before the sheet is added, since the sheet refers to it by
    // file name.
    ASSERT_TRUE(makeImage(16, 8, [](int x, int y) {
                    return x < 2 && y < 2 ? 0xFF0000FFu : 0u;
                }).savePng(dir + "trim_sheet.png"));
    // Three frames test three cases: dot.png is trimmed and has an offset, whole.png gives only a
    // rect, and outside.png reaches x 10 + 8 = 18 in a picture 16 wide.
    std::ofstream(dir + "trim_sheet.plist")
        << "<plist version=\"1.0\"><dict>"
           "<key>texture</key><string>trim_sheet.png</string>"
           "<key>frames</key><dict>"
           "<key>dot.png</key><dict><key>rect</key><string>{{0,0},{2,2}}</string>"
           "<key>offset</key><string>{3,3}</string><key>sourceSize</key><string>{10,10}</string></dict>"
           "<key>whole.png</key><dict><key>rect</key><string>{{0,0},{16,8}}</string></dict>"
           "<key>outside.png</key><dict><key>rect</key><string>{{10,0},{8,8}}</string></dict>"
           "</dict></dict></plist>";
    std::vector<std::string> lines;
    setLogSink([&](LogLevel, const std::string&, const std::string& m) { lines.push_back(m); });
    // The result counts accepted frames. One bad frame is left out and the other two are still
    // added.
    EXPECT_EQ(SpriteFrameCache::instance().addSheet(dir + "trim_sheet.plist"), 2);
    EXPECT_NE(SpriteFrameCache::instance().find("whole.png"), nullptr);
    EXPECT_EQ(SpriteFrameCache::instance().find("outside.png"), nullptr);
    // The rejected frame must be named in some log line; which line does not matter.
    bool namedOutside = false;
    for (const std::string& l : lines)
        namedOutside |= l.find("outside.png") != std::string::npos;
    EXPECT_TRUE(namedOutside);

    Sprite* dot = Sprite::createWithFrameName("dot.png");
    ASSERT_NE(dot, nullptr);
    // The size is that of the untrimmed source, not of the 2x2 rect, so trimming does not change
    // layout.
    EXPECT_EQ(dot->contentSize(), Size(10, 10));
    // Scaled 10x about its centre at (640, 360): local 0..10 -> 590..690; the dot sits at local 7..9.
    dot->setScale(10);
    dot->setPosition(640, 360);
    scene->addChild(dot);
    Image frame = draw();
    // The offset {3,3} runs from the source centre to the rect's centre: 5 + 3 = 8, which lands at
    // x 590 + 80 = 670 and y 310 + 80 = 390. Positive y is up.
    EXPECT_EQ(at(frame, 670, 390), 0xFF0000FFu);
    // These points are local (5, 5) and (1, 1): inside the content size but outside the trimmed
    // rect, so the black background shows.
    EXPECT_EQ(at(frame, 640, 360), 0x000000FFu);
    EXPECT_EQ(at(frame, 600, 320), 0x000000FFu);
}

TEST_F(SceneRenderTest, MissingPicturesSheetsAndFramesGiveNullWithTheirNames) {
    std::vector<std::string> lines;
    setLogSink([&](LogLevel, const std::string&, const std::string& m) { lines.push_back(m); });
    // Searches everything logged so far. Each check below uses a name of its own, so an earlier
    // message cannot satisfy a later check.
    auto logged = [&](const std::string& name) {
        for (const std::string& l : lines)
            if (l.find(name) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_EQ(Sprite::create("gone/hero.png"), nullptr);
    EXPECT_TRUE(logged("gone/hero.png"));
    EXPECT_EQ(Sprite::createWithFrameName("no_frame.png"), nullptr);
    EXPECT_TRUE(logged("no_frame.png"));
    // A sheet that cannot be read adds no frames, so the result is 0.
    EXPECT_EQ(SpriteFrameCache::instance().addSheet("gone/sheet.plist"), 0);
    EXPECT_TRUE(logged("gone/sheet.plist"));

    std::string dir = testsupport::tempDir();
    // This sheet parses, but its picture does not exist. The log must then name the picture, which
    // is what someone has to look for.
    std::ofstream(dir + "no_picture.plist") << "<plist><dict><key>texture</key><string>absent.png</string>"
                                               "<key>frames</key><dict/></dict></plist>";
    EXPECT_EQ(SpriteFrameCache::instance().addSheet(dir + "no_picture.plist"), 0);
    EXPECT_TRUE(logged("absent.png"));

    Sprite* bad = Sprite::create();
    // A failed load returns false and leaves the sprite usable.
    EXPECT_FALSE(bad->setShaderFile("gone/shader.fsh"));
    EXPECT_TRUE(logged("gone/shader.fsh"));
    // A fresh sprite serves as the reference: both must point to the same shared program.
    EXPECT_EQ(bad->program(), Sprite::create()->program());  // kept the standard program
}

}  // namespace
