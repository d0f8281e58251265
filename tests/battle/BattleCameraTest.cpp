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

TEST_F(BattleCameraTest, TheMapMovesAgainstTheHeroOnlyOutsideTheBandAndInsideTheOpenWidth) {
    struct Case {
        float mapX;
        float heroX;
        float vx;
        float expectedMapX;
    };
    layer()->setMapMoveWidth(2000.0f);
    const Case cases[] = {
        {0.0f, 500.0f, 5.0f, 0.0f},         // inside the band
        {0.0f, 551.0f, 5.0f, -5.0f},        // past its right edge, walking right
        {0.0f, 551.0f, -5.0f, 0.0f},        // past it but walking back
        {-300.0f, 740.0f, -5.0f, -295.0f},  // screen x 440, walking left
        {0.0f, 449.0f, -5.0f, 0.0f},        // would show left of map x 0
        {-720.0f, 1400.0f, 5.0f, -720.0f},  // the open right end is on the screen's edge
        {0.0f, 1280.0f, 5.0f, -73.0f},      // far past the band (the map just opened): a tenth of 730
        {-700.0f, 1800.0f, 5.0f, -720.0f},  // a step past the open end goes as far as the end
        {-600.0f, 700.0f, -5.0f, -565.0f},  // screen x 100, walking left: a tenth of 350
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroX);
        map()->setPosition(c.mapX, 0.0f);
        follow(c.heroX, c.vx);
        EXPECT_FLOAT_EQ(map()->position().x, c.expectedMapX);
    }
}

TEST_F(BattleCameraTest, AtTheStartTheMapCannotScrollAndTheHeroStopsAtTheOpenWidth) {
    EXPECT_FLOAT_EQ(layer()->getMapMoveWidth(), 1280.0f);
    follow(600.0f, 5.0f);
    EXPECT_FLOAT_EQ(map()->position().x, 0.0f);
    hero(0)->setPositionX(1400.0f);
    frame();
    EXPECT_FLOAT_EQ(hero(0)->position().x, 1280.0f);
    hero(0)->setPositionX(-20.0f);
    frame();
    EXPECT_FLOAT_EQ(hero(0)->position().x, 0.0f);
}

TEST_F(BattleCameraTest, AnOpenWidthPastTheLevelsEndStillStopsCameraAndHeroAtTheLevelsEnd) {
    layer()->setMapMoveWidth(levelWidth_ + 700.0f);
    hero(0)->setPositionX(levelWidth_ + 300.0f);
    frame();
    EXPECT_FLOAT_EQ(hero(0)->position().x, levelWidth_);
    map()->setPosition(1280.0f - levelWidth_, 0.0f);
    follow(levelWidth_ - 100.0f, 5.0f);
    EXPECT_FLOAT_EQ(map()->position().x, 1280.0f - levelWidth_);

    // Centring glides in 0.2 s and stops at either end of the map.
    layer()->setViewScreeCenter({levelWidth_ - 10.0f, 0.0f});
    runUntil([] { return false; }, 0.3f);
    EXPECT_FLOAT_EQ(map()->position().x, 1280.0f - levelWidth_);
    layer()->setViewScreeCenter({100.0f, 0.0f});
    runUntil([] { return false; }, 0.3f);
    EXPECT_FLOAT_EQ(map()->position().x, 0.0f);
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
