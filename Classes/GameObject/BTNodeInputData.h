#pragma once

#include "engine/base/Geometry.h"

class BaseActionObject;
class IUIControl;

// What an actor tells its behaviour tree before every tick. Owned by the actor; positions in battle-layer
// points.
struct BTNodeInputData {
    float deltaTime = 0.0f;        // seconds since the last tick, written by the tree's driver
    engine::Point position;        // the actor's position
    engine::Point targetPosition;  // where the tree should go or strike (see the actor's input reader)
    engine::Point leaderPosition;  // heroes: the position of the hero under the player's control
    BaseActionObject* actor = nullptr;
    int bodyState = -1;      // GameEnum::BodyState
    engine::Point facing;    // the actor's heading
    float moveSpeed = 0.0f;  // points per update, from the hero or enemy record
    int unused = 0;          // not written by actors
    int attackDistance = 0;  // points
    int fireDistance = 0;    // points; written by the cannon enemy only
    bool isPlayerControlled = false;
    IUIControl* control = nullptr;  // the on-screen button state; null unless isPlayerControlled
    float hurtTime = 0.0f;          // enemies: repel power of the last hit taken, a knock-back in points
    bool steerDuringSkill = false;  // the knight: its skill B movement is playing
    float mapMoveWidth = 0.0f;      // enemies: the battle layer's scrollable map width, points
};
