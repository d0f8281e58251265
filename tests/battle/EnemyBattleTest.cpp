// Enemies in a running battle: driven by the battle's frame, they close in on the hero and strike; killed
// by blows, they burst apart, leave the field and the level is won.
#include <filesystem>

#include "BattleWorld.h"
#include "Classes/GameObject/AttackObject.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace {

class EnemyBattleTest : public BattleWorld {};

TEST_F(EnemyBattleTest, EnemiesCloseInStrikeAndWhenKilledLeaveTheLevelWon) {
    // The player's hero alone: it does nothing without buttons.
    GameBLL* battle = startBattle(0, {0});
    releaseEveryWave();  // the enemies added here are the level's last
    HeroBase* main = hero(0);
    const float startX = main->position().x;
    const int full = main->getHeroModel()->health;
    const engine::Retained<EnemyBase> enemies[] = {addEnemy(startX + 350.0f), addEnemy(startX + 500.0f),
                                                   addEnemy(startX + 650.0f)};
    const float firstX = enemies[0]->position().x;

    ASSERT_TRUE(runUntil([&] { return main->getHeroModel()->health < full; }, 20.0f))
        << "the enemies reach the hero and strike";
    EXPECT_LT(enemies[0]->position().x, firstX) << "closing in";
    engine::Renderer renderer;
    const std::string dir = std::string(QUARRION_BINARY_DIR) + "/screenshots/";
    std::filesystem::create_directories(dir);
    testsupport::drawAndRead(renderer, *engine::SceneRunner::instance().runningScene())
        .savePng(dir + "enemy_battle.png");

    for (const auto& enemy : enemies) {
        enemy->getEnemyModel()->health = 1;
        AttackObject* blow = AttackObject::create();
        blow->setAttackObject(main);
        blow->setAttack(100);
        enemy->beAttack(blow);
        EXPECT_EQ(enemy->getBodyState(), GameEnum::Dead);
    }
    EXPECT_TRUE(runUntil([battle] { return battle->getEnemies().empty(); }, 5.0f))
        << "each leaves when its death movement ends";
    EXPECT_TRUE(runUntil([battle] { return battle->isVictoryPaid(); }, 5.0f));
}

}  // namespace
