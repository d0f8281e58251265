// A hero built by record index in a drawn test scene: it shows, animates, takes an enemy's hit volume
// through the battle controller, loses hit points by the formula, flashes red and dies on screen.
#include <cstdint>
#include <filesystem>

#include "ActorWorld.h"
#include "Classes/GameObject/AttackObject.h"
#include "engine/armature/Armature.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShowAllViewport.h"
#include "engine/scene/SolidLayer.h"

namespace {

using engine::Image;
using engine::Point;

class HeroSceneTest : public ActorWorld {
  protected:
    Image draw() { return testsupport::drawAndRead(renderer_, *scene_); }
    // Over the hero's 62 x 160 body box at (640, 200) on screen: pixels that differ from the grey
    // background, and how much redder than green and blue they are on average.
    struct Look {
        int drawn = 0;
        double redness = 0.0;
    };
    static Look look(const Image& frame) {
        Look l;
        for (int y = 200; y < 360; ++y) {
            for (int x = 609; x < 671; ++x) {
                const std::uint32_t c = frame.pixel(x, frame.height - 1 - y);
                const int r = static_cast<int>(c >> 24), g = static_cast<int>((c >> 16) & 255),
                          b = static_cast<int>((c >> 8) & 255);
                if (r == 60 && g == 60 && b == 60)
                    continue;
                ++l.drawn;
                l.redness += r - (g + b) / 2.0;
            }
        }
        if (l.drawn > 0)
            l.redness /= l.drawn;
        return l;
    }
    static void save(const Image& frame, const std::string& name) {
        const std::string dir = std::string(QUARRION_BINARY_DIR) + "/screenshots/";
        std::filesystem::create_directories(dir);
        frame.savePng(dir + name);
    }
    engine::Renderer renderer_;
};

TEST_F(HeroSceneTest, HeroShowsTakesABlowFlashesRedAndDiesOnScreen) {
    scene_->addChild(engine::SolidLayer::create({60, 60, 60}), -100);
    HeroBase* hero = makeHero(0, {640.0f, 200.0f});
    GameBLL* battle = GameBLL::instance();
    battle->addHero(hero);
    hero->idleAnimate();
    frame();
    const Image idle = draw();
    const Look before = look(idle);
    EXPECT_GT(before.drawn, 1500) << "the hero shows";
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_NE(idle.rgba, draw().rgba) << "the idle movement animates";

    // An enemy's blow whose range covers the hero's x, resolved by the controller.
    EnemyBase* enemy = makeEnemy(0, 1, {760.0f, 200.0f});
    enemy->getEnemyModel()->attack = 100;
    hero->getHeroModel()->defence = 20;
    const int full = hero->getHeroModel()->health;
    engine::Retained<AttackObject> blow(AttackObject::create());  // used again after frames
    blow->setAttackObject(enemy);
    blow->setAttRange({600.0f, 200.0f, 100.0f, 160.0f});
    battle->attackForEnemy(blow.get());
    const int damage = full - hero->getHeroModel()->health;
    EXPECT_GE(damage, 47);
    EXPECT_LE(damage, 57);
    EXPECT_EQ(hero->getBodyState(), GameEnum::Hurt);
    frame(0.0f);
    const Image hit = draw();
    save(hit, "hero_scene_hit.png");
    const Look red = look(hit);
    EXPECT_GT(red.redness, before.redness + 40.0) << "tinted red";
    runUntil([] { return false; }, 0.15f);
    EXPECT_LT(look(draw()).redness, before.redness + 20.0) << "restored after 0.1 s";

    // A blow that leaves 0 hit points: the death movement plays to its end and the hero lies down.
    ASSERT_TRUE(runUntil([&] { return hero->getBodyState() == GameEnum::None; }, 2.0f));
    hero->getHeroModel()->health = 1;
    battle->attackForEnemy(blow.get());
    EXPECT_EQ(hero->getBodyState(), GameEnum::Dead);
    ASSERT_TRUE(runUntil([&] { return hero->getAnimateState("die") == GameEnum::Finished; }, 5.0f));
    runUntil([] { return false; }, 0.2f);
    const Image dead = draw();
    save(dead, "hero_scene_dead.png");
    const engine::Rect body = hero->getArmature()->boundingBox();
    EXPECT_GT(body.size.width, body.size.height) << "lying down";
    EXPECT_EQ(hero->getBodyState(), GameEnum::Dead);
}

}  // namespace
