// An enemy in a drawn test scene: it walks up to a hero and strikes, flashes gold when hit and bursts apart
// when it dies.
#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "ActorWorld.h"
#include "Classes/GameObject/AttackObject.h"
#include "engine/armature/Armature.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SolidLayer.h"

namespace {

using engine::Image;

// Measures the real picture: each step is drawn by the renderer, read back and reduced to a few
// numbers, which are compared with those of the enemy standing idle. The limits are relative to
// that idle picture, so they do not depend on the exact art.
class EnemySceneTest : public ActorWorld {
  protected:
    Image draw() { return testsupport::drawAndRead(renderer_, *scene_); }
    // Pixels that differ from the grey background within x0..x1 (all heights), their mean gold (red and
    // green above blue) and their horizontal extent.
    struct Look {
        int drawn = 0;
        double gold = 0.0;
        // Start values beyond any picture, so the first pixel found replaces both. If nothing is
        // drawn, left stays greater than right.
        int left = 100000, right = -1;
    };
    static Look look(const Image& frame, int x0, int x1) {
        Look l;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t c = frame.pixel(x, y);
                // Red sits in the top byte, followed by green and blue; the lowest byte is not
                // looked at.
                const int r = static_cast<int>(c >> 24), g = static_cast<int>((c >> 16) & 255),
                          b = static_cast<int>((c >> 8) & 255);
                // Exactly the colour of the SolidLayer that the test puts behind the actors. The
                // two have to be changed together, or the whole background counts as drawn.
                if (r == 60 && g == 60 && b == 60)
                    continue;
                ++l.drawn;
                // A grey pixel adds 0, while (200, 160, 40) adds 180 - 40 = 140. Dividing by the
                // pixel count below makes pictures with different numbers of drawn pixels
                // comparable.
                l.gold += (r + g) / 2.0 - b;
                l.left = std::min(l.left, x);
                l.right = std::max(l.right, x);
            }
        }
        if (l.drawn > 0)
            l.gold /= l.drawn;
        return l;
    }
    static void save(const Image& frame, const std::string& name) {
        const std::string dir = std::string(QUARRION_BINARY_DIR) + "/screenshots/";
        std::filesystem::create_directories(dir);
        frame.savePng(dir + name);
    }
    engine::Renderer renderer_;
};

TEST_F(EnemySceneTest, EnemyStrikesFlashesGoldAndBurstsApartOnScreen) {
    scene_->addChild(engine::SolidLayer::create({60, 60, 60}), -100);
    HeroBase* hero = makeHero(0, {900.0f, 200.0f});
    GameBLL* battle = GameBLL::instance();
    battle->addHero(hero);
    hero->idleAnimate();
    const int full = hero->getHeroModel()->health;
    EnemyBase* enemy = makeEnemy(0, 1, {400.0f, 200.0f});
    // The enemy is updated inside the condition, so its behaviour tree gets one tick for each
    // check and leads it to the hero.
    ASSERT_TRUE(runUntil(
        [&] {
            enemy->update(kFrame);
            return hero->getHeroModel()->health < full;
        },
        20.0f))
        << "the enemy walks up and strikes";
    save(draw(), "enemy_strikes.png");

    // Out of the hero's way, standing.
    ASSERT_TRUE(runUntil([&] { return enemy->getBodyState() == GameEnum::None; }, 3.0f));
    // The hero's pixels would otherwise count as the enemy's. The enemy then moves to 640, the
    // middle of the measured strip from 440 to 840.
    hero->removeFromParent();
    enemy->setPosition(640.0f, 200.0f);
    enemy->idleAnimate();
    frame();
    const Look before = look(draw(), 440, 840);
    EXPECT_GT(before.drawn, 1500) << "the enemy shows";

    AttackObject* blow = AttackObject::create();
    blow->setAttack(1);
    enemy->beAttack(blow);
    // A frame of no length lets the tint begin without using up any of its 0.1 s.
    frame(0.0f);
    const Image hit = draw();
    save(hit, "enemy_gold.png");
    EXPECT_GT(look(hit, 440, 840).gold, before.gold + 30.0) << "tinted gold";
    // The condition is never true, so this just lets 0.15 s go by, longer than the tint lasts.
    runUntil([] { return false; }, 0.15f);
    EXPECT_LT(look(draw(), 440, 840).gold, before.gold + 10.0) << "restored after 0.1 s";

    enemy->getEnemyModel()->health = 1;
    AttackObject* last = AttackObject::create();
    last->setAttack(50);
    enemy->beAttack(last);
    ASSERT_EQ(enemy->getBodyState(), GameEnum::Dead);
    runUntil([] { return false; }, 0.4f);
    const Image burst = draw();
    save(burst, "enemy_burst.png");
    // Measured over the full width, since the flying bones leave the strip used before.
    const Look apart = look(burst, 0, burst.width);
    EXPECT_GT(apart.right - apart.left, (before.right - before.left) + 150) << "the bones fly apart";
}

}  // namespace
