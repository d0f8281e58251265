/*
 * Runs the four hero classes through their movements and compares what comes out with tables of
 * expected values: the next chain step, a push, a hit volume, a heal, a sound or a hidden node.
 * The movement playing on the armature decides most of these results, so a test first plays or
 * changes a movement and then asks the hero. One fixture puts heroes in a scene with a recording
 * game layer and a silent audio backend. The other checks the skill rules against the records in
 * the database, where a class index also selects a block of four skills.
 */
#include <cstring>
#include <string>
#include <vector>

#include "ActorWorld.h"
#include "Classes/GameBLL/SkillBLL.h"
#include "Classes/GameObject/AttackObject.h"
#include "Classes/GameObject/HealthBarCompoment.h"
#include "Classes/GameObject/HeroAssassin.h"
#include "Classes/GameObject/HeroBow.h"
#include "Classes/GameObject/HeroKnight.h"
#include "Classes/GameObject/HeroMan.h"
#include "RecordingGameLayer.h"
#include "engine/armature/Armature.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/SilentAudioBackend.h"

namespace {

using engine::Point;
using engine::Rect;

// The numbers are data keys as well as labels: getHero() takes them to find the hero record, and a
// class's skills start at record index * 4. Renumbering would pair a class with another's data.
enum Class { Man = 0, Bow = 1, Assassin = 2, Knight = 3 };

// Movement slots as the hero classes number them: attackMove1..5, then skillMove1..4.
const char* slotName(const ActionFileModel& f, int slot) {
    // Slots 0 to 4 are attacks and 5 to 8 are skills, so slot - 5 is the index for getSkill():
    // slot 7 is skillMove3 and getSkill(2). There is no range check, so a caller with further
    // movements, such as the sound test, must sort those out before calling.
    const char* names[9] = {f.attackMove1, f.attackMove2, f.attackMove3, f.attackMove4, f.attackMove5,
                            f.skillMove1,  f.skillMove2,  f.skillMove3,  f.skillMove4};
    return names[slot];
}

class HeroClassesTest : public ActorWorld {
  protected:
    // The base set-up runs first because scene_ is needed straight after it. The layer is then
    // registered with GameBLL, so that hero code reports to an object the tests can read.
    void SetUp() override {
        ActorWorld::SetUp();
        layer_ = RecordingGameLayer::create();
        scene_->addChild(layer_);
        GameBLL::instance()->setGameLayer(layer_);
        engine::AudioPlayer::instance().reset();
    }
    // Undoes the set-up in reverse: the audio player is cleared before the world goes, so sounds
    // recorded by one test cannot show up in the next.
    void TearDown() override {
        engine::AudioPlayer::instance().reset();
        ActorWorld::TearDown();
    }

    // Any index other than 0, 1 or 2 gives a knight. The hero already has its skills at this
    // point, but its hero record is loaded separately by makeClassHero().
    static HeroBase* createClass(int index) {
        switch (index) {
            case Man:
                return HeroMan::create();
            case Bow:
                return HeroBow::create();
            case Assassin:
                return HeroAssassin::create();
            default:
                return HeroKnight::create();
        }
    }
    // A hero of class `index` loaded from its record, in the scene at `at`, facing right or left.
    HeroBase* makeClassHero(int index, Point at = {400.0f, 128.0f}, bool right = true) {
        // The scene takes the hero at the end, once it has its record, position and facing. Tests
        // that build many heroes remove each one again, so that they don't pile up in the scene.
        HeroBase* hero = createClass(index);
        hero->loadData(HeroModelBLL::create(GameDatabase::path())->getHero(index));
        hero->setInitPosition(at);
        hero->setFacing({right ? 1.0f : -1.0f, 0.0f});
        scene_->addChild(hero);
        return hero;
    }
    // Advances the hero's armature alone (no scene frame) until its movement is `completion` done.
    static void advanceTo(HeroBase* hero, double completion) {
        // The zero-length update passes no time before the first look at the state. After that the
        // steps are 1/600 s, so for a one-second movement at normal speed the overshoot is below
        // 0.002, far less than the 0.02 margin the chain test uses. The loop also ends when the
        // movement stops playing, which is how a completion of 1.0 runs a movement out.
        engine::ArmatureAnimation& animation = hero->getArmature()->animation();
        animation.update(0.0f);
        while (animation.isPlaying() && animation.completion() < completion)
            animation.update(1.0f / 600.0f);
    }
    // Names come in the order the effects started, counted from the last clearRecord() or player
    // reset, so a test that wants a single movement's sounds clears the record just before playing
    // it.
    static std::vector<std::string> effectsPlayed() {
        std::vector<std::string> names;
        for (const auto& effect : engine::AudioPlayer::instance().silentBackend()->record().effectsStarted)
            names.push_back(effect.name);
        return names;
    }

    RecordingGameLayer* layer_ = nullptr;
};

// Each pass of the inner loop leaves the hero in the following step, which is where the next pass
// begins. The passes therefore depend on one another, and the ASSERTs stop the test once the chain
// is out of step.
TEST_F(HeroClassesTest, ChainWaitsForEachStepsThresholdThenMovesOn) {
    struct Case {
        int index;
        std::vector<double> thresholds;
    };
    // The length of a threshold list is also the length of that class's chain: five steps for the
    // assassin, four for the others.
    const Case cases[] = {{Man, {0.6, 0.4, 0.65, 0.99}},
                          {Bow, {0.6, 0.6, 0.6, 0.99}},
                          {Assassin, {0.9, 0.9, 0.9, 0.9, 0.99}},
                          {Knight, {0.96, 0.94, 0.65, 0.99}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        HeroBase* hero = makeClassHero(c.index);
        const ActionFileModel& f = *hero->getActionFileMode();
        const int steps = static_cast<int>(c.thresholds.size());
        ASSERT_EQ(hero->commonAttack(), slotName(f, 0)) << "nothing playing: step 1";
        EXPECT_EQ(hero->getBodyState(), GameEnum::Attack);
        for (int k = 0; k < steps; ++k) {
            SCOPED_TRACE(k + 1);
            // Stops just short of the threshold: for the brawler's first step that is 0.58 against
            // 0.6. The press must then return the movement already playing.
            advanceTo(hero, c.thresholds[k] - 0.02);
            ASSERT_EQ(hero->getAnimateState(slotName(f, k)), GameEnum::Playing);
            EXPECT_EQ(hero->commonAttack(), slotName(f, k)) << "pressed before the threshold: no change";
            advanceTo(hero, c.thresholds[k]);
            // The movement must still be running here. A finished one would also lead to step 1,
            // so at the last step the wrap-around could not be told from a chain that simply
            // started over.
            ASSERT_EQ(hero->getAnimateState(slotName(f, k)), GameEnum::Playing);
            // The last step wraps to the first: with four steps, k = 3 gives (3 + 1) % 4 = 0,
            // which is attackMove1.
            const char* next = slotName(f, (k + 1) % steps);
            EXPECT_EQ(hero->commonAttack(), next);
            EXPECT_EQ(hero->getArmature()->animation().currentMovementName(), next);
        }
    }
}

// Starting an attack scales the velocity, 6.0 becoming 0.6. The second half lets step 1 finish
// without another press, after which the chain begins again at attackMove1 and does not go on to
// step 2.
TEST_F(HeroClassesTest, AttackKeepsATenthOfTheVelocityAndAChainEndingStartsOver) {
    HeroBase* hero = makeClassHero(Man);
    hero->setVelocity({6.0f, 0.0f});
    hero->commonAttack();
    EXPECT_FLOAT_EQ(hero->getVelocity().x, 0.6f);
    const ActionFileModel& f = *hero->getActionFileMode();
    advanceTo(hero, 1.0);  // step 1 runs out: the state drops to None
    EXPECT_EQ(hero->getBodyState(), GameEnum::None);
    EXPECT_EQ(hero->commonAttack(), f.attackMove1);
}

// The strings "move1" to "move5" are frame event names, not movement slots, and no movement is
// played first: the class and the event alone give the push. The rate is distance over time, so
// the archer's -150 in 0.2 s is -750 per second, the sign carried through.
TEST_F(HeroClassesTest, PushFrameEventsFollowEachClassTable) {
    struct Case {
        int index;
        const char* event;
        float seconds;  // 0: no push
        float distance;
    };
    const Case cases[] = {
        {Man, "move1", 0, 0},           {Man, "move2", 0.1f, 25},       {Man, "move3", 0.1f, 25},
        {Man, "move4", 0.2f, 70},       {Man, "move5", 0.1f, 170},      {Knight, "move1", 0, 0},
        {Knight, "move4", 0.2f, 70},    {Knight, "move5", 0.1f, 170},   {Assassin, "move1", 0.1f, 25},
        {Assassin, "move2", 0.1f, 35},  {Assassin, "move3", 0.1f, 100}, {Assassin, "move4", 0.3f, 500},
        {Assassin, "move5", 0.1f, 170}, {Bow, "move1", 0.2f, -150},     {Bow, "move2", 0.2f, -70},
        {Bow, "move3", 0, 0},           {Bow, "move4", 0.15f, -70},     {Bow, "move5", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " " + c.event);
        // A fresh hero per row keeps the push of an earlier event from being read as the result of
        // this one.
        HeroBase* hero = makeClassHero(c.index);
        hero->frameEvent(nullptr, c.event, 0, 0);
        EXPECT_FLOAT_EQ(hero->getPushDistance(), c.distance);
        // Rows without a push have a time of 0, which would make the expected rate a division by
        // zero, so for them the distance of 0 is the whole check.
        if (c.seconds > 0) {
            EXPECT_FLOAT_EQ(hero->getPushRate(), c.distance / c.seconds);
        }
        hero->removeFromParent();
    }
}

// Slot 4 has no row for the brawler or the knight, whose chains end at slot 3. Both facings are
// tried because a box that is not centred switches to the other side of the hero.
TEST_F(HeroClassesTest, MeleeVolumesByMovement) {
    struct Case {
        int index;
        int slot;
        float repel;
        bool centred;
    };
    // Every cell of the close-range classes; the knight's skill A heals instead (tested below).
    const Case cases[] = {
        {Man, 1, 25, false},      {Man, 2, 70, false},      {Man, 3, 25, false},
        {Man, 0, 0, false},       {Man, 6, 175, false},     {Man, 7, 180, false},
        {Man, 8, 120, false},     {Man, 5, 0, false},       {Knight, 0, 20, false},
        {Knight, 1, 10, false},   {Knight, 2, 35, false},   {Knight, 3, 0, false},
        {Knight, 6, 180, false},  {Knight, 7, 290, false},  {Knight, 8, 0, false},
        {Assassin, 0, 25, false}, {Assassin, 1, 25, false}, {Assassin, 2, 100, false},
        {Assassin, 3, 25, false}, {Assassin, 4, 35, false}, {Assassin, 5, 20, false},
        {Assassin, 6, 20, true},  {Assassin, 7, 255, true}, {Assassin, 8, 10, false},
    };
    for (bool right : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.index) + " slot " + std::to_string(c.slot) +
                         (right ? " right" : " left"));
            HeroBase* hero = makeClassHero(c.index, {500.0f, 140.0f}, right);
            // The movement has to be playing before createAttackObject() is called, as the
            // volume's damage, reach and repel power are chosen by it.
            hero->playAnimate(slotName(*hero->getActionFileMode(), c.slot));
            engine::Retained<AttackObject> volume(hero->createAttackObject());
            ASSERT_NE(volume.get(), nullptr);
            const HeroModel* record = hero->getHeroModel();
            int attack = record->attack;
            float reach = static_cast<float>(record->attackDistance);
            // Basic attacks use the hero record, skills their own record. The two parts of a
            // skill's damage are divided separately as integers, and both round down: damage 10,
            // attack 5 and 3 hits give 3 + 1 = 4, while (10 + 5) / 3 would give 5.
            if (c.slot >= 5) {
                const SkillModel* skill = hero->getSkill(c.slot - 5);
                attack = skill->damage / skill->hits + record->attack / skill->hits;
                reach = static_cast<float>(skill->reach);
            }
            const float height = c.index == Assassin ? 100.0f : 200.0f;
            // A rectangle is stored by its left edge. With the hero at 500 and a reach of 120,
            // that edge is 440 when centred, 500 facing right and 380 facing left.
            const float left = c.centred ? 500.0f - reach / 2 : (right ? 500.0f : 500.0f - reach);
            EXPECT_EQ(volume->getAttackObject(), hero);
            EXPECT_EQ(volume->getAttack(), attack);
            EXPECT_FLOAT_EQ(volume->getRepelPower(), c.repel);
            EXPECT_EQ(volume->getAttRange(), (Rect{left, 140.0f, reach, height}));
            hero->removeFromParent();
        }
    }
}

// The classes differ on a movement that is no attack: the assassin returns null, so a caller must
// be ready for no volume, while the brawler still builds one.
TEST_F(HeroClassesTest, AssassinOutsideItsChainAndSkillsBuildsNoVolume) {
    HeroBase* assassin = makeClassHero(Assassin);
    assassin->playAnimate(assassin->getActionFileMode()->idleMove);
    EXPECT_EQ(assassin->createAttackObject(), nullptr);
    HeroBase* brawler = makeClassHero(Man);
    brawler->playAnimate(brawler->getActionFileMode()->idleMove);
    engine::Retained<AttackObject> volume(brawler->createAttackObject());
    ASSERT_NE(volume.get(), nullptr) << "the brawler strikes with its attack distance whatever it plays";
    EXPECT_FLOAT_EQ(volume->getAttRange().size.width,
                    static_cast<float>(brawler->getHeroModel()->attackDistance));
}

// A brawler that keeps the hit volumes it would hand to the battle.
class CapturingMan : public HeroMan {
  public:
    // releaseLater() leaves the new hero to the release pool, as no owner is named here. The
    // caller must give it one, and the test does so by adding it to the scene.
    static CapturingMan* create() {
        auto* hero = new CapturingMan();
        hero->releaseLater();
        return hero;
    }
    // Takes the place of the normal hand-over, so the volumes stay here for inspection. Holding
    // them as Retained keeps them alive after frameEvent() returns.
    void attackEvent(AttackObject* attack) override { volumes.emplace_back(attack); }
    std::vector<engine::Retained<AttackObject>> volumes;
};

TEST_F(HeroClassesTest, HitFrameEventsHandTheVolumeOnWithTheirFlag) {
    CapturingMan* hero = CapturingMan::create();
    hero->loadData(HeroModelBLL::create(GameDatabase::path())->getHero(Man));
    scene_->addChild(hero);
    const ActionFileModel& f = *hero->getActionFileMode();
    hero->playAnimate(f.attackMove4);
    // Two of these five events are hits, and each builds one volume; the push and shake events
    // must build none. The event sets the hit-down flag, while the movement sets the rest, hence
    // the repel power of 25 listed for the brawler's slot 3.
    for (const char* event : {f.hitDownEvent, f.hitEvent, "move5", "move4", "shake1"})
        hero->frameEvent(nullptr, event, 0, 0);
    ASSERT_EQ(hero->volumes.size(), 2u);
    EXPECT_TRUE(hero->volumes[0]->getIsHitDown());
    EXPECT_FALSE(hero->volumes[1]->getIsHitDown());
    EXPECT_FLOAT_EQ(hero->volumes[0]->getRepelPower(), 25.0f);
    hero->volumes.clear();  // each volume retains its attacker: let go of the cycle
}

// For this skill createAttackObject() works by side effect: it raises the health in the record,
// tells the layer the amount and returns null.
TEST_F(HeroClassesTest, KnightSkillAHealsUpToTheMaximumAndStrikesNobody) {
    HeroBase* knight = makeClassHero(Knight);
    HeroModel* record = knight->getHeroModel();
    // Five points below the maximum leaves room for the heal to reach the cap. The layer is still
    // told the full computed amount, not the part that fitted under the cap.
    record->health = record->maxHealth - 5;
    knight->playAnimate(knight->getActionFileMode()->skillMove1);
    EXPECT_EQ(knight->createAttackObject(), nullptr);
    EXPECT_EQ(record->health, record->maxHealth);
    const SkillModel* heal = knight->getSkill(0);
    ASSERT_EQ(layer_->heals.size(), 1u);
    EXPECT_EQ(layer_->heals[0], heal->damage / heal->hits + record->attack / heal->hits);
}

// A skill record may say 0 or fewer hits; the value then divides by 1 (it used to divide by zero).
TEST_F(HeroClassesTest, SkillOfNoHitsCountsOneHit) {
    // Zero and a negative count are both tried, on a strike and on the knight's heal, since both
    // divide by the number of hits.
    for (int hits : {0, -3}) {
        SCOPED_TRACE(hits);
        HeroBase* brawler = makeClassHero(Man);
        // The change is made on the hero's own skill in memory, before the movement plays. Index 1
        // belongs to skillMove2.
        brawler->getSkill(1)->hits = hits;
        brawler->playAnimate(brawler->getActionFileMode()->skillMove2);
        engine::Retained<AttackObject> volume(brawler->createAttackObject());
        ASSERT_NE(volume.get(), nullptr);
        EXPECT_EQ(volume->getAttack(), brawler->getSkill(1)->damage + brawler->getHeroModel()->attack);

        HeroBase* knight = makeClassHero(Knight);
        knight->getSkill(0)->hits = hits;
        HeroModel* record = knight->getHeroModel();
        // Starting from 1 leaves the most room for the heal to show. With damage 30 and attack 20
        // the result is 51, or the maximum if that is lower.
        record->health = 1;
        knight->playAnimate(knight->getActionFileMode()->skillMove1);
        knight->createAttackObject();
        EXPECT_EQ(record->health,
                  std::min(record->maxHealth, 1 + knight->getSkill(0)->damage + record->attack));
    }
}

// Facing left, the box ends at the archer and starts one reach away: a reach of 300 would cover
// 200 to 500.
TEST_F(HeroClassesTest, ArcherSkillCFloorsWithinItsReach) {
    HeroBase* archer = makeClassHero(Bow, {500.0f, 128.0f}, false);
    archer->playAnimate(archer->getActionFileMode()->skillMove3);
    engine::Retained<AttackObject> volume(archer->createAttackObject());
    ASSERT_NE(volume.get(), nullptr);
    const float reach = static_cast<float>(archer->getSkill(2)->reach);
    EXPECT_EQ(volume->getAttRange(), (Rect{500.0f - reach, 128.0f, reach, 100.0f}));
    EXPECT_FLOAT_EQ(volume->getRepelPower(), 280.0f);
    EXPECT_TRUE(volume->getIsHitDown());
}

// Skill D reaches from the archer to the edge of the 1280-point screen; an archer past an edge reaches no
// further than the screen (the width used to go negative).
TEST_F(HeroClassesTest, ArcherSkillDReachesTheScreenEdgeAndNeverBeyond) {
    struct Case {
        float screenX;
        bool right;
        float width;
    };
    // The width is the distance to the edge faced, held between 0 and 1280. At 300 that is 1280 -
    // 300 = 980 to the right and 300 to the left. At -80 facing right it would be 1360 and is cut
    // to 1280; facing left it would be -80 and becomes 0.
    const Case cases[] = {{300, true, 980},    {300, false, 300}, {1500, true, 0},
                          {1500, false, 1280}, {-80, false, 0},   {-80, true, 1280}};
    layer_->setPosition(-1000.0f, 0.0f);  // the battle layer scrolled 1000 points to the left
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenX) + (c.right ? " right" : " left"));
        HeroBase* archer = makeClassHero(Bow, {}, c.right);
        // The helper put the archer in the scene, but it must hang under the scrolled layer for
        // its screen and layer positions to differ. It leaves the old parent first, and nothing
        // may drain the release pool between the two calls.
        archer->removeFromParent();
        layer_->addChild(archer);
        // Layer coordinates are the screen position plus the 1000 points scrolled, so screen x 300
        // is 1300 here. The volume's range is in layer coordinates too, which is why the left edge
        // below adds 1000 again.
        archer->setPosition(c.screenX + 1000.0f, 128.0f);
        archer->playAnimate(archer->getActionFileMode()->skillMove4);
        engine::Retained<AttackObject> volume(archer->createAttackObject());
        ASSERT_NE(volume.get(), nullptr);
        const Rect range = volume->getAttRange();
        EXPECT_FLOAT_EQ(range.size.width, c.width);
        EXPECT_FLOAT_EQ(range.minX(), c.right ? c.screenX + 1000.0f : c.screenX + 1000.0f - c.width);
        EXPECT_FLOAT_EQ(volume->getRepelPower(), 120.0f);
        EXPECT_FALSE(volume->getIsHitDown());
        archer->removeFromParent();
    }
}

TEST_F(HeroClassesTest, ArcherArrowHeightFollowsTheChainStep) {
    auto* archer = static_cast<HeroBow*>(makeClassHero(Bow));
    const ActionFileModel& f = *archer->getActionFileMode();
    // One archer plays all the rows in turn. Going from a skill back to attackMove2 and then to
    // running shows that the height follows the current movement and is not left over from the one
    // before.
    const struct {
        const char* movement;
        float height;
    } cases[] = {{f.attackMove1, 100}, {f.attackMove2, 71}, {f.attackMove3, 100}, {f.attackMove4, 82},
                 {f.skillMove1, 100},  {f.attackMove2, 71}, {f.runMove, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.movement);
        archer->playAnimate(c.movement);
        EXPECT_EQ(archer->getArrowOffset(), (Point{0.0f, c.height}));
    }
}

// The flag is worked out from the movement at the time of the read, so moving from skill B
// straight to skill C clears it although the hero stays in the Skill state.
TEST_F(HeroClassesTest, KnightSteersOnlyWhileSkillBPlays) {
    HeroBase* knight = makeClassHero(Knight);
    const ActionFileModel& f = *knight->getActionFileMode();
    EXPECT_FALSE(knight->readBevNodeInputData()->steerDuringSkill);
    knight->changeState(GameEnum::Skill, f.skillMove2);
    EXPECT_TRUE(knight->readBevNodeInputData()->steerDuringSkill);
    knight->changeState(GameEnum::Skill, f.skillMove3);
    EXPECT_FALSE(knight->readBevNodeInputData()->steerDuringSkill);
}

TEST_F(HeroClassesTest, AssassinSkillDHidesTheShadowOrTheBarUntilItEnds) {
    for (bool main : {true, false}) {
        SCOPED_TRACE(main ? "main hero" : "companion");
        HeroBase* assassin = makeClassHero(Assassin);
        assassin->setMainHero(main);
        // Which node vanishes depends on the role: the shadow for the main hero, the health bar
        // for a companion.
        engine::Node* hidden =
            main ? static_cast<engine::Node*>(assassin->getShadow()) : assassin->getHealthBar();
        // Checked before the skill starts, since a node that was hidden from the beginning would
        // make the next check pass for nothing.
        ASSERT_TRUE(hidden->isVisible());
        assassin->changeState(GameEnum::Skill, assassin->getActionFileMode()->skillMove4);
        advanceTo(assassin, 0.5);
        EXPECT_FALSE(hidden->isVisible());
        // Runs the movement to its end, and it is this ending that brings the node back. No other
        // state change is made here.
        advanceTo(assassin, 1.0);
        EXPECT_TRUE(hidden->isVisible());
        assassin->removeFromParent();
    }
}

TEST_F(HeroClassesTest, MovementSoundsByClass) {
    struct Case {
        int index;
        int slot;           // 0..8 as above; 9 hurtMove1, 10 dieMove, 11 idleMove
        const char* sound;  // null: silent
    };
    // File names are written out because they don't follow from class and slot: the assassin's
    // slot 1 plays a file from h1, and the archer's slot 2 plays A1.
    const Case cases[] = {
        {Man, 0, "sound/h1/A1.mp3"},
        {Man, 3, "sound/h1/A4.mp3"},
        {Man, 9, "sound/h1/Q.mp3"},
        {Man, 10, "sound/h1/Die.mp3"},
        {Man, 8, "sound/heromanskill_4.mp3"},
        {Assassin, 1, "sound/h1/A2.mp3"},
        {Assassin, 4, nullptr},
        {Assassin, 9, "sound/h3/Q.mp3"},
        {Assassin, 5, "sound/heroassassinskill_1.mp3"},
        {Bow, 2, "sound/h2/A1.mp3"},
        {Bow, 3, "sound/h2/A4.mp3"},
        {Bow, 10, "sound/h2/Die.mp3"},
        {Bow, 6, "sound/herobowskill_2.mp3"},
        {Knight, 0, nullptr},
        {Knight, 9, nullptr},
        {Knight, 7, "sound/heroknightskill_3.mp3"},
        {Man, 11, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " slot " + std::to_string(c.slot));
        HeroBase* hero = makeClassHero(c.index);
        const ActionFileModel& f = *hero->getActionFileMode();
        const char* movement = c.slot < 9     ? slotName(f, c.slot)
                               : c.slot == 9  ? f.hurtMove1
                               : c.slot == 10 ? f.dieMove
                                              : f.idleMove;
        // Cleared after the hero is built, so that what is left in the record comes from the one
        // playAnimate() call below.
        engine::AudioPlayer::instance().silentBackend()->clearRecord();
        hero->playAnimate(movement);
        if (c.sound)
            EXPECT_EQ(effectsPlayed(), std::vector<std::string>{c.sound});
        else
            EXPECT_TRUE(effectsPlayed().empty());
        hero->removeFromParent();
    }
}

TEST_F(HeroClassesTest, StepSoundsAlternateForEachClass) {
    struct Case {
        int index;
        const char* step1;
        const char* step2;
    };
    const Case cases[] = {{Man, "sound/h1/step1.mp3", "sound/h1/step2.mp3"},
                          {Assassin, "sound/h3/step1.mp3", "sound/h3/step2.mp3"},
                          {Bow, "sound/h2/step1.mp3", "sound/h2/step2.mp3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        HeroBase* hero = makeClassHero(c.index);
        engine::AudioPlayer::instance().silentBackend()->clearRecord();
        // Three starts are the fewest that show alternation: the first and second must differ and
        // the third must match the first. Playing runMove again while it is already running still
        // counts as a step.
        for (int i = 0; i < 3; ++i)
            hero->playAnimate(hero->getActionFileMode()->runMove);
        const std::vector<std::string> played = effectsPlayed();
        ASSERT_EQ(played.size(), 3u);
        // The counter is the class's own and lives for the process, so the first may be either step.
        EXPECT_TRUE(played[0] == c.step1 || played[0] == c.step2) << played[0];
        EXPECT_NE(played[0], played[1]);
        EXPECT_EQ(played[0], played[2]);
    }
    HeroBase* knight = makeClassHero(Knight);
    engine::AudioPlayer::instance().silentBackend()->clearRecord();
    knight->playAnimate(knight->getActionFileMode()->runMove);
    EXPECT_TRUE(effectsPlayed().empty()) << "the knight walks silently";
}

// Each class builds and frees its skill rules itself; they must be freed exactly once (they used to be
// handed to the release pool and deleted as well).
TEST_F(HeroClassesTest, BuildingEachClassLeavesNothingBehind) {
    // Taken before the first hero exists. The heroes are never added to a scene, so once the pool
    // is drained nothing should keep them, and the count must return to this value.
    const std::int64_t before = engine::RefCounted::liveObjects();
    for (int index = 0; index < 4; ++index) {
        HeroBase* hero = createClass(index);
        ASSERT_NE(hero, nullptr);
        // The skills are there straight from creation, without loadData().
        EXPECT_GT(hero->getSkill(0)->id, 0);
    }
    engine::ReleasePool::instance().drain();
    EXPECT_EQ(engine::RefCounted::liveObjects(), before);
}

// Skill rules need the database but neither a game layer nor recorded sounds, so the base world is
// enough.
class SkillRulesTest : public ActorWorld {};

TEST_F(SkillRulesTest, EachClassGetsItsOwnFourRecordsWithDerivedValues) {
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        SkillModelBLL* store = SkillModelBLL::create(GameDatabase::path());
        engine::Retained<HeroBase> hero(index == 0   ? static_cast<HeroBase*>(HeroMan::create())
                                        : index == 1 ? static_cast<HeroBase*>(HeroBow::create())
                                        : index == 2 ? static_cast<HeroBase*>(HeroAssassin::create())
                                                     : static_cast<HeroBase*>(HeroKnight::create()));
        EXPECT_EQ(SkillBLL::getHeroType(hero.get()), index);
        for (int i = 0; i < 4; ++i) {
            // Records lie in blocks of four per class: the assassin's second skill is 2 * 4 + 1 =
            // 9.
            const SkillModel& r = store->modelData[index * 4 + i];
            const SkillModel* got = hero->getSkill(i);
            EXPECT_EQ(got->id, r.id);
            // Damage and cost count the levels above the first, so level 1 gives the base value.
            // Power counts the full level: with base 100 and 20 per level, level 3 gives a damage
            // of 140 but a power of 160.
            EXPECT_EQ(got->damage, r.baseDamage + r.damagePerLevel * (r.level - 1));
            EXPECT_EQ(got->upgradeCost, r.baseCost + r.costPerLevel * (r.level - 1));
            EXPECT_EQ(got->power, r.basePower + r.powerPerLevel * r.level);
        }
    }
}

TEST_F(SkillRulesTest, UpgradeSavesTheNewLevelAndTheNextHeroRecomputesIt) {
    SkillModelBLL* store = SkillModelBLL::create(GameDatabase::path());
    SkillModel& r = store->modelData[4];  // the archer's skill A, id 5
    r.level = 3;
    r.baseDamage = 100;
    r.damagePerLevel = 20;
    // The edited record must be saved before the hero is created, because the hero reads its
    // skills from the database and not from this store.
    ASSERT_TRUE(store->saveData());

    engine::Retained<HeroBase> before(HeroBow::create());
    EXPECT_EQ(before->getSkill(0)->damage, 140);

    SkillBLL rules;
    // Takes the skill's id, 5, not its index in modelData, 4.
    ASSERT_TRUE(rules.setSkillUp(5));
    SkillModelBLL* saved = SkillModelBLL::create(GameDatabase::path());
    EXPECT_EQ(saved->modelData[4].level, 4);
    // The saved field is 100 + 20 * 4 = 180, counting the full new level. The next hero does not
    // take it over but works out its own value, 100 + 20 * 3 = 160.
    EXPECT_EQ(saved->modelData[4].damage, 180);

    engine::Retained<HeroBase> after(HeroBow::create());
    EXPECT_EQ(after->getSkill(0)->damage, 160);
    EXPECT_EQ(after->getSkill(0)->level, 4);
}

// A hero without a class of its own has type -1: its skills come back zeroed, not read from before the
// first record.
TEST_F(SkillRulesTest, HeroOfNoClassGetsZeroedSkills) {
    engine::Retained<HeroBase> plain(HeroBase::create());
    EXPECT_EQ(SkillBLL::getHeroType(plain.get()), -1);
    SkillModel out[4];
    // The array starts full of non-zero bytes, so zeros found afterwards must have been written by
    // getHeroSkill(). The byte-wise comparison would show anything it left untouched.
    std::memset(static_cast<void*>(out), 0x5a, sizeof(out));
    SkillBLL rules;
    rules.getHeroSkill(plain.get(), out, 4);
    const SkillModel zero{};
    for (const SkillModel& skill : out)
        EXPECT_EQ(std::memcmp(&skill, &zero, sizeof(SkillModel)), 0);
    EXPECT_FALSE(rules.setSkillUp(21));
    EXPECT_FALSE(rules.setSkillUp(0));
}

}  // namespace
