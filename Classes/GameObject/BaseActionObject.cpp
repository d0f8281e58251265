/*
 * Drives an animated actor from its action file record. Tree requests pass through
 * applyOutputEvents to changeState and playAnimate, which marks the movement Playing; the
 * armature's callback returns through movementEvent to animateFinish, which marks it Finished and
 * clears the body state. The playing queries read that shared map, not the armature. Position is
 * handled apart from this: updatePosition adds velocity and the steering result. loadActionFile
 * has to succeed before movements can play.
 */
#include "Classes/GameObject/BaseActionObject.h"

#include <cstring>

#include "Classes/GameBLL/ActionFileModelBLL.h"
#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameObject/BTNodeOutputData.h"
#include "Classes/GameObject/BaseActionEvent.h"
#include "Classes/GameObject/MovementName.h"
#include "YvLib/SteeringBehaviors.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataRegistry.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"

namespace {
// The record writes the text "null" for a movement the actor does not have.
bool isNull(const char* name) {
    return std::strcmp(name, "null") == 0;
}
}  // namespace

BaseActionObject::BaseActionObject()
    : inputData_(new BTNodeInputData()),
      outputData_(new BTNodeOutputData()),
      steering_(new SteeringBehaviors(this)) {}

BaseActionObject::~BaseActionObject() {
    // The armature may outlive this actor until the end of the frame (its animation keeps it alive while
    // raising events): it must not call back into a freed actor.
    if (armature_) {
        armature_->animation().setMovementCallback({});
        armature_->animation().setFrameCallback({});
    }
    delete steering_;
    delete inputData_;
    delete outputData_;
}

// The extra reference is paired with a deferred release, so the count evens out later. An actor
// already in the pool has such a release pending and needs no second one.
void BaseActionObject::keepAliveThisFrame() {
    if (!engine::ReleasePool::instance().contains(this)) {
        retain();
        releaseLater();
    }
}

bool BaseActionObject::loadActionFile(int id) {
    ActionFileModelBLL* store = ActionFileModelBLL::create(GameDatabase::path());
    // Ids count from 1: with 21 records, 1 to 21 pass, while 0 and 22 are refused. This check and
    // the next return before anything is changed, so a failed reload keeps the old record and
    // armature.
    if (id - 1 < 0 || id - 1 >= ActionFileModelBLL::getModelSize()) {
        engine::logAssert("BaseActionObject::loadActionFile index error!");
        return false;
    }
    if (!store || !store->isLoaded()) {
        ENGINE_LOG_ERROR("actor", "action file %d: the game database cannot be read; no armature", id);
        return false;
    }
    // The actor keeps its own copy of the record, so later name lookups do not go back to the
    // store.
    std::memcpy(static_cast<void*>(&actionFile_), store->getActionFile(id), sizeof(ActionFileModel));

    // The pointer is cleared before the new armature is made, so a failure below leaves the actor
    // without one instead of with a stale pointer. The old movement states go with it.
    if (armature_) {  // loaded before: replace the old armature
        armature_->removeFromParent();
        armature_ = nullptr;
        movementStates_.clear();
    }
    engine::ArmatureDataRegistry::instance().addFile(actionFile_.armatureFile);
    engine::Armature* armature = engine::Armature::create(actionFile_.armatureName);
    if (!armature) {
        ENGINE_LOG_ERROR("actor", "action file %d: no armature '%s' (file '%s')", id,
                         actionFile_.armatureName, actionFile_.armatureFile);
        return false;
    }
    // Both callbacks hold a plain pointer to this actor, which is why the destructor empties them.
    // They call virtual methods, so subclass overrides receive the events.
    armature->animation().setMovementCallback(
        [this](engine::Armature* a, int type, const std::string& name) { movementEvent(a, type, name); });
    armature->animation().setFrameCallback([this](engine::Bone* bone, const std::string& name, int origin,
                                                  int current) { frameEvent(bone, name, origin, current); });
    armature->setScale(1.0f);
    addChild(armature);
    armature_ = armature;
    return true;
}

// Looks up with find, because operator[] would add an entry for a name that was never played.
GameEnum::MovementState BaseActionObject::getAnimateState(const std::string& name) const {
    auto it = movementStates_.find(name);
    return it == movementStates_.end() ? GameEnum::NotPlayed : it->second;
}

// An attack counts as playing until its completion event or the start of another movement marks it
// Finished.
bool BaseActionObject::isAttackPlaying() const {
    for (const char* name : {actionFile_.attackMove1, actionFile_.attackMove2, actionFile_.attackMove3,
                             actionFile_.attackMove4, actionFile_.attackMove5})
        if (!isNull(name) && getAnimateState(name) == GameEnum::Playing)
            return true;
    return false;
}

bool BaseActionObject::isSkillPlaying() const {
    for (const char* name :
         {actionFile_.skillMove1, actionFile_.skillMove2, actionFile_.skillMove3, actionFile_.skillMove4})
        if (!isNull(name) && getAnimateState(name) == GameEnum::Playing)
            return true;
    return false;
}

bool BaseActionObject::isRunPlaying() const {
    return !isNull(actionFile_.runMove) && getAnimateState(actionFile_.runMove) == GameEnum::Playing;
}

// Being knocked down counts as hurt, along with the three hurt movements.
bool BaseActionObject::isHurtPlaying() const {
    for (const char* name :
         {actionFile_.hurtMove1, actionFile_.hurtMove2, actionFile_.hurtMove3, actionFile_.knockDownMove})
        if (!isNull(name) && getAnimateState(name) == GameEnum::Playing)
            return true;
    return false;
}

// The body state is set even if playAnimate then ignores the name, so applyOutputEvents asks
// canPlay first.
void BaseActionObject::changeState(GameEnum::BodyState state, const std::string& name) {
    setBodyState(state);
    playAnimate(name);
}

void BaseActionObject::animateFinish(const std::string& name) {
    auto it = movementStates_.find(name);
    if (it != movementStates_.end())
        it->second = GameEnum::Finished;
    setBodyState(GameEnum::None);
}

void BaseActionObject::beAttack(AttackObject* /*attack*/) {}

void BaseActionObject::idleAnimate() {
    changeState(GameEnum::Idle, actionFile_.idleMove);
}
void BaseActionObject::runAnimate() {
    changeState(GameEnum::Run, actionFile_.runMove);
}
void BaseActionObject::dieAnimate() {
    changeState(GameEnum::Dead, actionFile_.dieMove);
}

// A direction with x = 0, such as straight up, faces right; (-3, 4) mirrors the armature to the
// left.
void BaseActionObject::setFacing(engine::Point direction) {
    heading = direction;
    if (armature_)
        armature_->setScaleX(direction.x < 0.0f ? -1.0f : 1.0f);
}

// The exact comparison works because setFacing writes exactly -1 or 1. An actor without an
// armature reports right.
bool BaseActionObject::getFacing() const {
    return !armature_ || armature_->scaleX() == 1.0f;
}

// The push moves the actor but is not added to velocity_, so it does not carry into the next
// update. With velocity (3, 0), force (2, 0) and mass 2 the actor moves 4 points; with mass 0 it
// moves 5.
void BaseActionObject::updatePosition(float dtSeconds) {
    const engine::Point force = steering_->calculate(dtSeconds);
    const engine::Point acceleration =
        mass_ != 0.0 ? force / static_cast<float>(mass_) : force;  // a massless actor takes the push whole
    setPosition(position() + velocity_ + acceleration);
    // A nearly still actor keeps its last heading, which also avoids normalising a zero vector.
    // The side is the heading turned a quarter to the left: (1, 0) gives (0, 1). The armature is
    // not flipped here.
    if (velocity_.lengthSquared() > 1e-7f) {
        heading = velocity_.normalized();
        side_ = engine::Point{-heading.y, heading.x};
    }
}

// Distances add up but the rate is replaced: (100, 20) followed by (50, 10) leaves 30 points
// pending at rate 50.
void BaseActionObject::addForce(float rate, float distance) {
    pushRate = rate;
    pushDistance += distance;
}

// Unlike addForce, this replaces the pending distance. 30 points over 0.5 s give a rate of 60, and
// a negative distance gives a negative rate.
void BaseActionObject::addForceTime(float seconds, float distance) {
    if (seconds <= 0.0f) {  // no time to spread it over: the whole push in the next update
        ENGINE_LOG_WARN("actor", "addForceTime: %g s is no duration; pushing at once", seconds);
        pushRate = distance > 0.0f ? 1e9f : -1e9f;
    } else {
        pushRate = distance / seconds;
    }
    pushDistance = distance;
}

std::string BaseActionObject::commonAttack() {
    return "null";
}

void BaseActionObject::updateAIOutData(YvBevTreeAnyData& /*data*/) {}

BTNodeInputData* BaseActionObject::readBevNodeInputData() {
    return inputData_;
}

BTNodeOutputData* BaseActionObject::getBevOutputData() {
    return outputData_;
}

void BaseActionObject::movementEvent(engine::Armature* /*armature*/, int type, const std::string& name) {
    if (type == engine::ArmatureAnimation::kComplete || type == engine::ArmatureAnimation::kLoopComplete) {
        keepAliveThisFrame();
        animateFinish(name);
    }
}

void BaseActionObject::frameEvent(engine::Bone* /*bone*/, const std::string& name, int /*originFrame*/,
                                  int /*currentFrame*/) {
    static const char* const kShakes[] = {"shake1", "shake2", "shake3", "shake4"};
    // Kinds count from 1 and the table from 0, so "shake3" matches index 2 and asks for kind 3.
    // Other names do nothing.
    for (int kind = 1; kind <= 4; ++kind) {
        if (name == kShakes[kind - 1]) {
            keepAliveThisFrame();
            GameBLL::instance()->shake(kind);
            return;
        }
    }
}

void BaseActionObject::playAnimate(const std::string& name) {
    if (name == "null" || !armature_)
        return;
    movementStates_[name] = GameEnum::Playing;
    const std::string& current = armature_->animation().currentMovementName();
    // A movement cut short is marked Finished here, or the playing queries would go on reporting
    // it. This has to precede play(), which changes the current movement. Replaying the same name
    // skips the step and leaves its entry Playing.
    if (current != name) {
        auto it = movementStates_.find(current);
        if (it != movementStates_.end())
            it->second = GameEnum::Finished;
    }
    armature_->animation().play(name, -1, -1);
}

void BaseActionObject::onShaderChange(GameEnum::EnemyEvent) {}

bool BaseActionObject::canPlay(const std::string& name) const {
    return armature_ && !name.empty() && name != "null";
}

void BaseActionObject::applyOutputEvents(BTNodeOutputData& output, const char* who) {
    while (!output.events.empty()) {
        // The local reference keeps the event alive after it is erased from the queue. Erasing
        // before handling also means that each pass shortens the queue, whichever branch it takes.
        engine::Retained<BaseActionEvent> event = output.events.front();
        output.events.erase(output.events.begin());
        // Tested for each event, so a request that enters Dead also drops those queued behind it:
        // Dead followed by BackToIdle leaves the actor dead.
        if (bodyState_ == GameEnum::Dead)
            continue;  // nothing changes a dead actor's state; the requests are dropped
        switch (event->getBaseActionEvent()) {
            case GameEnum::ChangeState: {
                // A missing argument or one of another type yields null here, and the request is
                // logged and skipped.
                auto* name = dynamic_cast<MovementName*>(event->getEventArg());
                if (name && canPlay(name->getName()))
                    changeState(event->getEventBodyState(), name->getName());
                else
                    ENGINE_LOG_DEBUG("actor", "%s: state %d not entered, no movement '%s' to play", who,
                                     static_cast<int>(event->getEventBodyState()),
                                     name ? name->getName().c_str() : "");
                break;
            }
            case GameEnum::BackToIdle:
                idleAnimate();
                break;
            case GameEnum::HitFlash:
                onShaderChange(GameEnum::Hit);
                break;
            case GameEnum::Message:
            case GameEnum::NotSet:
                break;
        }
    }
}
