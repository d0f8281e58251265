// The battle layer's camera band, the map limits and the screen shake.
#include "BattleWorld.h"

namespace {

class BattleCameraTest : public BattleWorld {
  protected:
    void SetUp() override {
        BattleWorld::SetUp();
        startBattle(0, {0});
        levelWidth_ = layer()->getLevelWidth();
        ASSERT_GT(levelWidth_, 1280.0f);
    }
    // The main hero at map x `x`, moving by `vx` points per update, and one camera step.
    static void follow(float x, float vx) {
        hero(0)->setPositionX(x);
        hero(0)->setVelocity({vx, 0.0f});
        layer()->scroolViewScree();
    }
    float levelWidth_ = 0.0f;
};

TEST_F(BattleCameraTest, TheMapFollowsTheHeroOutsideTheBandAndStaysInsideTheViewWidth) {
    struct Case {
        float mapX;
        float heroX;
        float vx;
        float expectedMapX;
    };
    // Open to 2000: the view may show up to 2000 + 420, so the map goes as far left as 1280 - 2420.
    layer()->setMapMoveWidth(2000.0f);
    const Case cases[] = {
        {0.0f, 500.0f, 5.0f, 0.0f},           // inside the band
        {0.0f, 551.0f, 5.0f, -5.0f},          // past its right edge, walking right: his own step
        {0.0f, 551.0f, -5.0f, -0.1f},         // past it but walking back: a tenth of the 1 past the band
        {0.0f, 600.0f, 0.0f, -5.0f},          // pushed past it, not walking: a tenth of 50
        {-300.0f, 740.0f, -5.0f, -295.0f},    // screen x 440, walking left
        {0.0f, 449.0f, -5.0f, 0.0f},          // would show left of map x 0
        {-1140.0f, 1800.0f, 5.0f, -1140.0f},  // the view's right end is on the screen's edge
        {-1130.0f, 1800.0f, 5.0f, -1140.0f},  // a step past the view's end goes as far as the end
        {0.0f, 1280.0f, 5.0f, -420.0f},       // far past the band, under the buttons: at once to screen x 860
        {-600.0f, 700.0f, -5.0f, -550.0f},    // screen x 100, under the pad: at once to 150
        {-600.0f, 1100.0f, 5.0f, -600.0f},    // screen x 500, inside the band
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroX);
        map()->setPosition(c.mapX, 0.0f);
        follow(c.heroX, c.vx);
        EXPECT_FLOAT_EQ(map()->position().x, c.expectedMapX);
    }
}

TEST_F(BattleCameraTest, AtTheStartTheViewReachesPastTheOpenWidthAndTheHeroStopsAtIt) {
    EXPECT_FLOAT_EQ(layer()->getMapMoveWidth(), 1280.0f);
    follow(600.0f, 5.0f);
    EXPECT_FLOAT_EQ(map()->position().x, -5.0f);
    // At the open end the hero stands at screen x 860, left of the attack and skill buttons.
    map()->setPosition(-420.0f, 0.0f);
    follow(1280.0f, 5.0f);
    EXPECT_FLOAT_EQ(map()->position().x, -420.0f);
    hero(0)->setPositionX(1400.0f);
    frame();
    EXPECT_FLOAT_EQ(hero(0)->position().x, 1280.0f);
    // At the map's left end the whole hero stays on the screen.
    for (const float x : {-20.0f, 30.0f}) {
        hero(0)->setPositionX(x);
        frame();
        EXPECT_FLOAT_EQ(hero(0)->position().x, 60.0f) << x;
    }
}

TEST_F(BattleCameraTest, AnOpenWidthPastTheLevelsEndStillStopsCameraAndHeroAtTheLevelsEnd) {
    layer()->setMapMoveWidth(levelWidth_ + 700.0f);
    hero(0)->setPositionX(levelWidth_ + 300.0f);
    frame();
    EXPECT_FLOAT_EQ(hero(0)->position().x, levelWidth_);
    const float leftmost = 1280.0f - 420.0f - levelWidth_;
    map()->setPosition(leftmost, 0.0f);
    follow(levelWidth_ - 100.0f, 5.0f);
    EXPECT_FLOAT_EQ(map()->position().x, leftmost);

    // Centring glides in 0.2 s and stops at either end of the view.
    layer()->setViewScreeCenter({levelWidth_ - 10.0f, 0.0f});
    runUntil([] { return false; }, 0.3f);
    EXPECT_FLOAT_EQ(map()->position().x, leftmost);
    hero(0)->setPositionX(100.0f);
    layer()->setViewScreeCenter({100.0f, 0.0f});
    runUntil([] { return false; }, 0.3f);
    EXPECT_FLOAT_EQ(map()->position().x, 0.0f);
}

TEST_F(BattleCameraTest, PushesAndSkillsNeverCarryTheMainHeroOutOfSight) {
    // Attacks held and every skill pressed again and again, never a move button: the combos' pushes and
    // the skills carry the hero right across the opened map, and the camera must keep him in view.
    layer()->setMapMoveWidth(levelWidth_);
    releaseEveryWave();
    hero(0)->setPositionX(500.0f);  // inside the band, the map at 0
    GameBLL* battle = GameBLL::instance();
    battle->pressButton(AttackButtonMoveRight);  // facing right
    frame();
    battle->cancelButton(AttackButtonMoveRight);
    float minScreenX = 1280.0f;
    float maxScreenX = 0.0f;
    const float start = hero(0)->position().x;
    for (int round = 0; round < 40; ++round) {
        const int button = round % 5 == 0 ? AttackButtonAttack : AttackButtonSkill1 + round % 5 - 1;
        battle->pressButton(button);
        for (int i = 0; i < (button == AttackButtonAttack ? 40 : 4) + 6; ++i) {
            if (i == 4 && button != AttackButtonAttack)
                battle->cancelButton(button);
            frame();
            const float screenX = hero(0)->position().x + map()->position().x;
            minScreenX = std::min(minScreenX, screenX);
            maxScreenX = std::max(maxScreenX, screenX);
        }
        battle->cancelButton(button);
    }
    EXPECT_GT(hero(0)->position().x, start + 350.0f) << "the pushes carried him on (else this shows nothing)";
    EXPECT_GE(minScreenX, 0.0f);
    EXPECT_LE(maxScreenX, 1280.0f - 420.0f);
    EXPECT_LE(hero(0)->position().x + map()->position().x, 600.0f) << "caught up near the band";
}

TEST_F(BattleCameraTest, ShakesDoNotStackAndPutTheLayerBack) {
    GameBLL* battle = GameBLL::instance();
    const engine::Point home = layer()->position();
    battle->shake(2);
    battle->shake(3);
    EXPECT_EQ(layer()->runningActionCount(), 1u);
    battle->shake(4);
    EXPECT_EQ(battle->shakeRequests(4), 1);
    runUntil([] { return false; }, 0.2f);
    EXPECT_NE(layer()->position(), home);
    EXPECT_TRUE(runUntil([] { return layer()->runningActionCount() == 0; }, 0.5f));
    EXPECT_EQ(layer()->position(), home);
    battle->shake(1);
    EXPECT_EQ(layer()->runningActionCount(), 1u) << "a shake after the first has finished runs again";
}

TEST_F(BattleCameraTest, FloatingNumbersRemoveThemselves) {
    const std::size_t before = map()->children().size();
    layer()->subCurrHp({600.0f, 128.0f}, 20, 57, 0);
    layer()->addHpNumber({600.0f, 128.0f}, 12);
    layer()->addCoinTips({600.0f, 128.0f}, 70, 10, 10000000);
    EXPECT_EQ(map()->children().size(), before + 3);
    EXPECT_TRUE(runUntil([&] { return map()->children().size() == before; }, 2.0f));
}

}  // namespace
