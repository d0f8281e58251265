#pragma once

#include <vector>

#include "Classes/GameObject/BaseActionEvent.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"

// What a behaviour tree leaves for its actor after a tick. Never cleared between ticks: each leaf writes the
// fields it owns, and the actor empties `events` as it applies them.
struct BTNodeOutputData {
    engine::Point velocity;  // points per update
    engine::Point position;  // a position request (enemies honour it when it is not (0, 0))
    engine::Point facing;
    std::vector<engine::Retained<BaseActionEvent>> events;  // in order of arrival; retained
};
