// Layout files built into node trees: kinds, names, tags and positions, lookups, and the widgets' behaviour.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/ReleasePool.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Image.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelGlyphAtlas.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/BitmapTextWidget.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutFileReader.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressWidget.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/Timeline.h"
#include "support/LogCapture.h"
#include "support/TestWindow.h"

namespace {

using namespace engine;

// Builds node trees from a layout file and from inline layout text, then checks their geometry,
// widget state, timelines and response to touches. The reader turns a description into nodes; a
// timeline made from the same description is started on the tree's root and finds its targets by
// node name. Pictures come from SpriteFrameCache, which the fixture fills with plain coloured
// frames before each test. Reference-counted objects are counted before and after, so a test has
// to let go of whatever it creates.
Image solid(int w, int h, std::uint32_t rgba) {
    Image image;
    image.width = w;
    image.height = h;
    for (int i = 0; i < w * h; ++i) {
        // The colour is packed with red in the top byte and alpha in the lowest, and each cast
        // keeps just the low eight bits after the shift: 0xFF8000FF becomes 255, 128, 0, 255. A
        // picture of 60 x 40 ends up with 9600 bytes.
        image.rgba.insert(image.rgba.end(),
                          {static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
                           static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba)});
    }
    return image;
}

class LayoutBuild : public testing::Test {
  protected:
    void SetUp() override {
        // The window has to exist before any texture is created below. A fatal failure here also
        // keeps the test body from running.
        ASSERT_NE(testsupport::TestWindow::get(), nullptr);
        clearCaches();
        // Counted after the caches are emptied, so leftovers of earlier tests do not blur the
        // figure, and before the pictures are made, so TearDown has to get rid of those too.
        baseline_ = RefCounted::liveObjects();
        FileSystem::instance().addSearchPath(QUARRION_TEST_DATA_DIR);
        FileSystem::instance().addSearchPath(QUARRION_RES_DIR);  // the default font of text widgets
        // The fixture's pictures, made in code: buttons of 60 x 40, a ring of 64 x 64, a box of 32 x 32.
        const struct {
            const char* name;
            int w, h;
            std::uint32_t colour;
        } pictures[] = {{"ui/btn.png", 60, 40, 0x808080FFu},     {"ui/btn_down.png", 60, 40, 0xFF0000FFu},
                        {"ui/btn_off.png", 60, 40, 0x202020FFu}, {"ui/ring.png", 64, 64, 0xFFFFFFFFu},
                        {"ui/box.png", 32, 32, 0x0000FFFFu},     {"ui/tick.png", 16, 16, 0x00FF00FFu},
                        {"ui/bar.png", 200, 20, 0xFF8000FFu},    {"ui/bg.png", 1280, 720, 0x102030FFu}};
        for (const auto& p : pictures) {
            // The frames are stored under the names the layouts use, which lets a layout find its
            // pictures by name in the cache.
            SpriteFrameCache::instance().add(
                p.name, SpriteFrame::create(Texture::create(solid(p.w, p.h, p.colour), p.name)));
        }
    }
    void TearDown() override {
        // The count comes last, after the layout cache, the pool and the render caches have let
        // go; an object still held by one of them would look like a leak.
        LayoutReader::clearCache();
        FileSystem::instance().resetSearchPaths();
        clearCaches();
        EXPECT_EQ(RefCounted::liveObjects(), baseline_) << "objects leaked by the test";
    }
    static void clearCaches() {
        // The pool goes first, so nodes waiting in it give up their frames and glyphs before the
        // caches are cleared.
        ReleasePool::instance().drain();
        LabelGlyphAtlas::instance().clear();
        testsupport::clearRenderCaches();
    }
    std::int64_t baseline_ = 0;
};

TEST_F(LayoutBuild, FixtureWithEveryKindBuildsTheExpectedTree) {
    // Created before the layout is loaded, so that messages from the build are caught as well.
    testsupport::LogCapture log;
    // Retained keeps the tree alive for this scope and releases it before TearDown counts.
    Retained<Node> root(LayoutReader::createNode("ui/every_kind.csb"));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), "root");
    EXPECT_EQ(root->contentSize(), (Size{1280, 720}));
    struct Expect {
        const char* name;
        const char* kind;
        int tag;
        Point worldAnchor;  // where the node's anchor lands in the root's space
    };
    // Combo and ComboRoot land on the same point: the root of the nested layout sits where its
    // host does, and Label_combo lies 100 right of it and 40 above.
    const Expect cases[] = {
        {"Sprite_bg", "sprite", -1, {640, 360}},
        {"Panel_top", "panel", 7, {0, 620}},
        {"Text_jinbishuliang", "text", -1, {200, 670}},
        {"BitmapFontLabel_zhanli", "bitmapText", -1, {640, 670}},
        {"Button_tianjia_1", "button", 1, {300, 670}},
        {"Image_yuan_1", "image", -1, {100, 100}},
        {"CheckBox_yinyue", "checkBox", -1, {900, 300}},
        {"HealthBar", "loadingBar", -1, {640, 40}},
        {"ScrollView_menu", "scrollView", -1, {40, 100}},
        // In the inner container (300 x 800) of a 300 x 400 view whose top is at 500: the container starts
        // 400 below the view, so y = 100 - 400 + 740.
        {"Button_deep", "button", 42, {190, 440}},
        {"Progress_cd", "progress", -1, {1000, 100}},
        {"Combo", "node", -1, {900, 500}},
        {"ComboRoot", "node", -1, {900, 500}},
        {"Label_combo", "bitmapText", 20, {1000, 540}},
    };
    for (const Expect& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = root->findByName(c.name);
        ASSERT_NE(node, nullptr);
        EXPECT_STREQ(node->kind(), c.kind);
        EXPECT_EQ(node->tag(), c.tag);
        // Going through world space and back into the root's space cancels any transform of the
        // root itself. Using the anchor makes the expected point independent of the widget's size.
        const Point at = root->convertToNodeSpace(node->convertToWorldSpace(node->anchorPointInPoints()));
        EXPECT_NEAR(at.x, c.worldAnchor.x, 1e-2f);
        EXPECT_NEAR(at.y, c.worldAnchor.y, 1e-2f);
    }
    // Children keep their order; the sprite's z of -1 is kept.
    EXPECT_EQ(root->children().size(), 8u);
    EXPECT_EQ(root->findByName("Sprite_bg")->zOrder(), -1);
    // Kind fields reached the widgets.
    auto* button = LayoutReader::find<Button>(root.get(), "Button_tianjia_1");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->titleText(), "加");
    EXPECT_EQ(button->contentSize(), (Size{60, 40}));
    EXPECT_TRUE(button->isTouchEnabled());
    auto* image = LayoutReader::find<ImageView>(root.get(), "Image_yuan_1");
    EXPECT_EQ(image->contentSize(), (Size{64, 64}));  // the picture's size
    EXPECT_EQ(image->opacity(), 200);
    EXPECT_TRUE(LayoutReader::find<CheckBox>(root.get(), "CheckBox_yinyue")->isSelected());
    EXPECT_FLOAT_EQ(LayoutReader::find<LoadingBar>(root.get(), "HealthBar")->percent(), 40.0f);
    // The container is taller than the 400-point view, which is why Button_deep needs the
    // conversion explained in the table.
    EXPECT_EQ(LayoutReader::find<ScrollView>(root.get(), "ScrollView_menu")->innerContainerSize(),
              (Size{300, 800}));
    // The lookup does not skip invisible nodes; this one is found although it is hidden.
    EXPECT_FALSE(LayoutReader::find<ProgressWidget>(root.get(), "Progress_cd")->isVisible());
    EXPECT_TRUE(LayoutReader::find<Panel>(root.get(), "Panel_top")->clipsChildren());
    EXPECT_EQ(LayoutReader::find<TextWidget>(root.get(), "Text_jinbishuliang")->color(),
              (Color{255, 220, 0}));
    // Lookups: deep names are found, missing names and the wrong kind give null.
    EXPECT_NE(LayoutReader::find<Node>(root.get(), "Label_combo"), nullptr);
    EXPECT_EQ(LayoutReader::find<Node>(root.get(), "Button_nothing"), nullptr);
    // HealthBar exists but is a LoadingBar, so the typed lookup gives null instead of a wrongly
    // cast pointer. Callers must check for null in both cases.
    EXPECT_EQ(LayoutReader::find<Button>(root.get(), "HealthBar"), nullptr);
    // Only the bitmap font file is missing from the fixtures.
    for (const std::string& line : log.lines())
        EXPECT_NE(line.find("digits.fnt"), std::string::npos) << line;
}

TEST_F(LayoutBuild, TimelineOfTheFileRunsOnTheBuiltTree) {
    Retained<Node> root(LayoutReader::createNode("ui/every_kind.csb"));
    // Tree and timeline come from two separate calls on the same file and stay unconnected until
    // start() is given the root.
    Retained<Timeline> timeline(LayoutReader::createTimeline("ui/every_kind.csb"));
    ASSERT_TRUE(root && timeline);
    EXPECT_EQ(timeline->duration(), 30);
    int lastFrames = 0;
    timeline->setLastFrameCallback([&] { ++lastFrames; });
    // Plays from frame 0 without looping, which is why the last-frame callback is expected once.
    timeline->play(0, false);
    // Step by hand the way the action runner does.
    timeline->start(root.get());
    Node* image = root->findByName("Image_yuan_1");
    Node* combo = root->findByName("Label_combo");  // inside the nested layout
    // The values of frame 0 apply as soon as the timeline starts, before any step: the layout
    // itself gives this image an opacity of 200.
    EXPECT_EQ(image->opacity(), 0);
    EXPECT_FLOAT_EQ(combo->scaleX(), 0.5f);
    // Sixty steps of a sixtieth of a second are twice what 30 frames need, so the surplus steps
    // show that a finished timeline neither repeats nor calls back again.
    for (int i = 0; i < 60; ++i)
        timeline->step(1.0f / 60.0f);
    EXPECT_EQ(lastFrames, 1);
    EXPECT_EQ(image->opacity(), 255);
    EXPECT_FLOAT_EQ(combo->scaleX(), 1.0f);
    EXPECT_TRUE(timeline->isDone());
    timeline->stop();
    // A missing file gives null, not an empty timeline.
    EXPECT_EQ(LayoutReader::createTimeline("ui/none.csb"), nullptr);
}

TEST_F(LayoutBuild, PictureTracksSwitchImagesAndSpritesAtTheirKeyframes) {
    // The two tracks differ on purpose in where they begin: the image has a key at frame 0, while
    // the sprite keeps its built picture until frame 5.
    const char* text = R"({"format":"quarrion-layout","version":1,"root":{"kind":"node","children":[
        {"kind":"image","name":"img","picture":"ui/box.png"},{"kind":"sprite","name":"spr","picture":"ui/box.png"}]},
      "timeline":{"duration":20,"tracks":[
        {"node":"img","property":"picture","keyframes":[{"frame":0,"value":"ui/box.png"},{"frame":10,"value":"ui/ring.png"}]},
        {"node":"spr","property":"picture","keyframes":[{"frame":5,"value":"ui/tick.png"}]}]}})";
    auto data = LayoutFileReader::parse("pictures.csb", text, nullptr);
    ASSERT_TRUE(data);
    Retained<Node> root(LayoutReader::buildNode(*data));
    // make_shared copies the timeline out of the parsed data, so the Timeline does not depend on
    // how long data lives.
    Retained<Timeline> timeline(Timeline::create(std::make_shared<const TimelineData>(data->timeline)));
    timeline->start(root.get());
    auto* image = LayoutReader::find<ImageView>(root.get(), "img");
    auto* sprite = LayoutReader::find<Sprite>(root.get(), "spr");
    EXPECT_EQ(image->picture(), "ui/box.png");
    // Kept as a borrowed pointer for comparison by address. The cache still holds the frame, so
    // that address cannot be reused by another one.
    const SpriteFrame* boxFrame = sprite->spriteFrame();
    // One step advances one frame, so six steps pass the sprite's key at 5 but not the image's at
    // 10. The step beyond the key also absorbs rounding, as 1/60 is not exact in a float.
    for (int i = 0; i < 6; ++i)
        timeline->step(1.0f / 60.0f);
    EXPECT_EQ(image->picture(), "ui/box.png");
    EXPECT_EQ(sprite->spriteFrame(), SpriteFrameCache::instance().find("ui/tick.png"));
    EXPECT_NE(sprite->spriteFrame(), boxFrame);
    // Eleven steps in total, just past the image's second key.
    for (int i = 0; i < 5; ++i)
        timeline->step(1.0f / 60.0f);
    EXPECT_EQ(image->picture(), "ui/ring.png");
    // The widget takes the size of its new picture, growing from 32 x 32 to 64 x 64.
    EXPECT_EQ(image->contentSize(), (Size{64, 64}));
    timeline->stop();
}

TEST_F(LayoutBuild, ButtonsSwapPicturesAndCheckBoxesReportSelection) {
    // No Retained here: the pool owns the button until the drain at the end. It is in no scene,
    // and the touch methods are called directly on it.
    Button* button = Button::create("ui/btn.png", "ui/btn_down.png", "ui/btn_off.png");
    button->setPosition(100, 100);
    std::vector<int> phases;
    button->setTouchCallback([&](Widget*, int phase) { phases.push_back(phase); });
    EXPECT_EQ(button->shownPicture(), 0);
    // The finger goes down on the button (phase 0), moves off it (1) and is lifted outside, which
    // ends in a cancel (3) and not in a click (2).
    ASSERT_TRUE(button->touchBegan({100, 100}));
    EXPECT_EQ(button->shownPicture(), 1);  // pressed
    button->touchMoved({300, 300});
    EXPECT_EQ(button->shownPicture(), 0);  // dragged off
    button->touchEnded({300, 300});
    // Not bright changes the look to the third picture; refusing touches is the job of setEnabled,
    // tested next.
    button->setBright(false);
    EXPECT_EQ(button->shownPicture(), 2);
    button->setBright(true);
    button->setEnabled(false);
    // A refused touch makes no callback, so the list of phases stays at three entries.
    EXPECT_FALSE(button->touchBegan({100, 100}));
    EXPECT_EQ(phases, (std::vector<int>{0, 1, 3}));

    CheckBox* box = CheckBox::create("ui/box.png", "ui/tick.png");
    box->setPosition(50, 50);
    std::vector<int> events;
    box->setSelectCallback([&](CheckBox*, int event) { events.push_back(event); });
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(box->touchBegan({50, 50}));
        // The release is two points off the start but still inside the 32 x 32 box, so it counts.
        // The first round selects, the second deselects.
        box->touchEnded({52, 48});
    }
    ASSERT_TRUE(box->touchBegan({50, 50}));
    box->touchEnded({500, 500});  // released elsewhere: no change
    EXPECT_EQ(events, (std::vector<int>{CheckBox::kSelected, CheckBox::kUnselected}));
    EXPECT_FALSE(box->isSelected());
    // The callbacks refer to the local vectors, so the widgets are freed here while those still
    // exist.
    ReleasePool::instance().drain();
}

}  // namespace
