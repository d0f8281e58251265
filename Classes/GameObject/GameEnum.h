#pragma once

// Shared enumerations of the battle actors. Values are fixed: they are compared with numbers stored in
// blackboards and sent between actors.
namespace GameEnum {

// An actor's coarse state. 0 and 5 are not used.
enum BodyState : int {
    None = -1,        // at construction and whenever a movement finishes
    Hurt = 1,         // a be-attacked movement started
    KnockedDown = 2,  // the knock-down movement started
    Idle = 3,
    Dead = 4,  // stays after the death movement ends
    Run = 6,
    Attack = 7,
    Skill = 8,
};

// State of one movement of an actor's armature (absent from the actor's map until first played).
enum MovementState : int {
    NotPlayed = 0,
    Playing = 1,
    Finished = 2,
};

// Requests a behaviour tree hands to its actor; -1 means not set.
enum BaseActionEventType : int {
    NotSet = -1,
    ChangeState = 0,
    Message = 1,
    BackToIdle = 2,
    HitFlash = 3,
};

// Argument of a hit tint; the tint does not examine it.
enum EnemyEvent : int {
    Hit = 4,
};

}  // namespace GameEnum
