// The HUD's buttons, the movement pad, the keys and the controller all feed the one button set.
#include <string>
#include <vector>

#include "BattleWorld.h"
#include "Classes/UI/BattleControls.h"
#include "engine/scene/ProgressNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"

namespace {

// The touch id shared by all touches here. Begin, move and end must carry the same id to count as
// one gesture.
constexpr int kFinger = 100;

// The tests send raw touches, keys and controller events to the dispatcher and then read the
// button set as a bit mask through buttons(). Comparing the whole mask, not one bit, also catches
// a button that should have been released.
class BattleControlsTest : public BattleWorld {
  protected:
    void SetUp() override {
        BattleWorld::SetUp();
        // Two heroes are needed, because the switching tests move control from the first to the
        // second.
        startBattle(0, {0, 2});
    }
    static engine::Widget* widget(const char* name) {
        return engine::LayoutReader::find<engine::Widget>(hud()->layoutRoot(), name);
    }
    // A widget's position is relative to its parent, so the parent converts it to the world
    // coordinates that touches use. The name must exist in the layout, since the result of the
    // search is used unchecked.
    static engine::Point centre(const char* name) {
        engine::Widget* w = widget(name);
        return w->parent()->convertToWorldSpace(w->position());
    }
    static engine::EventDispatcher& input() { return engine::EventDispatcher::instance(); }
    // The button type is the bit's index: type 3 gives 1 << 3 = 8.
    static uint32_t bit(int type) { return 1u << type; }
};

TEST_F(BattleControlsTest, PadSlideSwitchesDirectionInOneGestureAndAnyLiftReleasesBoth) {
    input().touchBegan(kFinger, centre("Button_left"));
    EXPECT_EQ(buttons(), bit(AttackButtonMoveLeft));
    // No touchEnded comes between the two halves, so the move itself must clear the left bit as it
    // sets the right one.
    input().touchMoved(kFinger, centre("Button_right"));
    EXPECT_EQ(buttons(), bit(AttackButtonMoveRight));
    input().touchMoved(kFinger, centre("Button_left"));
    EXPECT_EQ(buttons(), bit(AttackButtonMoveLeft));
    input().touchEnded(kFinger, centre("Button_left"));
    EXPECT_EQ(buttons(), 0u);

    // A touch that begins off the pad sets nothing, but its end still releases a held direction.
    input().keyDown("Right");
    input().touchBegan(kFinger, {640.0f, 400.0f});
    EXPECT_EQ(buttons(), bit(AttackButtonMoveRight));
    input().touchEnded(kFinger, {640.0f, 400.0f});
    EXPECT_EQ(buttons(), 0u);
    // The bit is already clear, but the dispatcher still has the key down. It is shared, so the
    // key is let go before the test ends.
    input().keyUp("Right");
}

TEST_F(BattleControlsTest, AttackBitStaysSetWhileTheFingerWandersOffTheButton) {
    input().touchBegan(kFinger, centre("Button_Attack"));
    EXPECT_EQ(buttons(), bit(AttackButtonAttack));
    input().touchMoved(kFinger, {640.0f, 400.0f});
    EXPECT_EQ(buttons(), bit(AttackButtonAttack)) << "the pad listener never sees the button's touch";
    input().touchEnded(kFinger, {640.0f, 400.0f});
    EXPECT_EQ(buttons(), 0u);
}

TEST_F(BattleControlsTest, SkillButtonsCountOnlyFromIdleOrRunAndStartTheirCooldown) {
    struct Case {
        GameEnum::BodyState state;
        bool accepted;
    };
    // The accepted states come last, and the final one leaves the button cooling for the key check
    // after the loop.
    const Case cases[] = {
        {GameEnum::Attack, false},      {GameEnum::Skill, false}, {GameEnum::Hurt, false},
        {GameEnum::KnockedDown, false}, {GameEnum::None, false},  {GameEnum::Idle, true},
        {GameEnum::Run, true},
    };
    engine::Button* skill2 = hud()->skillButton(1);
    ASSERT_NE(skill2, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // Clearing the requests is not enough between rows. The dial that the Idle row starts
        // would still block the button in the Run row, so refreshSkillButtons has to bring the
        // buttons back in line with the hero's skills.
        GameBLL::instance()->resetAllButtons();
        hud()->refreshSkillButtons();
        hero(0)->setBodyState(c.state);
        // The touch begins and ends with no frame between, so the battle has no chance to use up
        // the request before it is checked.
        input().touchBegan(kFinger, centre("Button_attack_2"));
        input().touchEnded(kFinger, centre("Button_attack_2"));
        EXPECT_EQ(buttons(), c.accepted ? bit(AttackButtonSkill2) : 0u) << "latched, not cleared on release";
        EXPECT_EQ(skill2->isTouchEnabled(), !c.accepted);
        EXPECT_EQ(skill2->childByTag(GameUILayer::kCooldownTag) != nullptr, c.accepted);
    }
    // A cooling button takes neither touch nor key.
    GameBLL::instance()->resetAllButtons();
    // Idle would allow a skill, so only the cooldown left by the last row can refuse the key. That
    // is why refreshSkillButtons is not called here.
    hero(0)->setBodyState(GameEnum::Idle);
    input().keyDown("I");
    input().keyUp("I");
    EXPECT_EQ(buttons(), 0u);
}

TEST_F(BattleControlsTest, KeysAndControllerSetTheSameBitsAsTheirButtons) {
    struct Case {
        const char* key;
        const char* controllerButton;
        const char* widget;  // null: the pad half is pressed through the pad listener
        uint32_t bits;
    };
    // Skill buttons count only from Idle or Run, so the skill rows depend on this.
    hero(0)->setBodyState(GameEnum::Idle);
    const Case cases[] = {
        {"Left", "dpleft", "Button_left", bit(AttackButtonMoveLeft)},
        {"d", "dpright", "Button_right", bit(AttackButtonMoveRight)},
        {"Space", "a", "Button_Attack", bit(AttackButtonAttack)},
        {"U", "x", "Button_attack_1", bit(AttackButtonSkill1)},
        {"4", "rightshoulder", "Button_attack_4", bit(AttackButtonSkill4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto sources = {0, 1, 2};
        std::vector<uint32_t> held;
        for (int source : sources) {
            // A skill request stays set after release and its button starts cooling. Without both
            // resets the second source would find the first one's bit still set and a button that
            // takes no press.
            GameBLL::instance()->resetAllButtons();
            hud()->refreshSkillButtons();
            if (source == 0)
                input().touchBegan(kFinger, centre(c.widget));
            else if (source == 1)
                input().keyDown(c.key);
            else
                input().controllerButton(1, c.controllerButton, true);
            // Read while the finger, key or button is still down. For the check after the release,
            // 0x3C keeps bits 2 to 5: the skill requests lie inside that range and stay, while
            // moves and attack lie outside it and must read 0.
            held.push_back(buttons());
            if (source == 0)
                input().touchEnded(kFinger, centre(c.widget));
            else if (source == 1)
                input().keyUp(c.key);
            else
                input().controllerButton(1, c.controllerButton, false);
            // Moves and attack are released with the finger or key; skill requests stay latched.
            EXPECT_EQ(buttons(), c.bits & 0x3Cu);
        }
        // All three sources are compared at once, so a failure shows which of them gave a
        // different mask.
        EXPECT_EQ(held, (std::vector<uint32_t>{c.bits, c.bits, c.bits}));
    }
}

TEST_F(BattleControlsTest, APressLetGoBeforeTheBattleReadsItStillCountsOnce) {
    // A click or a quick tap: down and up both reach the HUD before the next frame reads the buttons.
    struct Case {
        const char* key;
        const char* widget;
        int direction;  // 0: attack; -1, 1: a step left or right
    };
    const Case cases[] = {
        {"Space", "Button_Attack", 0},
        {"Left", "Button_left", -1},
        {"Right", "Button_right", 1},
    };
    // The distance the hero covers in one update, used below to measure how far a tap carries him.
    // At 0 the distance checks would mean nothing.
    const float step = static_cast<float>(hero(0)->getHeroModel()->moveSpeed);
    ASSERT_GT(step, 0.0f);
    for (const Case& c : cases) {
        for (const bool byKey : {false, true}) {
            SCOPED_TRACE(std::string(c.key) + (byKey ? " key" : " touch"));
            // Starts each round from the same place, far enough from the map's left end that a
            // step to the left is not cut short.
            hero(0)->setPositionX(600.0f);
            // The round before may still be playing out its attack or step. The start position is
            // read only after this wait, so leftover movement is not counted as part of the new
            // tap.
            ASSERT_TRUE(runUntil([] { return hero(0)->getBodyState() == GameEnum::Idle; }, 3.0f));
            const float before = hero(0)->position().x;
            if (byKey) {
                input().keyDown(c.key);
                input().keyUp(c.key);
            } else {
                input().touchBegan(kFinger, centre(c.widget));
                input().touchEnded(kFinger, centre(c.widget));
            }
            // With the mask already empty, whatever the hero does next can only come from a press
            // that was remembered.
            EXPECT_EQ(buttons(), 0u) << "nothing is held any more";
            frame();
            frame();
            if (c.direction == 0) {
                EXPECT_EQ(hero(0)->getBodyState(), GameEnum::Attack);
                // Once: a held button would chain the combo on; the tap's attack ends.
                EXPECT_TRUE(runUntil([] { return hero(0)->getBodyState() != GameEnum::Attack; }, 3.0f));
            } else {
                // Multiplying by the direction makes a step the right way positive for both sides:
                // from 600 to 595 with direction -1 gives (-5) * (-1) = 5.
                const float moved = (hero(0)->position().x - before) * static_cast<float>(c.direction);
                // The 0.01 allows for float rounding in the positions.
                EXPECT_GE(moved, step - 0.01f);
                for (int i = 0; i < 30; ++i)
                    frame();
                // A direction still held would have moved him about 32 steps after the 2 + 30
                // frames, so a bound of 4 tells a tap from a walk and leaves room for a short
                // run-out.
                EXPECT_LT((hero(0)->position().x - before) * static_cast<float>(c.direction), 4.0f * step)
                    << "the tap does not walk on";
            }
        }
    }
}

TEST_F(BattleControlsTest, ControllerStickMovesFromHalfDeflectionAndSwitchKeySwapsHeroes) {
    // The two large values lie past half deflection and press a direction. The 0.3 below falls
    // short of it and must release the direction just as a centred stick would.
    input().controllerAxis(1, "leftx", -0.8f);
    EXPECT_EQ(buttons(), bit(AttackButtonMoveLeft));
    input().controllerAxis(1, "leftx", 0.9f);
    EXPECT_EQ(buttons(), bit(AttackButtonMoveRight)) << "swinging the stick over switches in one move";
    input().controllerAxis(1, "leftx", 0.3f);
    EXPECT_EQ(buttons(), 0u);

    // Kept from before the switch, so the comparison below is with the same hero whatever hero(1)
    // returns afterwards.
    HeroBase* second = hero(1);
    input().keyDown("Tab");
    EXPECT_EQ(GameBLL::instance()->getMainHero(), hero(0)) << "the switch acts when the key is released";
    input().keyUp("Tab");
    EXPECT_EQ(GameBLL::instance()->getMainHero(), second);
    EXPECT_EQ(buttons(), 0u) << "the switch has no bit";
}

TEST_F(BattleControlsTest, SwitchingRestartsTheNewHerosCooldownDialsWhereTheyStand) {
    HeroBase* second = hero(1);
    // With 3 of 10 seconds left, 7 have passed, so the dial must stand at 70 percent rather than
    // start again from 0.
    second->getSkill(0)->cooldown = 10.0f;
    second->getSkill(0)->cooldownLeft = 3.0f;
    GameBLL::instance()->changeHero();
    hud()->refreshSkillButtons();
    engine::Button* skill1 = hud()->skillButton(0);
    auto* dial = dynamic_cast<engine::ProgressNode*>(skill1->childByTag(GameUILayer::kCooldownTag));
    ASSERT_NE(dial, nullptr);
    EXPECT_NEAR(dial->percentage(), 70.0f, 0.5f);
    EXPECT_FALSE(skill1->isTouchEnabled());
    // Only the first skill was set cooling, so the second button must have no dial, not even one
    // left over from the other hero.
    EXPECT_EQ(hud()->skillButton(1)->childByTag(GameUILayer::kCooldownTag), nullptr);
    // Waits 3.2 seconds, a little more than the 3 that were left. A dial restarted at the full 10
    // would still be locked by then.
    EXPECT_TRUE(runUntil([skill1] { return skill1->isTouchEnabled(); }, 3.2f));
}

TEST_F(BattleControlsTest, AButtonOfNoSkillAndMissingWidgetsAreSkipped) {
    // Idle allows skills, so the refusal below must come from the button's tag and not from the
    // hero's state.
    hero(0)->setBodyState(GameEnum::Idle);
    engine::Button* stray = engine::Button::create();
    stray->setTag(7);  // no skill: type 0
    // The handler is called directly, because a button outside the layout gets no touches from the
    // dispatcher. It tells the skill from the tag of the button passed in.
    hud()->skillAttack_ButtonOnTouch(stray, 0);
    EXPECT_EQ(buttons(), 0u);
    EXPECT_EQ(stray->childByTag(GameUILayer::kCooldownTag), nullptr) << "no cooldown for no skill";
    // Handlers without their widget still keep the button set right.
    hud()->Button_left_BtnOnTouch(nullptr, 0);
    EXPECT_EQ(buttons(), bit(AttackButtonMoveLeft));
    hud()->updateDirection({5.0f, 5.0f}, 3);
    EXPECT_EQ(buttons(), 0u);
    // With no button there is nothing to draw a dial on or to read a tag from, so both calls must
    // return and leave the button set empty.
    hud()->setButtonProgressTimer(nullptr, 1.0f, 0.0f);
    hud()->skillAttack_ButtonOnTouch(nullptr, 0);
    EXPECT_EQ(buttons(), 0u);
}

// Needs no running battle, as it checks only the table, in both directions: a binding's action
// must map to a battle action whose name is that same text again.
TEST(BattleControlsTable, EveryGameActionHasItsButtonAndOthersNone) {
    using Action = BattleControls::Action;
    // Goes through the default bindings themselves, so a newly bound action fails here until it
    // gets a battle button or is counted among the menu actions.
    for (const engine::ActionBinding& binding : GameControls::defaults()) {
        // Below, rfind with start position 0 can match only at the beginning, so it tests for the
        // prefix "focus_" and not for the word anywhere in the name.
        const auto action = BattleControls::forAction(binding.action);
        // The menus' and pop-ups' actions (confirm, back, the focus moves) press no battle button.
        const bool menus = binding.action == GameControls::kConfirm ||
                           binding.action == GameControls::kBack || binding.action.rfind("focus_", 0) == 0;
        if (menus) {
            EXPECT_EQ(action, std::nullopt) << binding.action;
            continue;
        }
        // Fatal, because the optional is dereferenced on the next line.
        ASSERT_TRUE(action.has_value()) << binding.action;
        EXPECT_EQ(BattleControls::name(*action), binding.action);
    }
    EXPECT_EQ(BattleControls::forAction("skill_1"), Action::Skill1);
    // An unknown name and an empty one both give no action, so callers have to check the result
    // before using it.
    EXPECT_EQ(BattleControls::forAction("jump"), std::nullopt);
    EXPECT_EQ(BattleControls::forAction(""), std::nullopt);
}

}  // namespace
