// The battle controller over a whole fight: victory pay, the end-of-fight slow motion and zoom, heroes
// dying, pause, and tearing the battle down.
#include <new>
#include <vector>

#include "BattleWorld.h"
#include "Classes/GameObject/MovementName.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextWidget.h"

namespace {

// Takes the battle controller from its start through victory, defeat, revival, pause and
// tear-down. Tests call its entry points directly or kill actors with die(), then step frames and
// read the time scale, the state name, the hero and enemy lists and the saved player figures. An
// enemy's death comes in two steps that must keep their order: enemyWillDie gives the award and
// starts the slow motion, and removeEnemy later takes the enemy off the list and lets the victory
// follow. A runUntil whose condition is always false simply lets that much unscaled time pass.
class BattleFlowTest : public BattleWorld {};

// A hero that hands control over in its own update, as a kill that switches heroes does.
class SwitchingHero : public HeroBase {
  public:
    static SwitchingHero* create() {
        auto* hero = new (std::nothrow) SwitchingHero();
        // releaseLater gives up the creator's hold, so the hero has to be handed to the battle
        // before that release takes effect.
        if (hero)
            hero->releaseLater();
        return hero;
    }
    // The base update is not called, so this hero does nothing but count and switch. It counts
    // first, so the figure is right even if the switch disturbs the caller's loop.
    void update(float) override {
        ++updates;
        GameBLL::instance()->changeHero();
    }
    int updates = 0;
};

TEST_F(BattleFlowTest, VictoryPaysTheLevelsFiguresOnceAndOpensTheLevel) {
    struct Case {
        int levelIndex;
        std::vector<int> heroes;
        int experience;  // per hero
        int gold;
    };
    // Experience is per hero and gold is not: heroes {0, 2} on level 0 make 2 * 80 = 160
    // experience in all, but still 105 gold.
    const Case cases[] = {
        {0, {0}, 80, 105},
        {0, {0, 2}, 80, 105},
        {4, {1}, 4 * (16 + 20), 145},
        {9, {0, 3}, 404, 190},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelIndex);
        // The purse is read again in every round, because the pay of earlier cases stays in it.
        const int gold = PlayerBLL::create()->getPlayerGold();
        const int diamonds = PlayerBLL::create()->getPlayerDia();
        GameBLL* battle = startBattle(c.levelIndex, c.heroes);
        battle->gameWin();
        battle->gameWin();  // a second call (a second "last enemy") pays nothing more
        EXPECT_TRUE(battle->isVictoryPaid());
        EXPECT_EQ(battle->getBattleExp(), c.experience * static_cast<int>(c.heroes.size()));
        EXPECT_EQ(battle->getBattleDiamonds(), 1);
        EXPECT_EQ(PlayerBLL::create()->getPlayerGold(), gold + c.gold);
        EXPECT_EQ(PlayerBLL::create()->getPlayerDia(), diamonds + 1);
        // At least, not exactly: level 0 is won twice in the table, and the opened level never has
        // to go back.
        EXPECT_GE(PlayerBLL::create()->getOpenLevelID(false), c.levelIndex + 1);
        EXPECT_STREQ(battle->stateName(), "run") << "a victory leaves the state machine alone";
        GameBLL::destory();
        LevelBLL::destory();
    }
}

TEST_F(BattleFlowTest, EveryHeroIsUpdatedOnceAFrameEvenWhenAnUpdateReversesTheList) {
    // Started without heroes, so the two switching ones are the whole list.
    GameBLL* battle = startBattle(0, {});
    SwitchingHero* first = SwitchingHero::create();
    SwitchingHero* second = SwitchingHero::create();
    battle->addHero(first);
    battle->addHero(second);
    battle->setMainHero(first);
    // A walk by index would fail here: with [first, second] reversed after the first update, index
    // 1 holds `first` again, which would run twice while `second` never ran.
    frame();
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(second->updates, 1);
}

TEST_F(BattleFlowTest, TrialVictoryPaysNothing) {
    LevelBLL::instance()->setIsTryGame(true);
    const int gold = PlayerBLL::create()->getPlayerGold();
    GameBLL* battle = startBattle(0, {1});
    // The kill is reported as well as the victory, so both sources of experience are shown to pay
    // nothing in a trial.
    EnemyBase* enemy = addEnemy(600.0f);
    enemy->setBodyState(GameEnum::Dead);
    battle->enemyWillDie(enemy);
    battle->gameWin();
    EXPECT_EQ(battle->getBattleExp(), 0);
    EXPECT_EQ(battle->getBattleDiamonds(), 0);
    EXPECT_EQ(PlayerBLL::create()->getPlayerGold(), gold);
}

TEST_F(BattleFlowTest, LastKillSlowsAndZoomsThenTheVictoryComesASecondAfterRemovalInScaledTime) {
    GameBLL* battle = startBattle(0, {0, 2});
    // The end sequence belongs to the last enemy of the whole battle, so no wave may still be
    // waiting.
    releaseEveryWave();
    EnemyBase* first = addEnemy(500.0f);
    EnemyBase* last = addEnemy(700.0f);
    const int exp = first->getEnemyModel()->experience;

    // Not the last: one enemy is still standing.
    first->setBodyState(GameEnum::Dead);
    battle->enemyWillDie(first);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(battle->getBattleExp(), 2 * exp) << "every award counts once per hero";
    battle->removeEnemy(first);
    // With the first enemy gone the remaining one moves up to order 0.
    EXPECT_EQ(last->getOrderID(), 0);
    EXPECT_FALSE(battle->isVictoryPaid());

    last->setBodyState(GameEnum::Dead);
    battle->enemyWillDie(last);
    EXPECT_FLOAT_EQ(timeScale(), 0.4f);
    // The zoom takes 0.5 s of scaled time: 1.25 s of real time at 0.4.
    runUntil([] { return false; }, 0.6f);
    // 0.6 s at a speed of 0.4 is 0.24 s of scaled time, about half of the 0.5 s zoom, so the scale
    // must lie strictly between its ends.
    EXPECT_GT(map()->scaleX(), 1.0f);
    EXPECT_LT(map()->scaleX(), 1.5f);
    // Now 1.4 s have passed, or 0.56 s scaled, which is past the end of the zoom.
    runUntil([] { return false; }, 0.8f);
    EXPECT_FLOAT_EQ(map()->scaleX(), 1.5f);

    battle->removeEnemy(last);
    EXPECT_TRUE(battle->getEnemies().empty());
    // Normal speed comes back with the next frame, not inside removeEnemy, so the one-second wait
    // that follows runs unscaled.
    frame();
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    runUntil([] { return false; }, 0.9f);
    EXPECT_FALSE(battle->isVictoryPaid()) << "the victory waits a second";
    // 0.9 s have gone by already, so the victory has to arrive between then and 1.2 s.
    EXPECT_TRUE(runUntil([battle] { return battle->isVictoryPaid(); }, 0.3f));
    EXPECT_TRUE(runUntil([] { return map()->scaleX() == 1.0f; }, 0.5f)) << "the zoom eases back to 1";
}

TEST_F(BattleFlowTest, WhenTheMainHeroOfTwoDiesTheOtherTakesMarkerHudAndCamera) {
    GameBLL* battle = startBattle(0, {0, 2});
    HeroBase* leader = hero(0);
    leader->retain();  // kept alive past its removal, to see that it left the scene
    HeroBase* companion = hero(1);
    companion->setInitPosition({300.0f, 128.0f});
    ASSERT_TRUE(hasMarker(leader));
    ASSERT_FALSE(hasMarker(companion));

    // No frame is run before the checks: the hand-over has to happen inside die(), not when the
    // death movement ends.
    leader->die();
    EXPECT_EQ(battle->getMainHero(), companion);
    EXPECT_TRUE(hasMarker(companion));
    EXPECT_FALSE(hasMarker(leader));
    EXPECT_FLOAT_EQ(timeScale(), 1.0f) << "no slow motion while a hero is left";
    auto* maxHp = engine::LayoutReader::find<engine::TextWidget>(hud()->layoutRoot(), "maxHP");
    ASSERT_NE(maxHp, nullptr);
    EXPECT_EQ(maxHp->text(), std::to_string(companion->getHeroModel()->maxHealth));

    // The death movement ends: the dead hero leaves the battle, the survivor stays in charge.
    ASSERT_TRUE(runUntil([battle] { return battle->getHeroes().size() == 1; }, 5.0f));
    EXPECT_EQ(battle->getMainHero(), companion);
    EXPECT_EQ(hero(0), companion);
    // The leader can still be asked for its parent only because of the retain above; the release
    // that follows balances it.
    EXPECT_EQ(leader->parent(), nullptr);
    leader->release();
    auto* switchButton = engine::LayoutReader::find<engine::Widget>(hud()->layoutRoot(), "Button_qiehuan");
    ASSERT_NE(switchButton, nullptr);
    EXPECT_FALSE(switchButton->isVisible()) << "one hero left: nothing to switch to";
    battle->changeHero();  // one hero: nothing to switch to
    EXPECT_EQ(battle->getMainHero(), companion);
}

TEST_F(BattleFlowTest, MainHeroRemovedWhileTheOtherIsDyingTooLeavesNoStalePointer) {
    GameBLL* battle = startBattle(0, {0, 2});
    HeroBase* leader = hero(0);
    HeroBase* companion = hero(1);
    // The main hero is unhurt, so a dying companion must not move the marker or the lead.
    companion->die();  // the companion goes first: no switch
    EXPECT_EQ(battle->getMainHero(), leader);
    leader->die();  // the other one is dying: no switch either
    EXPECT_EQ(battle->getMainHero(), leader);
    // Removing the main hero hands the battle to whoever is left.
    battle->removeHero(leader);
    // The companion is dying too, but it is still in the list, and the lead must not go on
    // pointing at a hero that was removed.
    EXPECT_EQ(battle->getMainHero(), companion);
    EXPECT_TRUE(hasMarker(companion));
}

TEST_F(BattleFlowTest, TheLastHerosDeathSlowsZoomsAndEndsInTheReadyStateAboutASecondLater) {
    GameBLL* battle = startBattle(0, {0});
    HeroBase* only = hero(0);
    only->die();
    EXPECT_FLOAT_EQ(timeScale(), 0.4f);
    // The limit is generous because the death movement plays in slow motion: 8 s at 0.4 is only
    // 3.2 s of animation.
    ASSERT_TRUE(runUntil([only] { return only->getArmature()->animation().isPlaying() == false; }, 8.0f));
    EXPECT_EQ(battle->getHeroes().size(), 1u) << "the last hero stays in the list";
    frame();
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    // The defeat isn't immediate; speed is normal again while the state is still "run" for about a
    // second.
    EXPECT_STREQ(battle->stateName(), "run");
    EXPECT_TRUE(runUntil([battle] { return std::string(battle->stateName()) == "ready"; }, 1.2f));

    // Revive: fresh heroes at full strength where the old one stood.
    const engine::Point at = only->position();
    battle->heroRelive();
    ASSERT_EQ(battle->getHeroes().size(), 1u);
    // The old hero has been replaced by now, so its pointer is only compared and its position was
    // copied beforehand.
    EXPECT_NE(hero(0), only);
    EXPECT_EQ(hero(0)->position(), at);
    EXPECT_EQ(hero(0)->getHeroModel()->health, hero(0)->getHeroModel()->maxHealth);
    EXPECT_EQ(battle->getMainHero(), hero(0));
}

TEST_F(BattleFlowTest, PauseFreezesEveryActorIncludingThoseThatJoinDuringIt) {
    GameBLL* battle = startBattle(0, {0, 2});
    EnemyBase* before = addEnemy(800.0f);
    // The button stays held through the pause, so the hero has a reason to move both during it and
    // after it.
    battle->pressButton(AttackButtonMoveRight);
    runUntil([] { return false; }, 0.2f);
    battle->getFSM()->changeState(GameStatePause::instance());
    frame();
    // An enemy that joins now has missed the moment when the others were paused; the frame after
    // it lets the pause reach it.
    EnemyBase* during = addEnemy(900.0f);
    frame();
    const float x = hero(0)->position().x;
    runUntil([] { return false; }, 0.5f);
    EXPECT_FLOAT_EQ(hero(0)->position().x, x) << "the held move button does nothing while paused";
    for (BaseActionObject* actor : std::vector<BaseActionObject*>{hero(0), hero(1), before, during}) {
        EXPECT_TRUE(actor->isPaused());
        // An actor may have no armature, in which case its own flag is all there is to check.
        if (actor->getArmature()) {
            EXPECT_TRUE(actor->getArmature()->animation().isPaused());
        }
    }
    battle->getFSM()->backState();
    EXPECT_STREQ(battle->stateName(), "run");
    for (BaseActionObject* actor : std::vector<BaseActionObject*>{hero(0), hero(1), before, during}) {
        EXPECT_FALSE(actor->isPaused());
        if (actor->getArmature()) {
            EXPECT_FALSE(actor->getArmature()->animation().isPaused());
        }
    }
    runUntil([] { return false; }, 0.3f);
    // The button was never let go, so the walk goes on as soon as the battle resumes.
    EXPECT_GT(hero(0)->position().x, x);
}

TEST_F(BattleFlowTest, TearDownStopsTheBattlesSequencesAndRestoresNormalSpeed) {
    GameBLL* battle = startBattle(0, {0});
    battle->animateSpeed(0.4f);
    battle->removeHero(hero(0));  // queues the defeat sequence on the battle layer
    // The layer is held so that its actions can still be counted once the controller has let go of
    // it.
    engine::Retained<GameLayer> keep(layer());
    GameBLL::destory();
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(keep->runningActionCount(), 0u);
    // Longer than the roughly one second a defeat takes, so a sequence left running would have
    // fired by now.
    runUntil([] { return false; }, 1.5f);
    // existing() has to be used here: instance() would build a new controller and hide the very
    // thing being checked.
    EXPECT_EQ(GameBLL::existing(), nullptr) << "a stray step never re-creates the controller";

    // A new battle starts at normal speed and with no button held.
    GameBLL::instance()->pressButton(AttackButtonAttack);
    // Leaves a controller slowed down and with a button held, which the next startBattle has to
    // clear.
    GameBLL::instance()->animateSpeed(0.4f);
    GameBLL* next = startBattle(0, {0});
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(next->buttonMask(), 0u);
}

TEST_F(BattleFlowTest, ZoomOnAMapOfNoSizeKeepsItsAnchor) {
    GameBLL* battle = startBattle(0, {0});
    // A plain node has no size, so an anchor worked out as a fraction of the width and height
    // would divide by 0.
    engine::Node* bare = engine::Node::create();
    layer()->setMapLayer(bare);
    const engine::Point anchor = bare->anchorPoint();
    battle->animateScale({300.0f, 100.0f}, 1.5f, 0.1f);
    EXPECT_EQ(bare->anchorPoint(), anchor);
    runUntil([] { return false; }, 0.2f);
    EXPECT_FLOAT_EQ(bare->scaleX(), 1.5f);
}

}  // namespace
