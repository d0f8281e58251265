#pragma once

#include "engine/base/Geometry.h"

// The push state of an actor that SteeringBehaviors consumes. Battle actors derive from it, so the fields
// are the actor's own: `heading` is its facing direction (a unit vector), `pushDistance` the points of push
// still to travel along it (negative for a backward push) and `pushRate` its speed in points per second
// (negative together with a backward distance).
struct SteeringAgent {
    engine::Point heading{0.0f, 0.0f};
    float pushDistance = 0.0f;
    float pushRate = 0.0f;
};
