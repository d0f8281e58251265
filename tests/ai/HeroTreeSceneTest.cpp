// Two heroes driven by their trees in a drawn scene: the player's hero walks by the move button and casts a
// skill, the companion runs after it. The pictures are kept under the build's screenshots/ for a look.
#include <filesystem>

#include "Classes/AI/HeroAI.h"
#include "actors/ActorWorld.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SolidLayer.h"

namespace {

class HeroTreeSceneTest : public ActorWorld {
  protected:
    engine::Image draw() { return testsupport::drawAndRead(renderer_, *scene_); }
    static void save(const engine::Image& frame, const std::string& name) {
        const std::string dir = std::string(QUARRION_BINARY_DIR) + "/screenshots/";
        std::filesystem::create_directories(dir);
        frame.savePng(dir + name);
    }
    static void play(std::initializer_list<HeroBase*> heroes, int frames) {
        for (int i = 0; i < frames; ++i) {
            for (HeroBase* hero : heroes)
                hero->update(kFrame);
            frame();
        }
    }
    engine::Renderer renderer_;
};

TEST_F(HeroTreeSceneTest, LeaderWalksAndCastsWhileTheCompanionFollows) {
    scene_->addChild(engine::SolidLayer::create({60, 60, 60}), -100);
    HeroBase* leader = makeHero(0, {300.0f, 200.0f});
    HeroBase* companion = makeHero(2, {200.0f, 200.0f});
    GameBLL* battle = GameBLL::instance();
    battle->setMainHero(leader);
    leader->setMainHero(true);

    battle->pressButton(7);
    play({leader, companion}, 90);
    battle->cancelButton(7);
    EXPECT_GT(leader->position().x, 700.0f) << "walked right";
    EXPECT_EQ(companion->getBodyState(), GameEnum::Run) << "the companion runs after it";
    EXPECT_GT(companion->position().x, 260.0f);
    save(draw(), "hero_tree_walk.png");

    play({leader, companion}, 2);
    battle->pressButton(2);
    play({leader, companion}, 20);
    EXPECT_EQ(leader->getBodyState(), GameEnum::Skill);
    const engine::Image casting = draw();
    save(casting, "hero_tree_skill.png");
    play({leader, companion}, 10);
    EXPECT_NE(casting.rgba, draw().rgba) << "the skill animates";
}

}  // namespace
