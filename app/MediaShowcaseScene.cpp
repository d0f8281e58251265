/*
 * Fills one screen with samples of text, bitmap fonts, clipping, progress nodes, particles and a
 * touch button. init calls one add method for each group, and these place their nodes at fixed
 * design coordinates. Pictures for the clipping and the bars are computed pixel by pixel in
 * makeTexture and kept in TextureCache under a name, so they are made once and shared. Afterwards
 * repeating actions move the samples, while the button's listener raises taps_, which the
 * "showcase" provider reports between onEnter and onExit.
 */
#include "app/MediaShowcaseScene.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "engine/actions/Progress.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Rotate.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Factory.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/BitmapFontLabel.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressNode.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/StateProviders.h"

namespace showcase {

using namespace engine;

namespace {

// Clamping comes first because converting a float outside the byte's range is undefined. Adding
// 0.5 rounds to the nearest value: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, which is cut
// to 255.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Calls colour for each pixel with u and v running from 0 to 1, both ends included. Width and
// height must be at least 2, since the steps divide by w - 1 and h - 1. The name is the cache key:
// a name already in use returns the stored picture, whatever size or colour function is passed.
template <typename F>
Texture* makeTexture(const std::string& name, int w, int h, F colour) {
    if (Texture* existing = TextureCache::instance().find(name))
        return existing;
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Starts uninitialised, so colour has to write all four components.
            float c[4];
            colour(static_cast<float>(x) / static_cast<float>(w - 1),
                   static_cast<float>(y) / static_cast<float>(h - 1), c);
            // Rows follow one another with four bytes to a pixel: at width 320, pixel (2, 1)
            // starts at byte (320 + 2) * 4 = 1288.
            std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            for (int k = 0; k < 4; ++k)
                p[k] = toByte(c[k]);
        }
    }
    Texture* texture = Texture::create(image, name);
    TextureCache::instance().add(name, texture);
    return texture;
}

// A landscape picture: sky gradient, sun, hills and diagonal stripes, so clipping edges are easy to see.
Texture* landscape() {
    return makeTexture("media/landscape.png", 320, 220, [](float u, float v, float* c) {
        c[0] = 0.35f + 0.4f * v;
        c[1] = 0.55f + 0.3f * v;
        c[2] = 0.95f;
        c[3] = 1.0f;
        // The distance is measured in u and v, not in pixels. The radius of about 0.14 is
        // therefore some 45 pixels across and 31 down, and the sun is wider than it is tall.
        float du = u - 0.7f, dv = v - 0.3f;
        if (du * du + dv * dv < 0.02f)
            c[0] = 1.0f, c[1] = 0.85f, c[2] = 0.3f;
        // The ridge waves between v 0.55 and 0.75. v grows downwards, so the larger values below
        // it are hill.
        float hill = 0.65f + 0.1f * std::sin(u * 9.0f);
        if (v > hill) {
            c[0] = 0.2f;
            // The wave depends only on u + v, which makes the stripes diagonal.
            c[1] = 0.55f + 0.2f * std::sin(u * 40.0f + v * 40.0f);
            c[2] = 0.25f;
        }
    });
}

// A soft-edged five-pointed star, white with alpha: the stencil of the clipped picture.
Texture* star() {
    return makeTexture("media/star.png", 200, 200, [](float u, float v, float* c) {
        // Moves the origin to the middle of the picture and turns y upwards, with both axes from
        // -1 to 1.
        float x = u * 2.0f - 1.0f, y = 1.0f - v * 2.0f;
        float r = std::sqrt(x * x + y * y);
        float a = std::atan2(y, x) + kPi / 2.0f;
        // The absolute cosine of 2.5 * a peaks every 72 degrees, which gives the five points. The
        // outline lies at radius 0.55 between points and 0.95 at the tips, and the cube makes the
        // points narrower.
        float spike = 0.55f + 0.4f * std::pow(std::fabs(std::cos(a * 2.5f)), 3.0f);
        c[0] = c[1] = c[2] = 1.0f;
        // Alpha rises from 0 on the outline to 1 at 0.05 inside it, so a threshold of 0.5 cuts
        // 0.025 inside.
        c[3] = std::clamp((spike - r) * 20.0f, 0.0f, 1.0f);
    });
}

// A horizontal bar picture with a bright top edge.
Texture* barPicture(const std::string& name, float r, float g, float b) {
    // Brightness falls from full at the top to 0.55 at the bottom. The first parameter is unnamed
    // because nothing varies along the bar.
    return makeTexture(name, 240, 24, [=](float, float v, float* c) {
        float light = 1.0f - 0.45f * v;
        c[0] = r * light;
        c[1] = g * light;
        c[2] = b * light;
        c[3] = 1.0f;
    });
}

// The dial's picture, yellower towards the middle: green is 0.9 at the centre and 0.6 at the rim.
// Alpha fades over the outer thirtieth of the radius, about 2 pixels at this size.
Texture* disc() {
    return makeTexture("media/disc.png", 120, 120, [](float u, float v, float* c) {
        float x = u * 2.0f - 1.0f, y = v * 2.0f - 1.0f;
        float r = std::sqrt(x * x + y * y);
        c[0] = 0.95f;
        c[1] = 0.6f + 0.3f * (1.0f - r);
        c[2] = 0.2f;
        c[3] = std::clamp((1.0f - r) * 30.0f, 0.0f, 1.0f);
    });
}

// May return null, so callers test the result before adding it.
Label* caption(const std::string& text, Point at) {
    Label* label = Label::create(text, 20);
    if (label) {
        label->setPosition(at);
        label->setColor(Color(200, 205, 225));
    }
    return label;
}

}  // namespace

MediaShowcaseScene* MediaShowcaseScene::create() {
    return engine::finishCreate(new (std::nothrow) MediaShowcaseScene(),
                                [](MediaShowcaseScene* scene) { return scene->init(); });
}

// onExit normally removes the provider already. This covers a scene freed without it, since the
// provider's lambda holds this.
MediaShowcaseScene::~MediaShowcaseScene() {
    StateProviders::instance().remove("showcase");
}

// Only the base class can make this fail. The add methods report nothing, so a group left out for
// want of a picture or file does not stop the scene.
bool MediaShowcaseScene::init() {
    if (!Scene::init())
        return false;
    addChild(SolidLayer::create(Color(24, 28, 48)), -10);
    addTexts();
    addNumbers();
    addClipping();
    addBars();
    addParticles();
    addButton();
    return true;
}

void MediaShowcaseScene::onEnter() {
    Scene::onEnter();
    // taps_ is read when the provider is called, not when it is registered, so each dump has the
    // current count.
    StateProviders::instance().add("showcase", [this] { return nlohmann::json{{"taps", taps_}}; });
}

void MediaShowcaseScene::onExit() {
    StateProviders::instance().remove("showcase");
    Scene::onExit();
}

void MediaShowcaseScene::addTexts() {
    if (Label* title = Label::create("引擎展示：文字、数字、遮罩、进度与粒子", 40)) {
        title->setName("title");
        title->setPosition(640, 672);
        title->setColor(Color(255, 230, 150));
        title->enableOutline(Color(90, 40, 10), 3);
        // y grows upwards, so the offset drops the shadow to the right and below.
        title->enableShadow(Color(0, 0, 0, 170), {3, -3});
        addChild(title);
    }
    if (Label* paragraph = Label::create(
            "文字标签使用共享的字形图集，所以多个标签可以合批绘制。Labels wrap at spaces and between Chinese "
            "characters, and align left, centre or right.",
            22)) {
        paragraph->setName("paragraph");
        // The text is far longer than 380 points, so it must wrap, which shows breaks both at
        // spaces and between Chinese characters.
        paragraph->setLineWidth(380);
        paragraph->setAlignment(TextAlignment::Center);
        paragraph->setPosition(220, 540);
        addChild(paragraph);
    }
    // The emoji stands for a character the font lacks, to show what is drawn in its place.
    if (Label* missing = Label::create("缺字：\U0001F600 → 替代", 22)) {
        missing->setName("missing_glyph");
        missing->setPosition(220, 430);
        missing->setColor(Color(170, 180, 200));
        addChild(missing);
    }
}

void MediaShowcaseScene::addNumbers() {
    // One font serves all three labels. Colour and scale set them apart, and the texts cover
    // signs, digits and letters.
    const char* font = "font/hit.fnt";
    if (BitmapFontLabel* damage = BitmapFontLabel::create("-123", font)) {
        damage->setName("damage");
        damage->setPosition(560, 540);
        damage->setColor(Color(255, 80, 60));
        addChild(damage);
    }
    if (BitmapFontLabel* heal = BitmapFontLabel::create("+45", font)) {
        heal->setName("heal");
        heal->setPosition(720, 540);
        heal->setColor(Color(110, 240, 120));
        heal->setScale(0.8f);
        addChild(heal);
    }
    if (BitmapFontLabel* coin = BitmapFontLabel::create("coin10", font)) {
        coin->setName("coin");
        coin->setPosition(640, 460);
        coin->setColor(Color(230, 220, 120));
        addChild(coin);
    }
    if (Label* c = caption("位图字体 bitmap font", {640, 410}))
        addChild(c);
}

void MediaShowcaseScene::addClipping() {
    Texture* picture = landscape();
    Texture* shape = star();
    // Without either picture the whole group is left out, its caption included.
    if (!picture || !shape)
        return;
    // A star cut out of the picture (alpha threshold: the star's transparent corners do not clip).
    Sprite* stencil = Sprite::createWithTexture(shape);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setName("clip_star");
    clip->setAlphaThreshold(0.5f);
    clip->setPosition(940, 520);
    clip->addChild(Sprite::createWithTexture(picture));
    // Only the stencil turns, once in 8 seconds. The picture is a child of the clipping node, not
    // of the stencil, so it stays still behind the moving star.
    stencil->runAction(RepeatForever::create(Rotate::createBy(8.0f, 360.0f)));
    addChild(clip);

    // The same picture with the star cut away, inside a rounded window: inverted and nested.
    SolidLayer* window = SolidLayer::create(Color::white(), Size(200, 140));
    // A solid layer is placed by its lower left corner; minus half of 200 by 140 centres the
    // window on the outer node.
    window->setPosition(-100, -70);
    ClippingNode* outer = ClippingNode::create(window);
    outer->setName("clip_window");
    outer->setPosition(1150, 520);
    Sprite* hole = Sprite::createWithTexture(shape);
    // At 0.6 the 200-pixel star is 120 across, so the hole fits within the window's height of 140.
    hole->setScale(0.6f);
    ClippingNode* inverted = ClippingNode::create(hole);
    inverted->setName("clip_inverted");
    inverted->setInverted(true);
    inverted->setAlphaThreshold(0.5f);
    inverted->addChild(Sprite::createWithTexture(picture));
    // Nesting combines the two clips: the picture shows only where it is inside the window and
    // outside the star.
    outer->addChild(inverted);
    addChild(outer);
    if (Label* c = caption("遮罩 clipping", {1040, 400}))
        addChild(c);
}

void MediaShowcaseScene::addBars() {
    struct BarSpec {
        const char* name;
        // The end the bar grows from: x 0 is the left, 1 the right, and 0.5 grows from the middle
        // to both sides.
        Point midpoint;
        // The share of each axis that follows the percentage; {1, 0} changes the width and keeps
        // the full height.
        Point rate;
        Point at;
        float rotation;
        Texture* picture;
    };
    Texture* green = barPicture("media/bar_green.png", 0.3f, 0.9f, 0.35f);
    Texture* red = barPicture("media/bar_red.png", 0.95f, 0.3f, 0.25f);
    Texture* blue = barPicture("media/bar_blue.png", 0.3f, 0.6f, 1.0f);
    // One missing picture leaves out everything below, the upright bar and the dial included.
    if (!green || !red || !blue)
        return;
    const BarSpec bars[] = {
        {"bar_ltr", {0, 0}, {1, 0}, {200, 300}, 0, green},
        {"bar_rtl", {1, 0}, {1, 0}, {200, 250}, 0, red},
        {"bar_middle", {0.5f, 0}, {1, 0}, {200, 200}, 0, blue},
    };
    float phase = 0.0f;
    for (const BarSpec& item : bars) {
        SolidLayer* back = SolidLayer::create(Color(10, 12, 20), Size(248, 32));
        // The backing is 248 by 32 against a picture of 240 by 24, which leaves a border of 4 on
        // each side. Subtracting half its size centres it on the bar.
        back->setPosition(item.at.x - 124, item.at.y - 16);
        addChild(back);
        ProgressNode* bar =
            ProgressNode::create(Sprite::createWithTexture(item.picture), ProgressNode::Type::Bar);
        bar->setName(item.name);
        bar->setMidpoint(item.midpoint);
        bar->setBarChangeRate(item.rate);
        bar->setPosition(item.at);
        // The bars begin at 35, 60 and 85; the action then takes over from 0.
        bar->setPercentage(35.0f + phase);
        // Each half ends where the next begins, so the loop fills and empties without a jump.
        bar->runAction(RepeatForever::create(Sequence::create(
            {Progress::createFromTo(2.0f, 0.0f, 100.0f), Progress::createFromTo(2.0f, 100.0f, 0.0f)})));
        addChild(bar);
        phase += 25.0f;
    }
    // Vertical, bottom to top: the bar picture turned upright.
    ProgressNode* up = ProgressNode::create(Sprite::createWithTexture(blue), ProgressNode::Type::Bar);
    up->setName("bar_up");
    // A turn of -90 degrees brings the picture's left end to the bottom, so the left-to-right
    // settings below fill it upwards.
    up->setRotation(-90);
    up->setMidpoint({0, 0});
    up->setBarChangeRate({1, 0});
    up->setPercentage(70);
    up->setPosition(420, 250);
    addChild(up);

    if (Texture* dial = disc()) {
        SolidLayer* back = SolidLayer::create(Color(10, 12, 20), Size(124, 124));
        // Half of 124 is 62, which puts the centre at (540, 250), the dial's own position.
        back->setPosition(478, 188);
        addChild(back);
        ProgressNode* radial =
            ProgressNode::create(Sprite::createWithTexture(dial), ProgressNode::Type::Radial);
        radial->setName("dial");
        radial->setPosition(540, 250);
        radial->setPercentage(62.5f);
        // Unlike the bars, the dial drops from full to empty at the end of each 3-second round.
        radial->runAction(RepeatForever::create(Progress::createFromTo(3.0f, 0.0f, 100.0f)));
        addChild(radial);
    }
    if (Label* c = caption("进度条与转盘 bars and dial", {200, 150}))
        addChild(c);
}

void MediaShowcaseScene::addParticles() {
    // The position is set before the loop because each step passes it to the emitter. The 120
    // steps of 1/60 second add up to 2 seconds.
    if (ParticleSystem* embers = ParticleSystem::create("imgs/kaipian_lizi_2.plist")) {
        embers->setName("embers");
        embers->setPosition(960, 120);
        addChild(embers, 5);
        // A head start so the first frame already shows the effect.
        for (int i = 0; i < 120; ++i)
            embers->emitter().update(1.0f / 60.0f, embers->position());
    }
    if (Label* c = caption("粒子 particles", {960, 40}))
        addChild(c);
}

void MediaShowcaseScene::addButton() {
    SolidLayer* button = SolidLayer::create(Color(70, 120, 220), Size(180, 64));
    button->setName("tap_me");
    // Subtracting half the width of 180 centres the button on x 820, in line with the counter
    // below it.
    button->setPosition(820 - 90, 300);
    if (Label* text = Label::create("点我 Tap me", 26)) {
        // Half of the button's 180 by 64, in its own space, so the text sits in the middle.
        text->setPosition(90, 32);
        text->setCascadeColor(false);  // white text, not tinted by the blue button
        button->addChild(text);
    }
    addChild(button);
    tapCount_ = Label::create("点击次数：0", 24);
    if (tapCount_) {
        tapCount_->setName("tap_count");
        tapCount_->setPosition(820, 270);
        addChild(tapCount_);
    }
    TouchListener* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    // Accepts only touches that start on the button. The point is converted to the button's space
    // first, so the test holds wherever the button stands.
    listener->onBegan = [button](const Touch& touch) {
        Point local = button->convertToNodeSpace(touch.location());
        Size s = button->contentSize();
        return local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height;
    };
    // The position is tested again on release, so sliding off the button before lifting does not
    // count as a tap.
    listener->onEnded = [this, button](const Touch& touch) {
        Point local = button->convertToNodeSpace(touch.location());
        Size s = button->contentSize();
        if (local.x < 0 || local.y < 0 || local.x > s.width || local.y > s.height)
            return;
        ++taps_;
        // taps_ counts even when the counter label could not be made.
        if (tapCount_)
            tapCount_->setText("点击次数：" + std::to_string(taps_));
    };
    EventDispatcher::instance().addListener(listener, button);
}

}  // namespace showcase
