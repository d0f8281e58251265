#pragma once

#include <map>
#include <string>

#include "Classes/GameBLL/ActionFileModel.h"
#include "Classes/GameObject/BTNodeInputData.h"
#include "Classes/GameObject/BTNodeOutputData.h"
#include "Classes/GameObject/GameBaseObject.h"
#include "Classes/GameObject/GameEnum.h"
#include "YvLib/SteeringAgent.h"
#include "engine/base/Geometry.h"

namespace engine {
class Armature;
class Bone;
}  // namespace engine

class AttackObject;
class SteeringBehaviors;
class YvBevTreeAnyData;

// An animated battle actor: shows the skeletal armature named by its action file, plays its movements
// with a map of movement states and a coarse body state, turns, and moves by a velocity plus pushes.
//
// Hooks: movementEvent and frameEvent are called by the armature's animation during the frame update
// (movementEvent calls animateFinish when a movement completes or finishes a loop); beAttack when a hit
// volume of the other side touches the actor; readBevNodeInputData / updateAIOutData around each
// behaviour-tree tick.
//
// Space: the actor's position is its feet on the battle layer, points; the armature is a child at (0, 0).
// Lifetime: the armature is a child node; the records, blackboards and steering are owned. An actor
// without a loaded action file (bad id, unreadable database) has no armature and every movement call is a
// no-op.
class BaseActionObject : public GameBaseObject, public SteeringAgent {
  public:
    ~BaseActionObject() override;

    // Loads the armature of action file `id` (1..21) from the player's game database. Called once by the
    // subclass's loadData, before any movement is played. False (after a report) when the id is out of
    // range, the database cannot be read or the armature cannot be made.
    bool loadActionFile(int id);

    [[nodiscard]] const ActionFileModel* getActionFileMode() const { return &actionFile_; }
    [[nodiscard]] engine::Armature* getArmature() const { return armature_; }
    [[nodiscard]] float MaxSpeed() const { return maxSpeed_; }
    void setMaxSpeed(float pointsPerUpdate) { maxSpeed_ = pointsPerUpdate; }
    // Movement state of a name; NotPlayed when never played.
    [[nodiscard]] GameEnum::MovementState getAnimateState(const std::string& name) const;

    // Movement queries of the touch controls.
    [[nodiscard]] bool isAttackPlaying() const;
    [[nodiscard]] bool isSkillPlaying() const;
    [[nodiscard]] bool isRunPlaying() const;
    [[nodiscard]] bool isHurtPlaying() const;

    [[nodiscard]] virtual int getOrderID() const { return orderId_; }
    virtual void setOrderID(int id) { orderId_ = id; }
    [[nodiscard]] virtual GameEnum::BodyState getBodyState() const { return bodyState_; }
    virtual void setBodyState(GameEnum::BodyState state) { bodyState_ = state; }
    // setBodyState, then playAnimate, both through the virtual table.
    virtual void changeState(GameEnum::BodyState state, const std::string& name);
    // A movement completed (or finished a loop): its state becomes Finished and the body state None.
    virtual void animateFinish(const std::string& name);
    virtual void beAttack(AttackObject* attack);
    virtual void idleAnimate();
    virtual void runAnimate();
    virtual void dieAnimate();
    // Heading := direction; the armature faces left when direction.x < 0, else right.
    virtual void setFacing(engine::Point direction);
    // Moves by velocity (points per update) plus the steering push of this update (dtSeconds).
    virtual void updatePosition(float dtSeconds);
    // Push at `rate` points per second, adding `distance` points to the pending push.
    virtual void addForce(float rate, float distance);
    // Push of `distance` points spread over `seconds`.
    virtual void addForceTime(float seconds, float distance);
    // True when facing right.
    [[nodiscard]] virtual bool getFacing() const;
    virtual void setHpBarVisible(bool visible) = 0;
    virtual void setShadowVisible(bool visible) = 0;
    [[nodiscard]] virtual engine::Point getVelocity() const { return velocity_; }
    // Name of the next attack movement; "null" here.
    virtual std::string commonAttack();
    virtual void updateAIOutData(YvBevTreeAnyData& data);
    virtual BTNodeInputData* readBevNodeInputData();
    virtual BTNodeOutputData* getBevOutputData();
    // Armature callbacks: event type 0 start, 1 complete, 2 loop complete.
    virtual void movementEvent(engine::Armature* armature, int type, const std::string& name);
    // "shake1".."shake4" ask the battle controller for a screen shake of kind 1..4.
    virtual void frameEvent(engine::Bone* bone, const std::string& name, int originFrame, int currentFrame);
    // Plays a movement with the armature's own blend and loop; "null" does nothing.
    virtual void playAnimate(const std::string& name);

    void setVelocity(engine::Point pointsPerUpdate) { velocity_ = pointsPerUpdate; }
    [[nodiscard]] engine::Point getHeading() const { return heading; }
    [[nodiscard]] engine::Point getSide() const { return side_; }
    [[nodiscard]] double getMass() const { return mass_; }
    [[nodiscard]] float getPushDistance() const { return pushDistance; }
    [[nodiscard]] float getPushRate() const { return pushRate; }
    [[nodiscard]] float getKnockBack() const { return knockBack_; }
    void setKnockBack(float value) { knockBack_ = value; }
    [[nodiscard]] const std::map<std::string, GameEnum::MovementState>& movementStates() const {
        return movementStates_;
    }

    // The tint of a hit or a state (red for a hero's hurt, gold for an enemy's); none by default.
    virtual void onShaderChange(GameEnum::EnemyEvent event);

  protected:
    BaseActionObject();
    // True when the actor has an armature and `name` is a movement to play (not empty, not "null").
    [[nodiscard]] bool canPlay(const std::string& name) const;
    // Applies and removes the requests the tree queued in `output`: state changes (only those with a
    // movement to play, else the state could never end), back to idle, the hit flash. A dead actor's
    // requests are dropped. `who` names the actor kind in the debug log.
    void applyOutputEvents(BTNodeOutputData& output, const char* who);
    // Keeps this actor alive until the end of the frame: called before anything that may remove it from
    // the scene (armature callbacks, hits), so a removal never frees an actor whose code is still running.
    void keepAliveThisFrame();

    int orderId_ = -1;
    GameEnum::BodyState bodyState_ = GameEnum::None;
    engine::Armature* armature_ = nullptr;  // child node
    std::map<std::string, GameEnum::MovementState> movementStates_;
    ActionFileModel actionFile_{};
    BTNodeInputData* inputData_;
    BTNodeOutputData* outputData_;
    SteeringBehaviors* steering_;
    engine::Point velocity_{0.0f, 0.0f};
    engine::Point side_{0.0f, 0.0f};
    double mass_ = 0.0;
    float maxSpeed_ = 0.0f;
    float knockBack_ = 0.0f;
};
