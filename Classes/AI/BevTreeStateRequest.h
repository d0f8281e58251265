#pragma once

#include <string>

#include "Classes/GameObject/GameEnum.h"

struct BTNodeOutputData;

// How a leaf asks its actor for a new body state: a ChangeState event carrying the movement name, appended
// to the output record and applied by the actor after the tick.
class BevTreeStateRequest {
  public:
    BevTreeStateRequest() = delete;

    // Appends the request. A movement name that names no movement ("null", or empty for an actor without an
    // action file) is not requested: the state would never end, since only a finishing movement leaves it.
    // True when the request was appended.
    static bool request(BTNodeOutputData& output, GameEnum::BodyState state, const std::string& movement);
    // True when `movement` names a movement an actor can play.
    [[nodiscard]] static bool isMovement(const std::string& movement) {
        return !movement.empty() && movement != "null";
    }
};
