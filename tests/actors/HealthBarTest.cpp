/*
 * Checks the timing of the health bar and of the hit tint by advancing the scene in small steps
 * and reading the state in between. A bar has a front layer that jumps to the new value and an
 * optional back layer that waits 0.1 s and then drains for 0.2 s; the end of that drain also hides
 * an empty bar. The tint swaps the shader on the skins of an armature and restores it 0.1 s of
 * game time later. Checks are placed shortly before and after those moments, so a changed duration
 * needs new times here.
 */
#include "ActorWorld.h"
#include "Classes/GameObject/ActorTint.h"
#include "Classes/GameObject/HealthBarCompoment.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/armature/Skin.h"
#include "engine/scene/ProgressNode.h"

namespace {

class HealthBarTest : public ActorWorld {
  protected:
    // An empty `back` gives a bar with the front layer alone.
    HealthBarCompoment* makeBar(const char* back = "imgs/hero_xuetiao_2.png") {
        HealthBarCompoment* bar =
            HealthBarCompoment::create("imgs/xuetiao_beijing.png", "imgs/hero_xuetiao.png", back);
        EXPECT_NE(bar, nullptr);
        scene_->addChild(bar);
        return bar;
    }
    static void seconds(float s) {
        // Steps of 0.01 s keep the checks close to the moments they aim at. Adding 0.5 rounds to
        // the nearest count, so a product just under 9 for 0.09 s still gives 9 steps.
        for (int i = 0, n = static_cast<int>(s * 100.0f + 0.5f); i < n; ++i)
            frame(0.01f);
    }
};

TEST_F(HealthBarTest, FrontDropsAtOnceAndTheBackFollowsAfterADelay) {
    HealthBarCompoment* bar = makeBar();
    ASSERT_NE(bar->frontBar(), nullptr);
    ASSERT_NE(bar->backBar(), nullptr);
    EXPECT_GT(bar->contentSize().width, 0.0f);
    // The back layer lies under the front one, so the part just lost shows beside the shorter
    // front until it has drained.
    EXPECT_EQ(bar->backBar()->zOrder(), 1);
    EXPECT_EQ(bar->frontBar()->zOrder(), 2);
    EXPECT_FLOAT_EQ(bar->frontBar()->percentage(), 100.0f);

    bar->setHpPercentage(60.0f);
    EXPECT_FLOAT_EQ(bar->frontBar()->percentage(), 60.0f);
    // Still inside the 0.1 s delay. At 0.2 s the drain is half done, 100 - 40 / 2 = 80, and by 0.4
    // s it has long reached 60.
    seconds(0.09f);
    EXPECT_FLOAT_EQ(bar->backBar()->percentage(), 100.0f);
    seconds(0.11f);  // half of the drain
    EXPECT_NEAR(bar->backBar()->percentage(), 80.0f, 1.0f);
    seconds(0.2f);
    EXPECT_FLOAT_EQ(bar->backBar()->percentage(), 60.0f);
    EXPECT_TRUE(bar->isVisible());
}

TEST_F(HealthBarTest, SecondHitRestartsTheDrainFromTheFrontValueBeforeIt) {
    HealthBarCompoment* bar = makeBar();
    bar->setHpPercentage(60.0f);
    seconds(0.05f);
    bar->setHpPercentage(30.0f);
    EXPECT_FLOAT_EQ(bar->frontBar()->percentage(), 30.0f);
    EXPECT_FLOAT_EQ(bar->backBar()->percentage(), 100.0f) << "the first drain had not begun";
    // The delay starts again with the second hit, so the drain is 0.01 s old: 60 - 30 × 0.05 =
    // 58.5. After another 0.1 s it is 60 - 30 × 0.55 = 43.5. The tolerance of 1.6 covers one step
    // of 0.01 s, which is worth 1.5.
    seconds(0.11f);
    EXPECT_NEAR(bar->backBar()->percentage(), 58.5f, 1.6f) << "the new drain starts at 60";
    seconds(0.1f);
    EXPECT_NEAR(bar->backBar()->percentage(), 43.5f, 1.6f);
    seconds(0.2f);
    EXPECT_FLOAT_EQ(bar->backBar()->percentage(), 30.0f);
}

TEST_F(HealthBarTest, ReachingZeroHidesTheBarWhenTheDrainEnds) {
    struct Case {
        const char* what;
        const char* back;
        bool hides;
    };
    const Case cases[] = {{"two layers", "imgs/hero_xuetiao_2.png", true}, {"front only", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HealthBarCompoment* bar = makeBar(c.back);
        EXPECT_EQ(bar->backBar() != nullptr, c.hides);
        bar->setHpPercentage(0.0f);
        // Delay and drain end at 0.3 s, between the checks at 0.25 s and 0.35 s. Without a back
        // layer there is no drain to end, so that bar stays visible even at 0.
        seconds(0.25f);
        EXPECT_TRUE(bar->isVisible());
        seconds(0.1f);
        EXPECT_EQ(bar->isVisible(), !c.hides);
        bar->setHpPercentage(50.0f);  // healing afterwards does not show it again
        seconds(0.4f);
        EXPECT_EQ(bar->isVisible(), !c.hides);
    }
}

// The frame picture is essential and its absence gives no bar at all; a missing front picture
// leaves a bar without a front layer, which must still accept new values.
TEST_F(HealthBarTest, MissingFramePictureGivesNoBar) {
    EXPECT_EQ(HealthBarCompoment::create("imgs/none.png", "imgs/hero_xuetiao.png", ""), nullptr);
    HealthBarCompoment* bar = HealthBarCompoment::create("imgs/xuetiao_beijing.png", "imgs/none.png", "");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->frontBar(), nullptr);
    bar->setHpPercentage(10.0f);  // nothing to change, nothing breaks
}

TEST_F(HealthBarTest, TintPutsTheShaderOnEverySkinAndRestoresItAfterATenthOfScaledTime) {
    engine::ArmatureDataRegistry::instance().addFile("guge/kelm_enemy_3.csb");
    engine::Armature* armature = engine::Armature::create("kelm_enemy_3");
    ASSERT_NE(armature, nullptr);
    scene_->addChild(armature);
    engine::GLProgram* red = engine::ProgramCache::instance().fromFragmentFile(ActorTint::kHeroTint);
    engine::GLProgram* gold = engine::ProgramCache::instance().fromFragmentFile(ActorTint::kEnemyTint);
    engine::GLProgram* reset = engine::ProgramCache::instance().fromFragmentFile(ActorTint::kRestore);
    ASSERT_TRUE(red && gold && reset);
    // Finding no skin counts as false, so an armature without pictures cannot pass unnoticed.
    const auto everySkin = [&](engine::GLProgram* program) {
        int skins = 0;
        for (engine::Bone* bone : armature->bones())
            for (engine::Skin* skin : bone->skins()) {
                ++skins;
                if (skin->program() != program)
                    return false;
            }
        return skins > 0;
    };
    // At half speed 0.1 s of game time takes 0.2 s of frames: the tint is still there after 0.15 s
    // and gone after 0.21 s.
    engine::Scheduler::instance().setTimeScale(0.5f);
    ActorTint::run(armature, ActorTint::kEnemyTint);
    frame(0.0f);
    EXPECT_TRUE(everySkin(gold));
    seconds(0.15f);  // 0.075 s of game time
    EXPECT_TRUE(everySkin(gold));
    seconds(0.06f);
    EXPECT_TRUE(everySkin(reset));

    // A second hit while the first tint runs: both sequences run out, and the last restore wins.
    ActorTint::run(armature, ActorTint::kHeroTint);
    seconds(0.1f);
    ActorTint::run(armature, ActorTint::kHeroTint);
    seconds(0.05f);
    EXPECT_TRUE(everySkin(red));
    // The second tint does not replace the first. They end 0.2 s and 0.3 s after the first began,
    // and the check after 0.35 s finds both gone.
    EXPECT_EQ(armature->runningActionCount(), 2u);
    seconds(0.2f);
    EXPECT_TRUE(everySkin(reset));
    EXPECT_EQ(armature->runningActionCount(), 0u);
}

// There is no expectation to read: the test passes if 0.2 s, twice the length of the tint, go by
// without a crash.
TEST_F(HealthBarTest, ArmatureRemovedDuringATintIsNotTouchedAfterwards) {
    engine::ArmatureDataRegistry::instance().addFile("guge/kelm_hero_2.csb");
    engine::Armature* armature = engine::Armature::create("kelm_hero_2");
    ASSERT_NE(armature, nullptr);
    scene_->addChild(armature);
    ActorTint::run(armature, ActorTint::kHeroTint);
    frame();
    armature->removeFromParent();  // the removal stops its actions; the restore never runs on freed memory
    seconds(0.2f);
}

}  // namespace
