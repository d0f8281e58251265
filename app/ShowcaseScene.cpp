/*
 * Builds a moving test picture from solid layers, a ring of balls, a row of arrows and two larger
 * balls, using images computed in code. init() adds the backdrop and then calls the four builders
 * once; from there on, repeating actions and one-shot scheduled callbacks keep things moving, so
 * the scene has no update method. The ring builder puts the ball texture in the texture cache and
 * the shader builder looks it up there by name, so the ring has to come first.
 */
#include "app/ShowcaseScene.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/actions/Delay.h"
#include "engine/actions/Ease.h"
#include "engine/actions/Fade.h"
#include "engine/actions/Move.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Rotate.h"
#include "engine/actions/Scale.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Tint.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/render/Image.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace showcase {

using namespace engine;

namespace {

constexpr int kRingSize = 12;
constexpr float kRingRadius = 150.0f;  // points
const Point kRingCentre{640.0f, 380.0f};

std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// A soft white ball with a highlight, straight alpha, `size` pixels square.
Image makeOrb(int size) {
    Image image;
    image.width = image.height = size;
    image.rgba.resize(static_cast<std::size_t>(size) * size * 4);
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Measures from the pixel's centre in units of the radius, so the rim lies at distance
            // 1. With size 64, column 0 gives (0.5 - 32) / 32, about -0.98.
            float dx = (x + 0.5f - r) / r, dy = (y + 0.5f - r) / r;
            float d = std::sqrt(dx * dx + dy * dy);
            // (1 - d) * r is the depth inside the rim in pixels: one pixel in gives alpha 0.5, two
            // or more give 1, and the corners beyond the rim clamp to 0.
            float alpha = std::clamp((1.0f - d) * r * 0.5f, 0.0f, 1.0f);  // one-pixel soft edge
            float hx = dx + 0.35f, hy = dy + 0.35f;                       // highlight up-left
            // Brightness runs from 0.55 far from the highlight to 1.0 at its centre, where dx and
            // dy are both -0.35.
            float light = 0.55f + 0.45f * std::clamp(1.0f - std::sqrt(hx * hx + hy * hy), 0.0f, 1.0f);
            std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            // Equal channels leave the ball grey, so the colour each sprite sets decides its hue.
            p[0] = p[1] = p[2] = toByte(light);
            p[3] = toByte(alpha);
        }
    }
    return image;
}

// Four 48x48 frames side by side: arrows pointing right in four colours.
Image makeArrowSheet() {
    const int cell = 48;
    const Color colours[4] = {{240, 90, 60}, {250, 200, 60}, {80, 200, 120}, {90, 150, 250}};
    Image image;
    image.width = cell * 4;
    image.height = cell;
    // The zero fill makes every pixel transparent, so the loop writes only those that belong to an
    // arrow.
    image.rgba.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);
    for (int f = 0; f < 4; ++f) {
        for (int y = 0; y < cell; ++y) {
            for (int x = 0; x < cell; ++x) {
                float fx = x + 0.5f, fy = y + 0.5f;
                // Shaft and head overlap between 24 and 26, which leaves no gap at the joint. The
                // head's half-height is 16 at its base (20 * 0.8) and shrinks to 0 at the tip, 44.
                bool shaft = fx >= 6 && fx < 26 && std::fabs(fy - cell / 2.0f) < 7;
                bool head = fx >= 24 && fx < 44 && std::fabs(fy - cell / 2.0f) < (44 - fx) * 0.8f;
                if (!shaft && !head)
                    continue;
                // Rows are as long as the whole sheet, not one cell: frame 2's top left pixel is
                // pixel 96 of row 0.
                std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + f * cell + x) * 4];
                p[0] = colours[f].r;
                p[1] = colours[f].g;
                p[2] = colours[f].b;
                p[3] = 255;
            }
        }
    }
    return image;
}

// Gold tint that breathes with time: mixes the picture towards u_tint.rgb by u_tint.a.
const char* const kTintShader = R"(uniform vec4 u_tint;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord) * v_color;
    float pulse = 0.8 + 0.2 * sin(u_time * 3.0);
    gl_FragColor = vec4(mix(c.rgb, u_tint.rgb * c.a, u_tint.a * pulse), c.a);
}
)";

// A texture already cached under the name wins and `image` is then ignored, so changed pixels need
// a new name to show up while the old entry is cached.
Texture* cachedTexture(const std::string& name, const Image& image) {
    TextureCache& cache = TextureCache::instance();
    if (Texture* existing = cache.find(name))
        return existing;
    Texture* texture = Texture::create(image, name);
    cache.add(name, texture);
    return texture;
}

}  // namespace

ShowcaseScene* ShowcaseScene::create() {
    return engine::finishCreate(new (std::nothrow) ShowcaseScene(),
                                [](ShowcaseScene* scene) { return scene->init(); });
}

bool ShowcaseScene::init() {
    if (!Scene::init())
        return false;
    // The order -10 puts the backdrop beneath the panels, ring and arrows, which are added without
    // an order.
    addChild(SolidLayer::create(Color(18, 22, 44)), -10);
    addPanels();
    addRing();
    addSheetRow();
    addShaderSprites();
    return true;
}

void ShowcaseScene::addPanels() {
    // Three half-transparent squares overlapping on a panel.
    SolidLayer* panel = SolidLayer::create(Color(44, 50, 86), Size(300, 300));
    panel->setPosition(40, 380);
    addChild(panel);
    const Color colours[3] = {{230, 60, 60, 190}, {60, 220, 90, 190}, {70, 110, 240, 190}};
    for (int i = 0; i < 3; ++i) {
        SolidLayer* square = SolidLayer::create(colours[i], Size(150, 150));
        // Positions are relative to the panel: (30, 120), (90, 70) and (150, 20). Neighbours
        // overlap by 90 by 100 points, and the last square ends exactly at the panel's right edge,
        // 300.
        square->setPosition(30.0f + i * 60.0f, 120.0f - i * 50.0f);
        panel->addChild(square);
        if (i == 1) {  // the green one fades out and in
            // The last fade returns to 190, the alpha the square was created with, so the 2.6
            // second cycle repeats without a jump.
            square->runAction(RepeatForever::create(
                Sequence::create({Delay::create(1.0f), Fade::create(0.8f, 40), Fade::create(0.8f, 190)})));
        }
        if (i == 2) {  // the blue one changes colour
            // Ends on the square's own starting blue for the same seamless repeat.
            square->runAction(RepeatForever::create(Sequence::create(
                {Tint::createTo(1.2f, Color(240, 120, 240)), Tint::createTo(1.2f, Color(70, 110, 240))})));
        }
    }
    // A strip of opacity steps.
    for (int i = 0; i < 8; ++i) {
        // Alpha climbs from 31 at i = 0 to 255 at i = 7, so the last step is opaque and the cast
        // never overflows; a ninth step would.
        SolidLayer* step =
            SolidLayer::create(Color(255, 255, 255, static_cast<unsigned char>(32 * i + 31)), Size(36, 36));
        step->setPosition(40.0f + i * 38.0f, 320.0f);
        addChild(step);
    }
}

void ShowcaseScene::addRing() {
    Texture* orb = cachedTexture("showcase/orb.png", makeOrb(64));
    if (!orb)
        return;
    // The ring turns as a whole; each ball pulses, a little later than the one before.
    Node* ring = Node::create();
    ring->setPosition(kRingCentre);
    // Turning the parent carries the balls round with it, one turn in 12 seconds, while each ball
    // remains free to run its own scaling.
    ring->runAction(RepeatForever::create(Rotate::createBy(12.0f, 360.0f)));
    addChild(ring);
    for (int i = 0; i < kRingSize; ++i) {
        Sprite* sprite = Sprite::createWithTexture(orb);
        // Spreads the balls evenly round the circle: i = 3 gives a quarter turn and the offset (0,
        // 150).
        float angle = 2.0f * kPi * static_cast<float>(i) / kRingSize;
        sprite->setPosition(Point(std::cos(angle), std::sin(angle)) * kRingRadius);
        sprite->setScale(0.7f);
        // Each start is 0.12 seconds after the previous one, so the last ball begins at 1.32
        // seconds. One pulse takes 1.4 seconds, which spreads the twelve balls over nearly a full
        // cycle and makes the pulse travel round the ring.
        sprite->scheduleOnce(
            "pulse",
            [sprite](float) {
                sprite->runAction(RepeatForever::create(Sequence::create(
                    {Ease::create(Scale::createTo(0.7f, 1.15f), EaseCurve::Sine, EaseMode::InOut),
                     Ease::create(Scale::createTo(0.7f, 0.7f), EaseCurve::Sine, EaseMode::InOut)})));
            },
            0.12f * static_cast<float>(i));
        float hue = static_cast<float>(i) / kRingSize;
        // A cheap rainbow: three phase-shifted cosines.
        auto channel = [&](float phase) {
            return static_cast<unsigned char>(127.5f + 127.5f * std::cos(2.0f * kPi * (hue + phase)));
        };
        // The phases are a third of a cycle apart, so the channels peak in turn. Ball 0 gets 255
        // for red and 63 for green and blue; ball 4 has its peak in green.
        sprite->setColor(Color(channel(0.0f), channel(1.0f / 3.0f), channel(2.0f / 3.0f)));
        ring->addChild(sprite);
    }
}

void ShowcaseScene::addSheetRow() {
    Texture* sheet = cachedTexture("showcase/arrows.png", makeArrowSheet());
    if (!sheet)
        return;
    SpriteFrameCache& frames = SpriteFrameCache::instance();
    for (int f = 0; f < 4; ++f) {
        // Registers each 48 pixel cell under its own name, frame 2 starting at x = 96; the loop
        // below finds the frames again through these names.
        frames.add("showcase_arrow_" + std::to_string(f),
                   SpriteFrame::create(sheet, Rect(f * 48.0f, 0, 48, 48), {}, Size(48, 48)));
    }
    for (int i = 0; i < 8; ++i) {
        Sprite* arrow = Sprite::createWithFrameName("showcase_arrow_" + std::to_string(i % 4));
        if (!arrow)
            continue;
        arrow->setFlippedX(i >= 4);  // the second half points left
        arrow->setScale(1.25f);
        arrow->setPosition(360.0f + i * 80.0f, 100.0f);
        // The two moves are relative and cancel out, so an arrow bobs between its start and 40
        // points above without drifting. The 0.1 second steps turn the row into a wave.
        arrow->scheduleOnce(
            "bob",
            [arrow](float) {
                arrow->runAction(RepeatForever::create(Sequence::create(
                    {Ease::create(Move::createBy(0.5f, {0, 40}), EaseCurve::Sine, EaseMode::InOut),
                     Ease::create(Move::createBy(0.5f, {0, -40}), EaseCurve::Sine, EaseMode::InOut)})));
            },
            0.1f * static_cast<float>(i));
        addChild(arrow);
    }
}

void ShowcaseScene::addShaderSprites() {
    // Only looks the texture up: if the ring builder could not supply it, both balls are left out
    // and the scene still opens.
    Texture* orb = TextureCache::instance().find("showcase/orb.png");
    if (!orb)
        return;
    GLProgram* tint = ProgramCache::instance().fromFragmentSource("showcase/tint.fsh", kTintShader);
    // Plain and tinted side by side, so the shader's effect is obvious.
    Sprite* plain = Sprite::createWithTexture(orb);
    plain->setScale(2.0f);
    plain->setColor(Color(120, 160, 255));
    plain->setPosition(1000, 420);
    addChild(plain);
    Sprite* tinted = Sprite::createWithTexture(orb);
    tinted->setScale(2.0f);
    tinted->setColor(Color(120, 160, 255));
    tinted->setPosition(1160, 420);
    if (tint) {
        tinted->setProgram(tint);
        // The shader's pulse swings between 0.6 and 1.0, so with an amount of 0.85 the gold share
        // of the mix moves between 0.51 and 0.85.
        tinted->setUniform("u_tint", 1.0f, 0.8f, 0.2f, 0.85f);
    } else {
        ENGINE_LOG_WARN("showcase", "tint shader unavailable; the right ball is untinted");
    }
    tinted->runAction(RepeatForever::create(Rotate::createBy(9.0f, 360.0f)));
    addChild(tinted);
}

}  // namespace showcase
