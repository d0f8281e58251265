// The HUD's displays: the main hero's figures and bars, the combo counter and the skill cool-down dials.
#include <string>

#include "BattleWorld.h"
#include "engine/scene/LabelText.h"
#include "engine/scene/ProgressNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextWidget.h"

namespace {

// Checks what the battle HUD displays by changing the data behind it and reading the widgets back.
// Hero figures are written straight into the hero's record and pushed with updateHeroState; combo
// hits go through the controller's viewComboCount; a dial is started with setButtonProgressTimer.
// Widgets are found by name in the HUD's layout, and animations move on only when a test runs a
// frame, so a check made right after a call sees the state before any easing.
class BattleHudTest : public BattleWorld {
  protected:
    static std::string text(const char* name) {
        auto* widget = engine::LayoutReader::find<engine::TextWidget>(hud()->layoutRoot(), name);
        // A missing widget yields a text that names it, so the failed comparison says which one
        // was not found.
        return widget ? widget->text() : "<missing " + std::string(name) + ">";
    }
    static engine::LoadingBar* bar(const char* name) {
        return engine::LayoutReader::find<engine::LoadingBar>(hud()->layoutRoot(), name);
    }
    static std::string comboText() {
        auto* label = dynamic_cast<engine::LabelText*>(hud()->comboLabel());
        return label ? label->text() : "<no combo label>";
    }
};

TEST_F(BattleHudTest, FiguresAndBarsShowTheHeroClampedAndEasedOverATenthOfASecond) {
    startBattle(0, {0});
    // This is the hero's own record, not a copy: the HUD reads whatever is written here at its
    // next update.
    HeroModel* record = hero(0)->getHeroModel();
    struct Case {
        int health, maxHealth, experience, needed;
        const char* shownHealth;
        float healthPercent, expPercent;
    };
    // In the first row 50 of 200 and 30 of 120 both make 25 %. In the last, 300 of 200 would be
    // 150 % and is cut to 100, while the figure still reads 300.
    const Case cases[] = {
        {50, 200, 30, 120, "50", 25.0f, 25.0f},
        {0, 200, 0, 120, "0", 0.0f, 0.0f},
        {-35, 200, 0, 120, "0", 0.0f, 0.0f},          // overkill reads 0, not a negative figure or bar
        {10, 0, 5, 0, "10", 0.0f, 0.0f},              // a maximum of 0 is an empty bar, not a division by 0
        {300, 200, 150, 120, "300", 100.0f, 100.0f},  // above the maximum the bar is full, no more
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        record->health = c.health;
        record->maxHealth = c.maxHealth;
        record->experience = c.experience;
        record->experienceNeeded = c.needed;
        // With false the bars jump to their values, so they can be checked without running a
        // frame.
        hud()->updateHeroState(hero(0), false);
        EXPECT_EQ(text("currHP"), c.shownHealth);
        EXPECT_EQ(text("maxHP"), std::to_string(c.maxHealth));
        EXPECT_EQ(text("currExp"), std::to_string(c.experience));
        EXPECT_EQ(text("maxExp"), std::to_string(c.needed));
        EXPECT_FLOAT_EQ(bar("HealthBar")->percent(), c.healthPercent);
        // The bar named ManaBar shows experience, not mana.
        EXPECT_FLOAT_EQ(bar("ManaBar")->percent(), c.expPercent);
    }
    EXPECT_EQ(text("t_LV"), std::to_string(record->level));

    // Animated: the bar moves from where it stands and arrives after 0.1 s.
    record->health = 200;
    record->maxHealth = 200;
    // Puts the bar at 200 of 200, a known 100 %, as the starting point of the eased change.
    hud()->updateHeroState(hero(0), false);
    record->health = 100;
    hud()->updateHeroState(hero(0), true);
    EXPECT_FLOAT_EQ(bar("HealthBar")->percent(), 100.0f) << "no jump";
    frame(0.05f);
    EXPECT_GT(bar("HealthBar")->percent(), 50.0f);
    EXPECT_LT(bar("HealthBar")->percent(), 100.0f);
    // 0.11 s in all, just past the tenth of a second the easing takes, so the bar stands at 100 of
    // 200.
    frame(0.06f);
    EXPECT_FLOAT_EQ(bar("HealthBar")->percent(), 50.0f);
}

TEST_F(BattleHudTest, EachHitRestartsTheComboWhoseEndResetsAndHidesIt) {
    GameBLL* battle = startBattle(0, {0});
    engine::Node* combo = hud()->comboNode();
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isVisible());
    battle->viewComboCount();
    EXPECT_TRUE(combo->isVisible());
    EXPECT_EQ(comboText(), "*1");
    // Short enough for the combo to be still running, so the second hit adds to it instead of
    // starting a new one.
    frame(0.2f);
    battle->viewComboCount();
    EXPECT_EQ(comboText(), "*2");
    EXPECT_EQ(battle->getComboCount(), 2);
    // No more hits: the timeline runs out, the count goes back to 0 and the counter hides.
    EXPECT_TRUE(runUntil([combo] { return !combo->isVisible(); }, 5.0f));
    EXPECT_EQ(battle->getComboCount(), 0);
    battle->viewComboCount();
    EXPECT_EQ(comboText(), "*1") << "a new combo starts from 1";
}

TEST_F(BattleHudTest, ASkillDialFillsThenTheButtonIsWhiteBrightAndTouchableAgain) {
    startBattle(0, {0});
    engine::Button* skill2 = hud()->skillButton(1);
    ASSERT_NE(skill2, nullptr);
    // The dial takes its duration from the hero's skill of the same index as the button, so it is
    // set before the dial starts.
    hero(0)->getSkill(1)->cooldown = 2.0f;
    hud()->setButtonProgressTimer(skill2, 0.0f, 0.0f);
    auto* dial = dynamic_cast<engine::ProgressNode*>(skill2->childByTag(GameUILayer::kCooldownTag));
    ASSERT_NE(dial, nullptr);
    EXPECT_FALSE(skill2->isTouchEnabled());
    EXPECT_FALSE(skill2->isBright());
    frame(1.0f);
    EXPECT_NEAR(dial->percentage(), 50.0f, 1.0f) << "the whole cool-down: 0 to 100 over 2 s";
    ASSERT_TRUE(runUntil([skill2] { return skill2->isTouchEnabled(); }, 1.2f));
    // The button becomes touchable first; one more frame lets the dial's last step finish before
    // it is looked for.
    frame();
    EXPECT_TRUE(skill2->isBright());
    EXPECT_EQ(skill2->color().r, 255);
    EXPECT_EQ(skill2->color().g, 255);
    EXPECT_EQ(skill2->color().b, 255);
    EXPECT_EQ(skill2->childByTag(GameUILayer::kCooldownTag), nullptr) << "the dial removes itself";
}

TEST_F(BattleHudTest, ASkillWithoutACooldownStartsNoDial) {
    startBattle(0, {0});
    engine::Button* skill1 = hud()->skillButton(0);
    ASSERT_NE(skill1, nullptr);
    // With no time to wait there is nothing to fill, and the button must not be left dark or
    // untouchable.
    hero(0)->getSkill(0)->cooldown = 0.0f;
    hud()->setButtonProgressTimer(skill1, 0.0f, 0.0f);
    EXPECT_EQ(skill1->childByTag(GameUILayer::kCooldownTag), nullptr);
    EXPECT_TRUE(skill1->isTouchEnabled());
    EXPECT_TRUE(skill1->isBright());
}

TEST_F(BattleHudTest, TheSwitchButtonShowsOnlyWithTwoHeroes) {
    startBattle(0, {0});
    auto* button = engine::LayoutReader::find<engine::Widget>(hud()->layoutRoot(), "Button_qiehuan");
    // Tells a button that is missing from the layout from one that is there but hidden.
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isVisible());
}

}  // namespace
