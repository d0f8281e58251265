/*
 * Steps through the action files and plays their movements on a live actor. Keys reach onKey,
 * which leads to showActionFile, where the actor is replaced, or to playMovement, where a
 * movement's name is turned into a body state for changeState. Both end in refreshTexts, as does
 * the update, and it draws from the same state() that the "viewer" provider returns. The actor,
 * its health bar and its movement list are replaced together, and the tools do nothing while there
 * is no actor.
 */
#include "app/ActorViewerScene.h"

#include <cstdio>
#include <new>

#include "Classes/GameBLL/ActionFileModelBLL.h"
#include "Classes/GameBLL/EnemyModelBLL.h"
#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/GameBLL/SkillModelBLL.h"
#include "Classes/GameObject/ActorTint.h"
#include "Classes/GameObject/EnemyBase.h"
#include "Classes/GameObject/HealthBarCompoment.h"
#include "Classes/GameObject/HeroBase.h"
#include "Classes/UI/GameLayer.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/SolidLayer.h"
#include "engine/testing/StateProviders.h"

namespace {

// Action file ids run from 1 to this number; the list on screen and the wrap in showActionFile
// both depend on it.
constexpr int kFiles = 21;
// The y of 150 equals the height of the ground strip made in build, so the two should change
// together.
constexpr engine::Point kStand{800.0f, 150.0f};
constexpr std::size_t kEventLines = 10;

// A value outside the listed states gives "?", so the status line and the dump still have text to
// show.
const char* bodyStateName(int state) {
    switch (state) {
        case GameEnum::None:
            return "None";
        case GameEnum::Hurt:
            return "Hurt";
        case GameEnum::KnockedDown:
            return "KnockedDown";
        case GameEnum::Idle:
            return "Idle";
        case GameEnum::Dead:
            return "Dead";
        case GameEnum::Run:
            return "Run";
        case GameEnum::Attack:
            return "Attack";
        case GameEnum::Skill:
            return "Skill";
        default:
            return "?";
    }
}

// The anchor is the left top corner, so leftTop stays put while the text grows to the right and
// downwards. The result may be null, and callers store it as it is and test it before use.
engine::Label* addLabel(engine::Node* parent, const std::string& text, float size, engine::Point leftTop) {
    engine::Label* label = engine::Label::create(text, size);
    if (!label)
        return nullptr;
    label->setAnchorPoint({0.0f, 1.0f});
    label->setPosition(leftTop);
    parent->addChild(label, 10);
    return label;
}

}  // namespace

ActorViewerScene* ActorViewerScene::create() {
    return engine::finishCreate(new (std::nothrow) ActorViewerScene(),
                                [](ActorViewerScene* scene) { return scene->build(); });
}

// The registered lambda captures this, so a provider left behind would read a freed scene at the
// next dump.
ActorViewerScene::~ActorViewerScene() {
    engine::StateProviders::instance().remove("viewer");
    GameBLL::destory();
}

bool ActorViewerScene::build() {
    // The negative orders keep the backdrop, and the ground strip over it, behind the stage and
    // behind the labels at 10.
    addChild(engine::SolidLayer::create({46, 52, 70}), -10);
    if (engine::SolidLayer* ground = engine::SolidLayer::create({70, 62, 52}, {1280.0f, 150.0f}))
        addChild(ground, -9);
    stage_ = GameLayer::create();
    if (!stage_)
        return false;
    addChild(stage_);
    map_ = engine::Node::create();
    stage_->setMapLayer(map_);
    GameBLL::instance()->setGameLayer(stage_);

    // These three start empty; the first refreshTexts, reached through showActionFile at the end
    // of build, fills them.
    title_ = addLabel(this, "", 26.0f, {20.0f, 710.0f});
    status_ = addLabel(this, "", 20.0f, {420.0f, 660.0f});
    eventsText_ = addLabel(this, "", 18.0f, {420.0f, 620.0f});
    ActionFileModelBLL* store = ActionFileModelBLL::create(GameDatabase::path());
    // Without a store or a record the row still appears, marked unreadable. Rows are 28 points
    // apart: id 1 is at y 670 and id 21 at 670 - 28 * 20 = 110. A label that could not be made is
    // stored as null, so that index id - 1 still belongs to file id.
    for (int id = 1; id <= kFiles; ++id) {
        const ActionFileModel* record = store ? store->getActionFile(id) : nullptr;
        char line[200];
        std::snprintf(line, sizeof line, "%2d  %s", id, record ? record->armatureName : "(unreadable)");
        fileLines_.push_back(
            addLabel(this, line, 18.0f, {20.0f, 670.0f - 28.0f * static_cast<float>(id - 1)}));
    }

    engine::KeyListener* keys = engine::KeyListener::create();
    // Each key reports true, including those that onKey ignores.
    keys->onKeyDown = [this](const std::string& key) {
        onKey(key);
        return true;
    };
    engine::EventDispatcher::instance().addListener(keys, this);
    engine::StateProviders::instance().add("viewer", [this] { return state(); });
    scheduleUpdate();
    // This comes last because the actor is added to map_, and the refresh it triggers colours the
    // rows made above.
    showActionFile(1);
    return true;
}

// Swaps in the actor for one action file and starts its idle movement. Heroes are searched before
// enemies, and the first record that names the file wins.
void ActorViewerScene::showActionFile(int id) {
    // Shifts to a zero-based number, wraps it and shifts back. Adding kFiles deals with negative
    // remainders: id 0 gives -1, then 20, then file 21, while id 22 gives 0, then file 1.
    actionFile_ = ((id - 1) % kFiles + kFiles) % kFiles + 1;
    // The bar belongs to the actor being removed, so both pointers are cleared together; a bar
    // pointer kept here would refer to the old actor.
    if (actor_) {
        actor_->removeFromParent();
        actor_ = nullptr;
        healthBar_ = nullptr;
    }
    // The log, movements and health percentage start afresh for each actor, while tints_ and
    // lastTint_ carry on across files.
    events_.clear();
    movements_.clear();
    healthPercent_ = 100.0f;
    GameBLL* battle = GameBLL::instance();

    // The hero or enemy record that names this action file, so the actor carries its real bar and figures.
    HeroModelBLL* heroes = HeroModelBLL::create(GameDatabase::path());
    EnemyModelBLL* enemies = EnemyModelBLL::create(GameDatabase::path());
    // A missing hero model skips this loop and leaves the search to the enemies. Testing actor_ in
    // the condition ends the loop after the first match.
    for (int i = 0; heroes && i < HeroModelBLL::getModelSize() && !actor_; ++i) {
        if (heroes->getHero(i)->actionFile != actionFile_)
            continue;
        HeroBase* hero = HeroBase::create();
        if (SkillModelBLL* skills = SkillModelBLL::create(GameDatabase::path()))
            hero->setSkills(skills->getHeroSkills(i));
        hero->loadData(heroes->getHero(i));
        healthBar_ = hero->getHealthBar();
        battle->setMainHero(nullptr);
        actor_ = hero;
    }
    // Runs only when no hero matched, since actor_ is otherwise already set. Indexes 0 to 15 are
    // tried.
    for (int i = 0; enemies && i < 16 && !actor_; ++i) {
        if (enemies->getEnemy(i)->actionFile != actionFile_)
            continue;
        EnemyBase* enemy = EnemyBase::create();
        // A copy, so that forcing the level to 1 does not change the record held by the model.
        EnemyModel record = *enemies->getEnemy(i);
        record.level = 1;
        enemy->loadData(&record);
        healthBar_ = enemy->getHealthBar();  // the enemy makes and places its own
        actor_ = enemy;
    }
    // With no match movements_ stays empty and the keys other than Up and Down are ignored. The
    // texts are refreshed here because playMovement, which does it otherwise, is not reached.
    if (!actor_) {
        ENGINE_LOG_WARN("viewer", "action file %d: no hero or enemy record names it", actionFile_);
        refreshTexts();
        return;
    }
    actor_->setPosition(kStand);
    map_->addChild(actor_);
    if (engine::Armature* armature = actor_->getArmature()) {
        // The armature's own order is kept, and it is the order in which Left and Right step.
        for (const engine::MovementData& movement : armature->data().movements)
            movements_.push_back(movement.name);
        // Log every frame event, then let the actor handle it as in a battle (shakes reach the stage).
        BaseActionObject* actor = actor_;
        // The local actor is captured instead of reading actor_, so an event goes to the actor
        // whose armature raised it, whatever actor_ holds by then.
        armature->animation().setFrameCallback(
            [this, actor](engine::Bone* bone, const std::string& name, int origin, int current) {
                // A longer line is cut at 159 characters. An event without a bone prints "-" in
                // the bone's place.
                char line[160];
                std::snprintf(line, sizeof line, "%s  frame %d  bone %s  \"%s\"",
                              actor->getArmature()->animation().currentMovementName().c_str(), current,
                              bone ? bone->name().c_str() : "-", name.c_str());
                ENGINE_LOG_INFO("viewer", "%s (event frame %d)", line, origin);
                logEvent(line);
                actor->frameEvent(bone, name, origin, current);
            });
    }
    // Movement 0 is the fallback when none has the idle name; if several have it, the last one is
    // taken.
    movement_ = 0;
    for (std::size_t i = 0; i < movements_.size(); ++i)
        if (movements_[i] == actor_->getActionFileMode()->idleMove)
            movement_ = static_cast<int>(i);
    playMovement(movement_);
}

// Goes through changeState, not straight to the animation, so that the actor's body state matches
// the movement on show.
void ActorViewerScene::playMovement(int index) {
    // The empty check also protects the wrap below, which would otherwise divide by zero.
    if (!actor_ || movements_.empty()) {
        refreshTexts();
        return;
    }
    const int count = static_cast<int>(movements_.size());
    // With 5 movements, index -1 becomes 4 and index 5 becomes 0, so the arrow keys run round in
    // both directions.
    movement_ = (index % count + count) % count;
    const std::string& name = movements_[static_cast<std::size_t>(movement_)];
    const ActionFileModel* file = actor_->getActionFileMode();
    GameEnum::BodyState state = GameEnum::None;
    // The record's exact names are tested before the prefixes, so a hurt movement called "attack9"
    // would still count as Hurt. Searching with rfind from position 0 matches only at the start of
    // the name. A name that fits nothing keeps None.
    if (name == file->idleMove)
        state = GameEnum::Idle;
    else if (name == file->runMove)
        state = GameEnum::Run;
    else if (name == file->dieMove)
        state = GameEnum::Dead;
    else if (name == file->knockDownMove)
        state = GameEnum::KnockedDown;
    else if (name == file->hurtMove1 || name == file->hurtMove2)
        state = GameEnum::Hurt;
    else if (name.rfind("attack", 0) == 0)
        state = GameEnum::Attack;
    else if (name.rfind("skill", 0) == 0)
        state = GameEnum::Skill;
    actor_->changeState(state, name);
    refreshTexts();
}

// An unknown name leaves the current movement running. The loop does not stop at a match, so with
// duplicate names the last one is left playing.
void ActorViewerScene::playNamed(const std::string& name) {
    for (std::size_t i = 0; i < movements_.size(); ++i)
        if (movements_[i] == name)
            playMovement(static_cast<int>(i));
}

// Red uses the hero tint and gold the enemy tint, whichever kind of actor is shown. Nothing is
// counted unless a tint was really started.
void ActorViewerScene::tint(bool red) {
    if (!actor_ || !actor_->getArmature())
        return;
    ActorTint::run(actor_->getArmature(), red ? ActorTint::kHeroTint : ActorTint::kEnemyTint);
    ++tints_;
    lastTint_ = red ? "red" : "gold";
}

// Asks the bar itself instead of keeping a flag here, so the toggle stays right if the actor has
// shown or hidden it meanwhile.
void ActorViewerScene::toggleHealthBar() {
    if (healthBar_)
        healthBar_->setHpVisible(!healthBar_->isVisible());
}

// Goes 100, 75, 50, 25, 0 and then stays at 0. Only the bar is changed; the actor takes no damage.
void ActorViewerScene::damageHealthBar() {
    if (!healthBar_)
        return;
    healthPercent_ = healthPercent_ > 25.0f ? healthPercent_ - 25.0f : 0.0f;
    healthBar_->setHpPercentage(healthPercent_);
}

// getFacing is true for right, so the new direction is the opposite sign on x.
void ActorViewerScene::turn() {
    if (actor_)
        actor_->setFacing({actor_->getFacing() ? -1.0f : 1.0f, 0.0f});
}

void ActorViewerScene::onKey(const std::string& key) {
    // Without an actor only Up and Down pass, which lets the user leave a file that has none. The
    // branches for I, A and D rely on this, as they use actor_ unchecked.
    if (!actor_ && key != "Up" && key != "Down")
        return;
    // The steps may go past either end, since showActionFile and playMovement wrap their argument.
    if (key == "Down")
        showActionFile(actionFile_ + 1);
    else if (key == "Up")
        showActionFile(actionFile_ - 1);
    else if (key == "Right")
        playMovement(movement_ + 1);
    else if (key == "Left")
        playMovement(movement_ - 1);
    else if (key == "Space")
        playMovement(movement_);
    else if (key == "R")
        tint(true);
    else if (key == "G")
        tint(false);
    else if (key == "H")
        toggleHealthBar();
    else if (key == "B")
        damageHealthBar();
    else if (key == "F")
        turn();
    else if (key == "I" || key == "A" || key == "D")
        playNamed(key == "I"   ? actor_->getActionFileMode()->idleMove
                  : key == "A" ? actor_->getActionFileMode()->attackMove4
                               : actor_->getActionFileMode()->dieMove);
}

// The oldest lines go first: the eleventh event pushes out the first.
void ActorViewerScene::logEvent(const std::string& line) {
    events_.push_back(line);
    while (events_.size() > kEventLines)
        events_.pop_front();
}

// A movement can finish, and the body state change, without a key press, so the texts are rebuilt
// on every update.
void ActorViewerScene::update(float /*dtSeconds*/) {
    refreshTexts();
}

void ActorViewerScene::refreshTexts() {
    // Row i stands for file i + 1, which is why null labels keep their place in the list.
    for (int i = 0; i < static_cast<int>(fileLines_.size()); ++i)
        if (fileLines_[static_cast<std::size_t>(i)])
            fileLines_[static_cast<std::size_t>(i)]->setColor(
                i + 1 == actionFile_ ? engine::Color{250, 200, 40} : engine::Color{200, 200, 210});
    // Without an actor state() leaves out the armature, movement and facing keys; the defaults
    // given to value() then show blanks and "right".
    const nlohmann::json s = state();
    if (title_)
        title_->setText(
            "Actor viewer   Up/Down file   Left/Right movement   Space replay   R/G tint   H/B bar   F turn");
    if (status_) {
        char line[300];
        std::snprintf(line, sizeof line, "file %d  %s   movement %s (%s)   body %s   facing %s", actionFile_,
                      s.value("armature", "").c_str(), s.value("movement", "").c_str(),
                      s.value("movementState", "").c_str(), s.value("bodyStateName", "").c_str(),
                      s.value("facingRight", true) ? "right" : "left");
        status_->setText(line);
    }
    if (eventsText_) {
        std::string text = "frame events:";
        for (const std::string& line : events_)
            text += "\n" + line;
        eventsText_->setText(text);
    }
}

// The first five keys are present in every result. Those after the actor check are missing when
// there is no actor, so a reader has to allow for that.
nlohmann::json ActorViewerScene::state() const {
    nlohmann::json s = {{"actionFile", actionFile_},
                        {"movements", movements_},
                        {"tints", tints_},
                        {"lastTint", lastTint_},
                        {"events", std::vector<std::string>(events_.begin(), events_.end())}};
    if (!actor_)
        return s;
    const engine::Armature* armature = actor_->getArmature();
    const std::string current = armature ? armature->animation().currentMovementName() : "";
    // The result of getAnimateState is used as the index, so the order here must match its values
    // 0, 1 and 2.
    static const char* const kStates[] = {"NotPlayed", "Playing", "Finished"};
    s["armature"] = armature ? armature->armatureName() : "";
    s["movement"] = current;
    s["movementState"] = kStates[actor_->getAnimateState(current)];
    s["bodyState"] = static_cast<int>(actor_->getBodyState());
    s["bodyStateName"] = bodyStateName(actor_->getBodyState());
    s["facingRight"] = actor_->getFacing();
    s["healthBarVisible"] = healthBar_ && healthBar_->isVisible();
    s["healthPercent"] = healthPercent_;
    return s;
}
