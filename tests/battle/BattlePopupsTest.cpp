// The battle's pop-ups in a running battle: pause, defeat, victory, trial end, and the prompts.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BattleWorld.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/UI/MainMapScene.h"
#include "Classes/UI/PauseLayer.h"
#include "Classes/UI/PopBuyHeroLayer.h"
#include "Classes/UI/PopConfirmLayer.h"
#include "Classes/UI/PopFinishBuyHeroLayer.h"
#include "Classes/UI/PopOverLayer.h"
#include "Classes/UI/PopTipsLayer.h"
#include "Classes/UI/WinLayer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextWidget.h"

namespace {

// Opens the battle's pop-ups and works them with real touches and keys sent through the event
// dispatcher, or by calling a handler directly where a repeated release is tested. The pop-ups are
// looked up as children of the HUD layer, usually a frame or a settling time after the call that
// opens them. A pop-up that is used after it closes is first held in a Retained. Results are read
// from the controller's state, the saved player data and the running scene. The helpers ask for
// GameBLL::existing(), since instance() would create a controller just by asking.
class BattlePopups : public BattleWorld {
  protected:
    // Runs frames, delivering the loading scene's sheets, until a battle is alive again (or 20 s passed).
    static void finishLoading() {
        // The limit is measured by the real clock, because the sheets finish loading in real time
        // however many frames are run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!GameBLL::existing() && std::chrono::steady_clock::now() < deadline) {
            // When no sheet is ready, a short sleep leaves the processor to the loading instead of
            // spinning. A frame follows either way, so the scene can act on what has arrived.
            if (!engine::TextureCache::instance().deliverOneCompletion())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            frame();
        }
    }

    // The front-most child of `parent` of type T, or null.
    template <typename T>
    static T* front(engine::Node* parent) {
        // The search doesn't stop at the first match, so the last one in the child list wins.
        T* found = nullptr;
        for (engine::Node* child : parent->children())
            if (auto* t = dynamic_cast<T*>(child))
                found = t;
        return found;
    }
    template <typename T>
    static T* pop() {
        GameBLL* battle = GameBLL::existing();
        return battle && battle->getHudLayer() ? front<T>(battle->getHudLayer()) : nullptr;
    }
    // Lets the drop-in animations settle.
    static void settle(float seconds = 1.0f) {
        for (float t = 0.0f; t < seconds; t += kFrame)
            frame();
    }
    static engine::Point centre(const engine::Node* node) {
        const engine::Size size = node->contentSize();
        // The middle is taken in the node's own space and then converted, so parents that are
        // moved or scaled are allowed for: a 200 by 80 button gives the local point (100, 40).
        return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    }
    // A finger pressed and lifted at the centre of `widget`, through the dispatcher.
    static void tap(const engine::Node* widget, int id = 5) {
        const engine::Point at = centre(widget);
        engine::EventDispatcher::instance().touchBegan(id, at);
        engine::EventDispatcher::instance().touchEnded(id, at);
    }
    static engine::Button* button(engine::Node* root, const char* name) {
        engine::Button* found = engine::LayoutReader::find<engine::Button>(root, name);
        // Reports the missing name but still returns null, as a helper with a return value can't
        // use ASSERT.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void keyTap(const char* key) {
        // No frame runs between press and release, so both reach the game within the same step.
        engine::EventDispatcher::instance().keyDown(key);
        engine::EventDispatcher::instance().keyUp(key);
    }
    static int diamonds() { return PlayerBLL::create()->getPlayerDia(); }
    // The purse can only be changed by an amount, so the difference is added: from 300 to 99 is an
    // addition of -201.
    static void setDiamonds(int value) { PlayerBLL::create()->addDia(value - diamonds()); }
    // Read from the game database, so the tests go on working when a price is changed there.
    static int price(int hero) { return HeroModelBLL::create(GameDatabase::path())->getHero(hero)->price; }
};

TEST_F(BattlePopups, PauseSwallowsTouchesFreezesAndResumes) {
    GameBLL* battle = startBattle(0, {0});
    battle->gamePause();
    frame();
    PauseLayer* pause = pop<PauseLayer>();
    ASSERT_NE(pause, nullptr);
    EXPECT_STREQ(battle->stateName(), "pause");
    // A second pause while paused opens nothing more.
    battle->gamePause();
    frame();
    // Counts every pause layer on the HUD; looking up just one would not show a second lying over
    // it.
    int pauses = 0;
    for (engine::Node* child : hud()->children())
        pauses += dynamic_cast<PauseLayer*>(child) ? 1 : 0;
    EXPECT_EQ(pauses, 1);

    // The attack button under the dimming takes nothing.
    engine::Button* attack = button(hud()->layoutRoot(), "Button_Attack");
    // The touch is aimed at the attack button itself, so an empty button mask shows that the
    // pop-up above took it.
    engine::EventDispatcher::instance().touchBegan(6, centre(attack));
    EXPECT_EQ(buttons(), 0u);
    // The finger is lifted again so that no touch stays open for the steps that follow.
    engine::EventDispatcher::instance().touchEnded(6, centre(attack));

    const float x = hero(0)->position().x;
    settle(0.5f);
    EXPECT_EQ(hero(0)->position().x, x);

    tap(button(pause, "Button_RESUME"));
    frame();
    EXPECT_STREQ(battle->stateName(), "run");
    EXPECT_EQ(pop<PauseLayer>(), nullptr);
    EXPECT_FALSE(hero(0)->isPaused());
}

TEST_F(BattlePopups, PauseSwitchesShowAndToggleMuting) {
    GameBLL* battle = startBattle(0, {0});
    battle->gamePause();
    frame();
    PauseLayer* pause = pop<PauseLayer>();
    ASSERT_NE(pause, nullptr);
    ASSERT_NE(pause->effectBox(), nullptr);
    const bool before = pause->effectBox()->isSelected();
    // The handler is called directly, as a tap on the box would do; it changes the stored sound
    // setting.
    pause->checkBoxEvent(pause->effectBox(), 0);
    battle->getFSM()->changeState(GameStateRun::instance());
    // A second layer is built from scratch, so its box can only show what was stored, not what the
    // first one remembers.
    PauseLayer* again = PauseLayer::create();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->effectBox()->isSelected(), before) << "the new pop-up shows the toggled setting";
    // Toggles the setting back, so later tests find it as it was.
    pause->checkBoxEvent(pause->effectBox(), 0);
}

TEST_F(BattlePopups, QuitFromPauseLandsOnTheMainMapWithoutABattle) {
    GameBLL* battle = startBattle(0, {0});
    battle->gamePause();
    settle(0.1f);
    // The tap lands on the button's present centre, which is why the pop-up is given a moment
    // first.
    tap(button(pop<PauseLayer>(), "Button_QUIT"));
    frame();
    EXPECT_EQ(GameBLL::existing(), nullptr);
    EXPECT_NE(MainMapScene::of(engine::SceneRunner::instance().runningScene()), nullptr);
}

TEST_F(BattlePopups, ResumeLeavesALostBattleAlone) {
    GameBLL* battle = startBattle(0, {0});
    battle->gamePause();
    frame();
    PauseLayer* pause = pop<PauseLayer>();
    ASSERT_NE(pause, nullptr);
    // Held because the defeat may take the pause layer down, and its handler is still called
    // afterwards.
    engine::Retained<PauseLayer> keep(pause);
    battle->gameOver();  // the defeat arrives while the pause pop-up is up
    frame();
    // 2 is the release event, the one the buttons act on.
    pause->Button_RESUME_OnTouch(nullptr, 2);
    // Going back would have returned to the pause state, with the battle frozen for good.
    EXPECT_STREQ(battle->stateName(), "ready");
    EXPECT_NE(pop<PopOverLayer>(), nullptr);
}

TEST_F(BattlePopups, ReviveActsOnceWithFreshRunningHeroesWhereTheLastStood) {
    GameBLL* battle = startBattle(0, {0, 2});
    // The two heroes stand apart so that the revival point can be recognised: both new ones must
    // appear at 700, not at 600.
    hero(0)->setPositionX(600.0f);
    hero(1)->setPositionX(700.0f);
    // Stands for the zoom a defeat leaves behind, which the revival has to undo.
    map()->setScale(1.5f);
    // Holding the old hero keeps its memory in use, so a new hero can't get the same address and
    // pass for the old one.
    engine::Retained<HeroBase> old(hero(0));
    battle->gameOver();
    EXPECT_STREQ(battle->stateName(), "ready");
    settle();
    PopOverLayer* defeat = pop<PopOverLayer>();
    ASSERT_NE(defeat, nullptr);
    engine::Retained<PopOverLayer> keep(defeat);
    engine::Button* revive = button(defeat, "Button_fuhuo");
    tap(revive);
    frame();
    EXPECT_EQ(defeat->getTypeID(), PopOverLayer::kRevive);
    EXPECT_EQ(pop<PopOverLayer>(), nullptr);
    EXPECT_STREQ(battle->stateName(), "run");
    ASSERT_EQ(battle->getHeroes().size(), 2u);
    EXPECT_NE(hero(0), old.get());
    EXPECT_EQ(hero(0)->position().x, 700.0f);
    EXPECT_EQ(hero(1)->position().x, 700.0f);
    settle(0.1f);
    EXPECT_FLOAT_EQ(map()->scaleX(), 1.0f);

    // A second release, on the same button or another, does nothing.
    HeroBase* revived = hero(0);
    // The pop-up is already closed but kept alive, so this is a late release reaching it. A second
    // revival would replace the heroes again, and a restart would replace the battle.
    defeat->buttonOnTouch(revive, 2);
    defeat->buttonOnTouch(button(defeat, "Button_chonglai"), 2);
    EXPECT_EQ(hero(0), revived);
    EXPECT_EQ(GameBLL::existing(), battle);
}

TEST_F(BattlePopups, RestartKeepsLevelHeroesAndFlags) {
    // The selected level and the battle's level are set to the same index, because the restart has
    // to find its level without help from the test.
    LevelBLL::instance()->setPlayerSelecLevelID(3);
    GameBLL* battle = startBattle(3, {1, 0});
    engine::Retained<HeroBase> old(hero(0));
    battle->gameOver();
    settle();
    tap(button(pop<PopOverLayer>(), "Button_chonglai"));
    frame();
    // A restart goes through the loading scene, so the new battle exists only after the sheets
    // have been delivered.
    finishLoading();
    GameBLL* again = GameBLL::existing();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(hero(0), old.get()) << "a new battle";
    // Level ids count from 1 and record indices from 0, so index 3 has id 4.
    EXPECT_EQ(again->getLevelModel().id, 4);
    // The order is checked too: hero 1 led the first battle and must lead the second.
    EXPECT_EQ(LevelBLL::instance()->getHeroList(), (std::vector<int>{1, 0}));
    EXPECT_STREQ(again->stateName(), "run");
    EXPECT_EQ(pop<PopOverLayer>(), nullptr);
}

TEST_F(BattlePopups, LeaveEndsTheBattle) {
    GameBLL* battle = startBattle(0, {0});
    battle->gameOver();
    settle();
    keyTap("Escape");  // the way back of the defeat pop-up
    frame();
    EXPECT_EQ(GameBLL::existing(), nullptr);
    EXPECT_NE(MainMapScene::of(engine::SceneRunner::instance().runningScene()), nullptr);
}

TEST_F(BattlePopups, KeysOnThePausePopUp) {
    GameBLL* battle = startBattle(0, {0});
    keyTap("Escape");
    frame();
    ASSERT_NE(pop<PauseLayer>(), nullptr);
    EXPECT_STREQ(battle->stateName(), "pause");
    // Escape again resumes, and the same release does not pause once more.
    keyTap("Escape");
    frame();
    EXPECT_EQ(pop<PauseLayer>(), nullptr);
    EXPECT_STREQ(battle->stateName(), "run");
    keyTap("P");
    frame();
    // Return presses resume on the open pop-up, so the state must be back at "run".
    keyTap("Return");
    frame();
    EXPECT_STREQ(battle->stateName(), "run");
    // Attack held before the pop-up opened is let go after it: the release reaches the battle.
    engine::EventDispatcher::instance().keyDown("J");
    EXPECT_NE(buttons(), 0u);
    battle->gamePause();
    frame();
    // The key is let go while the pop-up is still up. If the release were swallowed like a touch,
    // the hero would go on attacking after the pause.
    engine::EventDispatcher::instance().keyUp("J");
    EXPECT_EQ(buttons(), 0u);
}

TEST_F(BattlePopups, VictoryShowsFiguresAndItemsAndGoesToTheNextLevel) {
    struct Case {
        int index;
        bool boss;
        int next;  // record index of the next battle; -1: no next button
    };
    // The last level, index 49, leads round to index 0. The boss level comes last because its
    // check needs the button positions read in the rows before it.
    const Case cases[] = {{0, false, 1}, {49, false, 0}, {2, true, -1}};
    float nextX = 0.0f;  // where the layout puts the two buttons, read from a normal level's victory
    float backX = 0.0f;
    for (const Case& c : cases) {
        LevelBLL::instance()->setPlayerSelecLevelID(c.index);
        LevelBLL::instance()->setIsBossLevel(c.boss);
        GameBLL* battle = startBattle(c.index, {0});
        // The list is written directly to stand for three pick-ups, including one index without a
        // record.
        battle->getPickedWeaponIndices() = {0, 5, 40};  // 40 is no equipment record
        battle->gameWin();
        frame();
        WinLayer* win = pop<WinLayer>();
        ASSERT_NE(win, nullptr) << c.index;
        EXPECT_EQ(engine::LayoutReader::find<engine::TextWidget>(win, "Text_jinbishu")->text(),
                  std::to_string(battle->getBattleGold()));
        EXPECT_EQ(engine::LayoutReader::find<engine::TextWidget>(win, "Text_zuanshishu")->text(), "1");
        ASSERT_NE(win->scrollView(), nullptr);
        const auto& items = win->scrollView()->innerContainer()->children();
        // Three frames for three picks, the bad index included; the checks below rely on this
        // size.
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0]->position().x, 40.0f);
        EXPECT_EQ(items[1]->position().x, 130.0f);
        EXPECT_FALSE(items[1]->children().empty()) << "the item's picture in its frame";
        EXPECT_TRUE(items[2]->children().empty()) << "an empty frame for a bad index";
        // Items start at 40 and stand 90 apart, at 40, 130 and 220, so three need a width of at
        // least 40 + 270 = 310 to scroll into view.
        EXPECT_GE(win->scrollView()->innerContainerSize().width, 40.0f + 3 * 90.0f);
        ASSERT_NE(win->nextButton(), nullptr);
        EXPECT_EQ(win->nextButton()->isVisible(), c.next >= 0);
        ASSERT_NE(win->backButton(), nullptr);
        if (c.next >= 0) {
            nextX = win->nextButton()->position().x;
            backX = win->backButton()->position().x;
            EXPECT_NE(nextX, backX);
        } else {
            // alone, the way back is centred where the two stood
            EXPECT_FLOAT_EQ(win->backButton()->position().x, (nextX + backX) * 0.5f);
        }
        if (c.next < 0) {
            tap(win->nextButton());  // hidden: takes no touch
            // Still the same battle: a hidden button must not start the next level.
            EXPECT_EQ(GameBLL::existing(), battle);
            GameBLL::destory();
            continue;
        }
        // The pop-up goes away with its battle, but its handler is called once more after the next
        // one has started.
        engine::Retained<WinLayer> keep(win);
        win->Button_jixu_OnTouch(win->nextButton(), 2);
        frame();
        finishLoading();
        GameBLL* next = GameBLL::existing();
        ASSERT_NE(next, nullptr);
        // The id is one above the index, so after level 49 the new battle has id 1.
        EXPECT_EQ(next->getLevelModel().id, c.next + 1) << c.index;
        // A second release skipped a level.
        win->Button_jixu_OnTouch(win->nextButton(), 2);
        frame();
        EXPECT_EQ(GameBLL::existing(), next);
        // The selection is checked along with the battle, since a second release could move it on
        // without starting anything.
        EXPECT_EQ(LevelBLL::instance()->getPlayerSelecLevelID(), c.next);
        GameBLL::destory();
    }
}

TEST_F(BattlePopups, TrialEndBuysExactlyOrRefusesOneShort) {
    // One diamond short comes first, while the hero is still unbought; the second round then pays
    // the exact price.
    for (const int shortBy : {1, 0}) {
        LevelBLL::instance()->setIsTryGame(true);
        GameBLL* battle = startBattle(0, {1});
        const int cost = price(1);
        // Set after the battle has started and before the victory, so the offer finds exactly this
        // purse.
        setDiamonds(cost - shortBy);
        battle->gameWin();
        settle();
        PopFinishBuyHeroLayer* offer = pop<PopFinishBuyHeroLayer>();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->getHeroIndex(), 1);
        EXPECT_EQ(engine::LayoutReader::find<engine::TextWidget>(offer, "Text_zuanshishu")->text(),
                  std::to_string(cost));
        engine::Button* buy = button(offer, "Button_queding");
        tap(buy);
        // The tip is a child of the offer, not of the HUD, so it is looked for there.
        PopTipsLayer* tip = front<PopTipsLayer>(offer);
        ASSERT_NE(tip, nullptr);
        if (shortBy) {
            EXPECT_EQ(tip->infoString(), "钻石不够！");
            // The purse must still hold cost - 1, the amount it was given: a refusal takes
            // nothing.
            EXPECT_EQ(diamonds(), cost - 1);
            EXPECT_FALSE(PlayerBLL::create()->getIsBuyHero(1));
            GameBLL::destory();
            LevelBLL::destory();
            continue;
        }
        EXPECT_EQ(tip->infoString(), "购买成功！");
        EXPECT_EQ(diamonds(), 0);
        EXPECT_TRUE(PlayerBLL::create()->getIsBuyHero(1));
        offer->Button_queding_OnTouch(buy, 2);  // a second tap charges nothing
        EXPECT_EQ(diamonds(), 0);
        // The way to the main map opens only after the success tip has had its time, so the frames
        // for it are run here.
        settle(1.6f);
        EXPECT_EQ(GameBLL::existing(), nullptr);
        EXPECT_NE(MainMapScene::of(engine::SceneRunner::instance().runningScene()), nullptr);
    }
}

TEST_F(BattlePopups, HeroPurchaseNeedsAHeroIndexAndEnoughDiamonds) {
    startBattle(0, {0});
    struct Case {
        int index;
        int shortBy;
        const char* tip;  // nullptr: bought
    };
    // Heroes have indices 0 to 4, so -1 and 5 lie just outside on either side and get the request
    // to choose a hero, however many diamonds there are.
    const Case cases[] = {{-1, 0, "请选择要购买的英雄！"},
                          {5, 0, "请选择要购买的英雄！"},
                          {2, 1, "钻石不够！"},
                          {2, 0, nullptr}};
    for (const Case& c : cases) {
        PopBuyHeroLayer* offer = PopBuyHeroLayer::create();
        ASSERT_NE(offer, nullptr);
        int bought = 0;
        offer->buyCallback = [&bought](PopBuyHeroLayer*) { ++bought; };
        offer->setHeroIndex(c.index);
        // The high order puts the offer above everything else on the HUD, so that taps reach it
        // first.
        hud()->addChild(offer, 10000000);
        settle();
        // An index outside the range has no price to read, so those rows use a purse of 7, which
        // must come through untouched.
        const int start = c.index >= 0 && c.index < 5 ? price(c.index) - c.shortBy : 7;
        setDiamonds(start);
        // A successful purchase takes the offer off the HUD, and both its parent and its handler
        // are used after that.
        engine::Retained<PopBuyHeroLayer> keep(offer);
        engine::Button* buy = button(offer, "Button_queding");
        tap(buy);
        if (c.tip) {
            ASSERT_NE(front<PopTipsLayer>(offer), nullptr) << c.index;
            EXPECT_EQ(front<PopTipsLayer>(offer)->infoString(), c.tip);
            EXPECT_EQ(diamonds(), start);
            EXPECT_EQ(bought, 0);
            // A refused offer stays open, so it is removed by hand before the next row adds its
            // own.
            offer->removeFromParent(true);
            continue;
        }
        EXPECT_EQ(diamonds(), 0);
        EXPECT_EQ(bought, 1);
        EXPECT_EQ(offer->parent(), nullptr);
        offer->Button_queding_OnTouch(buy, 2);
        // The late release must neither call back nor charge again.
        EXPECT_EQ(bought, 1);
        EXPECT_EQ(diamonds(), 0);
    }
}

TEST_F(BattlePopups, AFailedSaveBuysNothingInEitherPurchasePopUpAndCanBeTriedAgain) {
    // The database's write fails at its last step; the pop-up stays, charges nothing and tips the failure.
    const auto failDatabaseSaves = [] {
        files().setWriteFaultHook([](const std::string& stage, const std::string& path) {
            // Returning false makes the step fail. Only the rename of the database file is
            // refused; all other writes go through.
            return !(stage == "rename" && path.find("data.apm") != std::string::npos);
        });
    };
    for (const bool trialEnd : {true, false}) {
        SCOPED_TRACE(trialEnd ? "trial end" : "hero choice offer");
        LevelBLL::instance()->setIsTryGame(trialEnd);
        // The trial is played with hero 1, who is then offered for sale. The other round fights
        // with hero 0 and offers hero 1 by index.
        GameBLL* battle = startBattle(0, {trialEnd ? 1 : 0});
        const int cost = price(1);
        setDiamonds(cost);
        int bought = 0;
        // The two pop-ups are different classes, so the shared steps below work on the common node
        // type and find the button by name.
        engine::Node* offer = nullptr;
        if (trialEnd) {
            battle->gameWin();
            settle();
            auto* end = pop<PopFinishBuyHeroLayer>();
            ASSERT_NE(end, nullptr);
            end->buyCallback = [&bought](PopFinishBuyHeroLayer*) { ++bought; };
            offer = end;
        } else {
            auto* buy = PopBuyHeroLayer::create();
            ASSERT_NE(buy, nullptr);
            buy->setHeroIndex(1);
            buy->buyCallback = [&bought](PopBuyHeroLayer*) { ++bought; };
            hud()->addChild(buy, 10000000);
            settle();
            offer = buy;
        }
        engine::Retained<engine::Node> keep(offer);
        engine::Button* buy = button(offer, "Button_queding");
        // The fault is switched on only around the tap, so the diamonds set earlier are really
        // stored.
        failDatabaseSaves();
        tap(buy);
        files().setWriteFaultHook({});
        PopTipsLayer* tip = front<PopTipsLayer>(offer);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->infoString(), "购买失败！");
        // The charge and the hero must fail together: the price is still there and hero 1 is still
        // not owned.
        EXPECT_EQ(diamonds(), cost);
        EXPECT_FALSE(PlayerBLL::create()->getIsBuyHero(1));
        EXPECT_EQ(bought, 0);
        EXPECT_NE(offer->parent(), nullptr) << "the offer stays open";
        // The same 1.6 s after which a successful trial purchase has left for the main map.
        settle(1.6f);
        EXPECT_EQ(GameBLL::existing(), battle) << "no trip to the main map";

        // Again, with room for one save of the database only: the purchase fits in it whole.
        int renames = 0;
        files().setWriteFaultHook([&renames](const std::string& stage, const std::string& path) {
            // The counter goes up only for a rename of the database. The first makes it 1 and
            // passes; a second would make it 2 and be refused.
            return !(stage == "rename" && path.find("data.apm") != std::string::npos && ++renames > 1);
        });
        tap(buy);
        files().setWriteFaultHook({});
        // One save means that payment and hero are written together, so a failure can't leave one
        // without the other.
        EXPECT_EQ(renames, 1);
        EXPECT_EQ(diamonds(), 0);
        EXPECT_TRUE(PlayerBLL::create()->getIsBuyHero(1));
        EXPECT_EQ(bought, 1);
        if (trialEnd) {
            ASSERT_NE(front<PopTipsLayer>(offer), nullptr);
            EXPECT_EQ(front<PopTipsLayer>(offer)->infoString(), "购买成功！");
            // Lets the trial's trip to the main map run out before the battle is taken down.
            settle(1.6f);
        }
        GameBLL::destory();
        // Clears the trial flag along with the level data, as the next round is an ordinary
        // battle.
        LevelBLL::destory();
        // Back to a fresh purse for the next pop-up.
        std::filesystem::copy_file(std::string(QUARRION_RES_DIR) + "/data/data.db", databasePath(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

TEST_F(BattlePopups, TipClosesItselfAfterASecond) {
    startBattle(0, {0});
    PopTipsLayer* tip = PopTipsLayer::addTipLayer(hud(), "钻石不够！");
    ASSERT_NE(tip, nullptr);
    // Without a parent there is nowhere to show a tip, so none is returned.
    EXPECT_EQ(PopTipsLayer::addTipLayer(nullptr, "x"), nullptr);
    settle(0.9f);
    EXPECT_EQ(front<PopTipsLayer>(hud()), tip);
    // 1.1 s in all, so the tip has to go between 0.9 s and then.
    settle(0.2f);
    EXPECT_EQ(front<PopTipsLayer>(hud()), nullptr);
}

TEST_F(BattlePopups, ConfirmCallsOnceOrDoesNothingAndCancelCloses) {
    startBattle(0, {0});
    // Left without a call-back on purpose, so that confirming has nothing to run.
    PopConfirmLayer* empty = PopConfirmLayer::create();
    hud()->addChild(empty, 10000000);
    settle();
    tap(button(empty, "Button_queding"));
    EXPECT_EQ(front<PopConfirmLayer>(hud()), empty) << "no call-back: confirm does nothing";
    tap(button(empty, "Button_quxiao"));
    EXPECT_EQ(front<PopConfirmLayer>(hud()), nullptr);

    PopConfirmLayer* sale = PopConfirmLayer::create();
    int sold = 0;
    sale->confirmCallback = [&sold](PopConfirmLayer*) { ++sold; };
    hud()->addChild(sale, 10000000);
    settle();
    engine::Button* confirm = button(sale, "Button_queding");
    tap(confirm);
    // The second tap comes without a frame in between, as a quick double tap would, and must not
    // sell twice.
    tap(confirm);
    EXPECT_EQ(sold, 1);
    sale->removeFromParent(true);
}

// With the keyboard focus on, as the game runs: every battle pop-up opens with the focus on its main button
// and the back key on its way back, so Return and Escape do what they did before the focus came.
class BattlePopupsFocus : public BattlePopups {
  protected:
    void SetUp() override {
        // The base fixture goes first, so that its count of live objects is taken before the
        // navigator adds its own.
        BattlePopups::SetUp();
        // Its two listeners are made after the fixture counted the live objects: the navigator is stopped
        // (and they are freed) before the count is checked.
        engine::FocusNavigator::instance().install({GameControls::kFocusUp, GameControls::kFocusDown,
                                                    GameControls::kFocusLeft, GameControls::kFocusRight,
                                                    GameControls::kFocusNext, GameControls::kFocusPrevious,
                                                    GameControls::kConfirm, GameControls::kBack});
    }
    void TearDown() override {
        // The reverse order of SetUp: the base tear-down does the counting, so the navigator's
        // listeners must be gone by then.
        engine::FocusNavigator::instance().reset();
        BattlePopups::TearDown();
    }
    static std::string focusName() {
        engine::Widget* w = engine::FocusNavigator::instance().focus();
        // An empty name stands for no focus at all, so a comparison fails cleanly instead of
        // reading a null widget.
        return w ? w->name() : std::string();
    }
    // The name of the root's back button (the one the back key presses), or "".
    static std::string backName() {
        // Only the widgets that can take the focus at the moment are searched, and the first one
        // marked as a back button gives the answer.
        for (engine::Widget* w : engine::FocusNavigator::instance().candidates()) {
            if (w->isBackButton())
                return w->name();
        }
        return {};
    }
};

TEST_F(BattlePopupsFocus, EachPopUpOpensOnItsMainButtonAndBackIsItsWayBack) {
    struct Case {
        const char* what;
        std::function<void(GameBLL*)> open;
        const char* main;
        const char* back;
    };
    // On the pause pop-up both keys resume. A boss victory has no next button, so the way back
    // becomes the main one as well.
    const Case cases[] = {
        {"pause", [](GameBLL* b) { b->gamePause(); }, "Button_RESUME", "Button_RESUME"},
        {"defeat", [](GameBLL* b) { b->gameOver(); }, "Button_fuhuo", "Button_fanhui"},
        {"victory", [](GameBLL* b) { b->gameWin(); }, "Button_jixu", "Button_fanhui"},
        {"victory on a boss level",
         [](GameBLL* b) {
             LevelBLL::instance()->setIsBossLevel(true);
             b->gameWin();
         },
         "Button_fanhui", "Button_fanhui"},
        {"trial end",
         [](GameBLL* b) {
             LevelBLL::instance()->setIsTryGame(true);
             b->gameWin();
         },
         "Button_queding", "Button_quxiao"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameBLL* battle = startBattle(0, {1});
        // With no pop-up open the navigator has no root, so it doesn't take the arrow and confirm
        // keys away from the fight.
        EXPECT_EQ(engine::FocusNavigator::instance().root(), nullptr) << "the battle keeps its keys";
        c.open(battle);
        settle();
        EXPECT_EQ(focusName(), c.main);
        EXPECT_EQ(backName(), c.back);
        // Each row needs a new battle, and the boss and trial flags set by `open` must not carry
        // over.
        GameBLL::destory();
        LevelBLL::destory();
    }
}

TEST_F(BattlePopupsFocus, ReturnAndEscapeOnTheBattlePopUpsAsBefore) {
    GameBLL* battle = startBattle(0, {0});
    keyTap("Escape");
    frame();
    ASSERT_NE(pop<PauseLayer>(), nullptr);
    keyTap("Escape");
    frame();
    EXPECT_EQ(pop<PauseLayer>(), nullptr) << "Escape resumes";
    EXPECT_STREQ(battle->stateName(), "run");
    keyTap("P");
    frame();
    keyTap("Return");
    frame();
    EXPECT_EQ(pop<PauseLayer>(), nullptr) << "Return resumes";
    EXPECT_STREQ(battle->stateName(), "run");

    // The focus shows since Return pressed resume; it opens on resume again, Right moves it to quit, and
    // Return there leaves the battle.
    keyTap("P");
    frame();
    // Opening the pop-up again starts on resume, whatever had the focus before.
    EXPECT_EQ(focusName(), "Button_RESUME");
    keyTap("Right");
    EXPECT_EQ(focusName(), "Button_QUIT");
    keyTap("Return");
    frame();
    // Return acts on the focused button and not on the main one, so the battle is left instead of
    // resumed.
    EXPECT_EQ(GameBLL::existing(), nullptr);
}

TEST_F(BattlePopupsFocus, TheDefeatRevivesOnReturnAndLeavesOnEscape) {
    // Each key gets its own battle, because the first choice already closes the pop-up.
    for (const char* key : {"Return", "Escape"}) {
        SCOPED_TRACE(key);
        GameBLL* battle = startBattle(0, {0});
        battle->gameOver();
        settle();
        PopOverLayer* defeat = pop<PopOverLayer>();
        ASSERT_NE(defeat, nullptr);
        engine::Retained<PopOverLayer> keep(defeat);
        keyTap(key);
        // The choice is read before the frame runs, so the key itself must have made it.
        EXPECT_EQ(defeat->getTypeID(),
                  std::string(key) == "Return" ? PopOverLayer::kRevive : PopOverLayer::kLeave);
        frame();
        GameBLL::destory();
        LevelBLL::destory();
    }
}

}  // namespace
