#pragma once

#include "Classes/GameObject/GameEnum.h"
#include "engine/base/RefCounted.h"

// A request from a behaviour tree to its actor, applied by the actor after the tree's tick: change the
// body state and play a movement (the argument is then a MovementName), back to idle, or a hit flash.
//
// Lifetime: retains its argument until it is replaced or the event is destroyed.
class BaseActionEvent : public engine::RefCounted {
  public:
    // Type NotSet, body state None, no argument; with a deferred release. Null only when allocation fails.
    static BaseActionEvent* create();
    ~BaseActionEvent() override;

    [[nodiscard]] virtual engine::RefCounted* getEventArg() const { return arg_; }
    virtual void setEventArg(engine::RefCounted* arg);
    [[nodiscard]] virtual GameEnum::BodyState getEventBodyState() const { return bodyState_; }
    virtual void setEventBodyState(GameEnum::BodyState state) { bodyState_ = state; }
    [[nodiscard]] virtual GameEnum::BaseActionEventType getBaseActionEvent() const { return type_; }
    virtual void setBaseActionEvent(GameEnum::BaseActionEventType type) { type_ = type; }

  protected:
    BaseActionEvent() = default;

  private:
    GameEnum::BaseActionEventType type_ = GameEnum::NotSet;
    GameEnum::BodyState bodyState_ = GameEnum::None;
    engine::RefCounted* arg_ = nullptr;
};
